#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

// How a formation flies its path; the path tables carry them.

namespace Orvane
{

enum class MovePathMode : std::int32_t
{
    Linear = 0,
    Sinusoidal = 1,
    HoverLinear = 2,
    HoverSinusoidal = 3,
};
ORVANE_ENUM(MovePathMode, Linear, Sinusoidal, HoverLinear, HoverSinusoidal)

/// There is no entry from the left.
enum class MoveEntryDirection : std::int32_t
{
    Right = 0,
    Top = 1,
    Bottom = 2,
};
ORVANE_ENUM(MoveEntryDirection, Right, Top, Bottom)

enum class MoveExitDirection : std::int32_t
{
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
};
ORVANE_ENUM(MoveExitDirection, Left, Right, Top, Bottom)

} // namespace Orvane
