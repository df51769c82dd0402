#pragma once

#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/SceneNodes.h"

namespace Orvane::inline Data
{

/// A decoration that can be placed in a scene.
struct SceneNodesSOData : DataSOBase
{
    int scene = 0;
    SceneNodes::NodeType type = SceneNodes::NodeType::General;
    std::string nodeName;
    std::string prefab;
    std::string icon;

    std::string_view JsonFilename() const override { return "SceneNodes"; }

    ORVANE_TYPE(SceneNodesSOData, DataSOBase, scene, type, nodeName, prefab, icon)
};

struct SceneNodesSOConfig : DataSOConfigBase<SceneNodesSOData>
{
    std::string_view InspectorName() const override { return "场景节点"; }

    ORVANE_TYPE(SceneNodesSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
