#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The one row that describes the start scene.
struct SceneLogoSOData : DataSOBase
{
    std::uint32_t logoTime = 1;
    int targetFirst = 3;
    int targetGeneral = 2;
    Engine::OrderedMap<int, int> musics; ///< Music ids with their weights.

    /// Drawn by weight; -1 without any.
    int GetMusic() const;

    std::string_view JsonFilename() const override { return "SceneLogo"; }

    ORVANE_TYPE(SceneLogoSOData, DataSOBase, logoTime, targetFirst, targetGeneral, musics)
};

struct SceneLogoSOConfig : DataSOConfigBase<SceneLogoSOData>
{
    std::string_view InspectorName() const override { return "初始场景"; }

    ORVANE_TYPE(SceneLogoSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
