#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A request to show another animation. Only the last request of an update counts.
struct AnimBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    /// Applies even while the entity shows its death animation.
    bool ignoreDie = false;
    std::uint8_t animID = 0;
};

/// Switches between the idle and the move animation by whether the entity moved in the plane.
struct AnimAutoSwitchComponent
{
    std::uint8_t idleAnimID = 0;
    std::uint8_t moveAnimID = 0;
    /// Seconds since the last check.
    float time = 0.0f;
    /// Seconds between two checks.
    float interval = 0.0f;
    Engine::Vector3 lastPosition{0.0f};
};

/// While switched on, the automatic idle and move switch leaves the entity alone.
struct IgnoreAnimSwitchTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
