#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The eight facings, counter-clockwise from the right.
enum class UnitFacing : std::int32_t
{
    Right = 0,
    RightUp = 1,
    Up = 2,
    LeftUp = 3,
    Left = 4,
    LeftDown = 5,
    Down = 6,
    RightDown = 7,
};
ORVANE_ENUM(UnitFacing, Right, RightUp, Up, LeftUp, Left, LeftDown, Down, RightDown)

} // namespace Orvane
