#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane::inline Data
{

/// What a placed block does besides standing there.
enum class SceneBlockType : std::int32_t
{
    Static = 0,
    Oscillation = 1,
    Flicker = 2,
};
ORVANE_ENUM(SceneBlockType, Static, Oscillation, Flicker)

} // namespace Orvane::inline Data
