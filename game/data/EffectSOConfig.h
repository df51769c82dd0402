#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/CollisionMode.h"

#include <cstdint>

namespace Orvane::inline Data
{

/// An effect entity: how it is drawn and animated, where it lies in the XY plane, and its trigger.
struct EffectSOData : DataSOBase
{
    std::int32_t drawID = 0;
    Engine::Vector3 drawBoundSize{1.0f};
    std::uint8_t animSpeed = 0;
    /// Multiplies the scale of skill, behaviour and shoot effects.
    float scaleFactor = 1.0f;
    /// The depth of effects laid out in the XY plane.
    float layerFix = 0.0f;
    CollisionMode colliderMode = CollisionMode::None;
    Engine::Vector3 colliderCenter{0.0f};
    Engine::Vector3 cubeSize{0.0f};
    float sphereRadius = 0.0f;
    float rayAdvance = 0.0f;
    /// Seconds for which an effect remembers a target it has hit.
    float collisionBufDuration = 0.0f;

    std::string_view JsonFilename() const override { return "Effects"; }

    ORVANE_TYPE(EffectSOData, DataSOBase, drawID, drawBoundSize, animSpeed, scaleFactor, layerFix,
                colliderMode, colliderCenter, cubeSize, sphereRadius, rayAdvance, collisionBufDuration)
};

struct EffectSOConfig : DataSOConfigBase<EffectSOData>
{
    std::string_view InspectorName() const override { return "特效"; }

    ORVANE_TYPE(EffectSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
