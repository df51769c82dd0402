#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

// How a flock moves, along which axes, and how its members face at birth; the flock tables carry them.

namespace Orvane
{

/// How a flock moves about its target.
enum class BoidMode : std::int32_t
{
    FocusTarget = 0,
    FocusTargetFast = 1,
    ScatterTarget = 2,
    ScatterTargetFast = 3,
};
ORVANE_ENUM(BoidMode, FocusTarget, FocusTargetFast, ScatterTarget, ScatterTargetFast)

/// The axes along which a flock moves. Numbered otherwise than `AxisPair`.
enum class BoidMovementAxis : std::int32_t
{
    XYZ = 0,
    XY = 1,
    XZ = 2,
    YZ = 3,
};
ORVANE_ENUM(BoidMovementAxis, XYZ, XY, XZ, YZ)

/// Which way the members of a new flock face.
enum class BoidInitialDirection : std::int32_t
{
    Default = 0,
    Disperse = 1,
    Gather = 2,
    Movement = 3,
    Random = 4,
};
ORVANE_ENUM(BoidInitialDirection, Default, Disperse, Gather, Movement, Random)

} // namespace Orvane
