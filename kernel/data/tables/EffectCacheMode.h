#pragma once

#include "engine/base/Enum.h"

namespace Orvane
{

/// When the pooled instances of an effect are dropped.
enum class EffectCacheMode
{
    Forever = 0,
    ByClear = 1,
    ByLoad = 2,
    Never = 3,
};
ORVANE_ENUM(EffectCacheMode, Forever, ByClear, ByLoad, Never)

} // namespace Orvane
