#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// The phase of a flicker.
enum class FlickerState : std::uint8_t
{
    Shown = 0,
    Hidden = 1,
    Hit = 2,
    Recovering = 3,
};

/// Blinks an entity out of the field and back: shown for `prepareTime`, hidden for `backTime`, and hidden
/// for `recoverTime` after a hit. `lastPosition` is where it returns to.
struct FlickerComponent
{
    std::uint8_t state = 0;
    float time = 0.0f;
    float prepareTime = 0.0f;
    float backTime = 0.0f;
    float recoverTime = 0.0f;
    Engine::Vector3 lastPosition{0.0f};

    bool IsHidden() const
    {
        return state == static_cast<std::uint8_t>(FlickerState::Hidden) ||
               state == static_cast<std::uint8_t>(FlickerState::Recovering);
    }
};

/// Switched on when a hit waits to be taken. Entities are born with it switched off.
struct FlickerHitTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
