#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

// The kinds and rules of traps; the trap table carries them.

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

/// What happened at a trap.
enum class TrapEventType : std::int32_t
{
    Trigger = 0,    ///< an admitted target came into the trigger radius
    SolveEnter = 1, ///< an admitted target came into the solve radius
    SolveExit = 2,  ///< it left the solve radius, or stopped being admitted
};
ORVANE_ENUM(TrapEventType, Trigger, SolveEnter, SolveExit)

/// Who sets a trap off. Only a hidden spy counts as a spy.
enum class TrapTriggerMode : std::int32_t
{
    Friend = 1,
    Opponent = 2,
    FriendSpy = 3,
    OpponentSpy = 4,
    FriendALL = 5,
    OpponentALL = 6,
    OnlySpies = 7,
    ALL = 8,
};
ORVANE_ENUM(TrapTriggerMode, Friend, Opponent, FriendSpy, OpponentSpy, FriendALL, OpponentALL, OnlySpies, ALL)

/// Who may disarm a trap; the values mean what those of `TrapTriggerMode` mean.
enum class TrapSolveMode : std::int32_t
{
    None = 0,
    Friend = 1,
    Opponent = 2,
    FriendSpy = 3,
    OpponentSpy = 4,
    FriendALL = 5,
    OpponentALL = 6,
    OnlySpies = 7,
};
ORVANE_ENUM(TrapSolveMode, None, Friend, Opponent, FriendSpy, OpponentSpy, FriendALL, OpponentALL, OnlySpies)

/// What disarming a trap gives.
enum class TrapSolveAward : std::int32_t
{
    None = 0,
    Resource = 1,
    Trap = 2,
};
ORVANE_ENUM(TrapSolveAward, None, Resource, Trap)

/// What a trap does; the key under which its behaviour is registered.
enum class TrapBehavior : std::int32_t
{
    Animation = 1,
    SpeedChange = 2,
    SizeChange = 3,
    AppearanceChange = 4,
    ForceMove = 5,
    ForceEjection = 6,
    ForceDress = 7,
    ForceEffect = 8,
    Portal = 9,
    SwapPosition = 10,
    Protection = 11,
    AcquireResource = 12,
    AcquireTrap = 13,
};
ORVANE_ENUM(TrapBehavior, Animation, SpeedChange, SizeChange, AppearanceChange, ForceMove, ForceEjection,
            ForceDress, ForceEffect, Portal, SwapPosition, Protection, AcquireResource, AcquireTrap)

} // namespace Orvane
