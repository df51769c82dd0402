#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "game/ground/TrapModes.h"
#include "game/ground/buildings/TrapEventBufElements.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// Where a trap stands in its decline.
enum class TrapStateStep : std::int32_t
{
    Await = 0,
    Decline = 1,
    Hide = 2,
    Remove = 3,
};
ORVANE_ENUM(TrapStateStep, Await, Decline, Hide, Remove)

/// A trap that acts on this client: who owns it, its table row, and who may set it off or disarm it within
/// which radius. Not written after the trap is made.
struct TrapComponent
{
    std::uint32_t ownerID = 0;
    std::uint32_t uniqueID = 0; ///< the same value as the entity's unique id
    std::int32_t configID = 0;
    TrapTriggerMode triggerMode = TrapTriggerMode::Opponent;
    TrapSolveMode solveMode = TrapSolveMode::None;
    float triggerRadius = 0.0f; ///< world units
    float solveRadius = 0.0f;
    float triggerDuration = 0.0f; ///< seconds
    float restartInterval = 0.0f; ///< seconds
};

/// Is on every trap entity, also on those that carry no `TrapComponent` because they only stand and are
/// drawn on this client; removal and clearing find traps by it.
struct TrapTag
{
};

/// The decline of a trap: its step and the seconds spent in it. Only a trap that is to decline has it.
struct TrapStateComponent
{
    TrapStateStep step = TrapStateStep::Await;
    float time = 0.0f;
};

/// Switched on while a trap with `TrapStateComponent` declines.
struct TrapDeclineTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Targets sorted by side and by being a spy, for code that picks among them.
struct TrapTargetGroup
{
    std::vector<TrapTarget> friends;
    std::vector<TrapTarget> opponents;
    std::vector<TrapTarget> friendSpies;
    std::vector<TrapTarget> opponentSpies;

    /// Frees the four lists.
    void Dispose()
    {
        friends = {};
        opponents = {};
        friendSpies = {};
        opponentSpies = {};
    }
};

} // namespace Orvane
