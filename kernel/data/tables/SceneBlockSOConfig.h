#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/CollisionMode.h"

namespace Orvane::inline Data
{

/// A block that scene maps are built from.
struct SceneBlockSOData : DataSOBase
{
    bool compound = false; ///< The three lists give the colliders, index by index.
    std::string prefab;
    float positionY = 0.0f;
    Engine::Vector3 totalSize{1.0f, 1.0f, 1.0f};
    std::string blockIcon;
    std::string blockName;
    std::string blockDescription;
    CollisionMode colliderMode = CollisionMode::None;
    Engine::Vector3 center{0.0f, 0.0f, 0.0f};
    Engine::Vector3 eulerAngles{0.0f, 0.0f, 0.0f};
    Engine::Vector3 boxSize{1.0f, 1.0f, 1.0f};
    float sphereRadius = 1.0f;
    std::vector<Engine::Vector3> colliderCenters;
    std::vector<Engine::Vector3> colliderSizes;
    std::vector<Engine::Vector3> colliderEulers;

    /// Whether the block has a solid shape, or a complete list of them.
    bool ExistCollider() const;

    std::string_view JsonFilename() const override { return "SceneBlock"; }

    ORVANE_TYPE(SceneBlockSOData, DataSOBase, compound, prefab, positionY, totalSize, blockIcon, blockName,
                blockDescription, colliderMode, center, eulerAngles, boxSize, sphereRadius, colliderCenters,
                colliderSizes, colliderEulers)
};

struct SceneBlockSOConfig : DataSOConfigBase<SceneBlockSOData>
{
    std::string_view InspectorName() const override { return "场景块"; }

    ORVANE_TYPE(SceneBlockSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
