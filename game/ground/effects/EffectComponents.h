#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/combat/DamageComponents.h"
#include "game/ground/effects/EffectDieComponent.h"

#include <cstdint>

namespace Orvane
{

/// What all effects of one id share: how long an effect remembers a target it has hit, in seconds.
struct EffectComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Shared;

    float collisionBufDuration = 0.0f;

    bool operator==(const EffectComponent&) const = default;
};

/// The team of an effect (0 for none), the hits it has left, and what each hit does.
struct EffectParamComponent
{
    std::uint8_t influence = 0;
    std::int32_t pierce = 0;
    DamageResult damageData;
};

/// The distance after which a moving entity ends, what it has travelled, and where it was last measured.
struct EffectDistanceComponent
{
    float limitDist = 0.0f;
    float moveDist = 0.0f;
    Engine::Vector3 lastPosition{0.0f};
};

/// The entity shows a scene-object effect that follows it.
struct EffectSyncTag
{
};

} // namespace Orvane
