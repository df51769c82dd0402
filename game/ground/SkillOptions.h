#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The kind of a skill: one value, not a set.
enum class SkillOptions : std::int32_t
{
    None = 0,
    Heal = 1,
    Point = 2,
    Linear = 3,
    Guided = 4,
    Popup = 5,
    Centered = 6,
    Around = 7,
    Rush = 8,
    Strike = 9,
    Onrush = 10,
    Laser = 11,
    Strafe = 12,
};
ORVANE_ENUM(SkillOptions, None, Heal, Point, Linear, Guided, Popup, Centered, Around, Rush, Strike, Onrush,
            Laser, Strafe)

/// The stage of a skill slot.
enum class SkillProcess : std::int32_t
{
    DetectionCD = 0,
    DetectionDist = 1,
    Prepare = 2,
    Begin = 3,
    Anticipation = 4,
    Put = 5,
    Recovery = 6,
    End = 7,
};
ORVANE_ENUM(SkillProcess, DetectionCD, DetectionDist, Prepare, Begin, Anticipation, Put, Recovery, End)

} // namespace Orvane
