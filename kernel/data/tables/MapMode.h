#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// How a map's movement range is bounded.
enum class MapMode : std::int32_t
{
    Infinite = 0,   ///< Not at all.
    Horizontal = 1, ///< Open along x, limited along y.
    Vertical = 2,   ///< Limited along x, open along y.
    Closed = 3,     ///< By the row's size on every axis.
    Screen = 4,     ///< By the main camera's view, less margins.
};
ORVANE_ENUM(MapMode, Infinite, Horizontal, Vertical, Closed, Screen)

} // namespace Orvane
