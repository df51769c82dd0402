#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A scene; the row's id is the scene id.
struct ScenesSOData : DataSOBase
{
    int sceneName = -1;
    std::string assetIcon;
    std::string assetScene;
    std::string prefabModeAddressKey;
    Engine::OrderedMap<int, int> nodes;  ///< The default nodes, each with its renovation id.
    Engine::OrderedMap<int, int> musics; ///< Music ids with their weights.

    /// Drawn by weight; -1 without any.
    int GetMusic() const;

    std::string_view JsonFilename() const override { return "Scenes"; }

    ORVANE_TYPE(ScenesSOData, DataSOBase, sceneName, assetIcon, assetScene, prefabModeAddressKey, nodes,
                musics)
};

struct ScenesSOConfig : DataSOConfigBase<ScenesSOData>
{
    std::string_view InspectorName() const override { return "场景资源"; }

    ORVANE_TYPE(ScenesSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
