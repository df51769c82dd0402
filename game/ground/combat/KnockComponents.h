#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A knockback that a hit carries: pushed by `force` for `duration` seconds, away from `position`, or away
/// from the hit's own position when `dynamic` is not 0.
struct KnockEventComponent
{
    std::uint8_t dynamic = 0;
    float duration = 0.0f;
    float force = 0.0f;
    Engine::Vector3 position{0.0f};
};

/// A knockback waits to be started. Entities are born with it switched off.
struct KnockbackTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The knockback runs: its force is written every frame.
struct KnockedTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

struct IgnoreKnockbackTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The defence against knockback: the force is multiplied by 1 - `def`, and 1 or more makes it immune.
struct KnockbackDefComponent
{
    float def = 0.0f;
};

/// The running knockback: a force that falls from `maxForce` to 0 over `duration` seconds along `direction`.
struct KnockbackComponent
{
    std::int32_t audioID = 0;
    float time = 0.0f;
    float duration = 0.0f;
    float maxForce = 0.0f;
    Engine::Vector3 direction{0.0f};

    Engine::Vector3 SmoothForce() const
    {
        return direction * (maxForce + (0.0f - maxForce) * time / duration);
    }
};

} // namespace Orvane
