#pragma once

#include "engine/base/Clock.h"

namespace Orvane
{

/// A monotonic clock that starts when it is first read. Any thread may read it.
class GlobalTime
{
public:
    static const Engine::Stopwatch& Watch();

    /// In milliseconds.
    static std::int64_t Time() { return Watch().ElapsedMilliseconds(); }

    /// In the ticks of `TimeSpan`.
    static std::int64_t Ticks() { return Watch().Elapsed().Ticks(); }
};

} // namespace Orvane
