#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// What a speed request changes. There is no value 0; any other value changes nothing.
enum class SpeedAdjustMode : std::int32_t
{
    AccelRate = 1,
    DecelRate = 2,
    MoveFix = 3,
    TurnFix = 4,
};
ORVANE_ENUM(SpeedAdjustMode, AccelRate, DecelRate, MoveFix, TurnFix)

/// Whether a speed request is folded into the record or kept for a time.
enum class SpeedAdjustValid : std::int32_t
{
    Permanent = 0,
    Time = 1,
};
ORVANE_ENUM(SpeedAdjustValid, Permanent, Time)

} // namespace Orvane
