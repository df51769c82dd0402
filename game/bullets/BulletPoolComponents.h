#pragma once

#include "engine/ecs/Entity.h"
#include "game/ground/combat/DamageComponents.h"

#include <cstdint>

namespace Orvane
{

/// What all bullets of one bullet row share: whether they bounce off neutral objects instead of ending on
/// them, and for how many seconds a struck or bounced-off entity is ignored.
struct BulletCommonComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Shared;

    bool rebound = false;
    float collisionBufDuration = 0.0f;

    bool operator==(const BulletCommonComponent&) const = default;
};

/// A bullet's team (1 to 8), its hit effect (none below 1), the opponents it may still strike, the bounces it
/// has left, and the hit record that every struck opponent receives.
struct BulletParamComponent
{
    std::uint8_t influence = 0;
    std::int32_t hitEffectID = 0;
    std::int32_t pierce = 0;
    std::int32_t bounce = 0;
    DamageResult damageData;
};

} // namespace Orvane
