#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The grade of a mine's ore.
enum class OreType : std::int32_t
{
    Common = 0,
    Medium = 1,
    Advanced = 2,
};
ORVANE_ENUM(OreType, Common, Medium, Advanced)

} // namespace Orvane
