#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// The step of an owner's unit list.
enum class BulletUnitStep : std::int32_t
{
    Idle = 0,
    Delay = 1,
    Attack = 2,
    Ending = 3,
    PrepareOff = 4,
};
ORVANE_ENUM(BulletUnitStep, Idle, Delay, Attack, Ending, PrepareOff)

/// How the bullets of one request are spread: each by a random rotation within the request's extents, or
/// fanned a fixed angle apart about the normal of the play plane.
enum class BulletRotMode : std::uint8_t
{
    RandomOffset = 0,
    FixedScatter = 1,
};
ORVANE_ENUM(BulletRotMode, RandomOffset, FixedScatter)

} // namespace Orvane
