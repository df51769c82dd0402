#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// How many grid cells something occupies: 1, 2 × 2, 3 × 3, 4 × 4 or 5 × 5.
enum class GridOccupation : std::uint8_t
{
    Single = 0,
    Four = 1,
    Nine = 2,
    Sixteen = 3,
    TwentyFive = 4,
};
ORVANE_ENUM(GridOccupation, Single, Four, Nine, Sixteen, TwentyFive)

} // namespace Orvane
