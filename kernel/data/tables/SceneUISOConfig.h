#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A scene as a list in the UI shows it.
struct SceneUIParameter
{
    int sceneID = 0;
    std::string sceneName;
    std::string sceneIcon;

    int ID() const { return sceneID; }
    bool operator==(const SceneUIParameter&) const = default;
};

/// A list of scenes to choose from.
struct SceneUISOData : DataSOBase
{
    std::string note;
    std::vector<int> sceneIDs;
    std::vector<int> number;

    /// An entry for each of `sceneIDs` that the scene table knows.
    std::vector<SceneUIParameter> GetParameters() const;

    std::string_view JsonFilename() const override { return "SceneUI"; }

    ORVANE_TYPE(SceneUISOData, DataSOBase, note, sceneIDs, number)
};

struct SceneUISOConfig : DataSOConfigBase<SceneUISOData>
{
    std::string_view InspectorName() const override { return "场景UI"; }

    ORVANE_TYPE(SceneUISOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
