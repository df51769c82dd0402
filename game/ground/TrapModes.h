#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

// Who sets a trap off and who disarms it, as the trap table and the trap components give it.

namespace Orvane::inline Data
{

/// Who triggers a trap. Only a hidden spy counts as a spy.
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

/// Who may disarm a trap.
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

} // namespace Orvane::inline Data
