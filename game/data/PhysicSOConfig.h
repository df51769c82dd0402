/*
 * Describes the collider shapes of physical entities: a row type with its defaults, and the config
 * type that holds the rows under an inspector label.
 */
#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/CollisionMode.h"

namespace Orvane::inline Data
{

/// The collider shape of a kind of physical entity.
struct PhysicSOData : DataSOBase
{
    float scale = 1.0f;
    // Starts at None although the sizes below are not 0, so a row must choose a mode before they
    // matter.
    CollisionMode colliderMode = CollisionMode::None;
    Engine::Vector3 colliderCenter{0.0f, 0.0f, 0.0f};
    Engine::Vector3 cubeSize{1.0f, 1.0f, 1.0f};
    float sphereRadius = 1.5f;
    float rayAdvance = 2.0f;
    float collisionInterval = 1.5f;

    std::string_view JsonFilename() const override { return "Physics"; }

    ORVANE_TYPE(PhysicSOData, DataSOBase, scale, colliderMode, colliderCenter, cubeSize, sphereRadius,
                rayAdvance, collisionInterval)
};

struct PhysicSOConfig : DataSOConfigBase<PhysicSOData>
{
    std::string_view InspectorName() const override { return "物理配置"; }

    ORVANE_TYPE(PhysicSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
