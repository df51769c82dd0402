#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

// The grade of a mine's ore; the mine tables carry it.

namespace Orvane
{

enum class OreType : std::int32_t
{
    Common = 0,
    Medium = 1,
    Advanced = 2,
};
ORVANE_ENUM(OreType, Common, Medium, Advanced)

} // namespace Orvane
