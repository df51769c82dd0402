#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// How a trap sees an entity.
enum class TrapTargetStatus : std::int32_t
{
    General = 0,
    SpyHide = 1,
    SpyShow = 2,
};
ORVANE_ENUM(TrapTargetStatus, General, SpyHide, SpyShow)

struct TrapTargetComponent
{
    TrapTargetStatus status = TrapTargetStatus::General;
};

} // namespace Orvane
