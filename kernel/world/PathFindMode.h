#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The metric of a cell-grid path search. For the costs, `DiagonalFree` counts as `Diagonal` and
/// `EuclideanFree` as `Euclidean`.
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
