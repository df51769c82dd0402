#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The kind of map that the map editor works on.
enum class ToolMode
{
    Building = 0,
    SceneBlock = 1,
    Mine = 2,
};
ORVANE_ENUM(ToolMode, Building, SceneBlock, Mine)

} // namespace Orvane
