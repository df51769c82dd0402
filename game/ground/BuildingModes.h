#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

// The kinds and modes of buildings that the building tables, the maps and the building components share.

namespace Orvane::inline Data
{

/// The kind of a building.
enum class BuildingClassify : std::int32_t
{
    Core = -1,
    Initial = 0,
    Ice = 1,
    Fire = 2,
    Decorate = 3,
};
ORVANE_ENUM(BuildingClassify, Core, Initial, Ice, Fire, Decorate)

/// Whom a building's view events count.
enum class BuildingTriggerMode : std::int32_t
{
    None = 0,
    Friend = 1,
    Opponent = 2,
    ALL = 3,
};
ORVANE_ENUM(BuildingTriggerMode, None, Friend, Opponent, ALL)

/// The kind of units in a garrison slot.
enum class BuildingGarrison : std::int32_t
{
    None = 0,
    Hero = 1,
    Soldier = 2,
};
ORVANE_ENUM(BuildingGarrison, None, Hero, Soldier)

} // namespace Orvane::inline Data
