#pragma once

#include "engine/base/Clock.h"

#include <optional>
#include <string_view>

namespace Orvane
{

/// A stopwatch for timing logs. It does nothing in release mode, or if it was made in release mode.
class TimeWatcher
{
public:
    TimeWatcher();

    const std::optional<Engine::Stopwatch>& Watch() const { return m_Watch; }

    /// The times of several pairs add up. `End` gives the milliseconds so far, or -1 when it does nothing.
    void Begin();
    std::int64_t End();

    /// Logs the tag and the milliseconds so far.
    void Log(int tag) const;
    void Log(std::string_view tag) const;

private:
    bool IsOn() const;

    std::optional<Engine::Stopwatch> m_Watch;
};

} // namespace Orvane
