/*
 * Gives each kind of attacker a single number, with zero for an unknown one.
 */
#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The kind of attacker.
enum class DamageOrigin : std::int32_t
{
    Unknown = 0,
    Player = 1,
    Building = 2,
    // Values are not bits: `Player | Building` is 1 | 2 = 3, the same as this one.
    Hero = 3,
    Soldier = 4,
    Monster = 5,
    Aircraft = 6,
    Gadabout = 7,
    Robot = 8,
};
ORVANE_ENUM(DamageOrigin, Unknown, Player, Building, Hero, Soldier, Monster, Aircraft, Gadabout, Robot)

} // namespace Orvane
