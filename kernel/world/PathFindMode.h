#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The metric of a grid path: with or without diagonal steps, and whether corners may be cut.
enum class PathFindMode : std::int32_t
{
    Diagonal = 0,
    Manhattan = 1,
    Euclidean = 2,
    DiagonalFree = 3,
    EuclideanFree = 4,
};
ORVANE_ENUM(PathFindMode, Diagonal, Manhattan, Euclidean, DiagonalFree, EuclideanFree)

} // namespace Orvane
