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

/// How far the middle of a footprint lies from the centre of its anchor cell, in cells, along x and along z
/// alike. An odd footprint is centred on its anchor; an even one reaches a cell further up and to the right
/// than down and to the left, so its middle is the anchor cell's upper-right corner.
constexpr float FootprintCentreOffset(GridOccupation occupation)
{
    return occupation == GridOccupation::Four || occupation == GridOccupation::Sixteen ? 0.5f : 0.0f;
}

} // namespace Orvane
