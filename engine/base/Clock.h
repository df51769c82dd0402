#pragma once

#include "engine/base/DateTime.h"

namespace Orvane::Engine
{

/// The one source of real time, so that a test can drive all of it. Any thread may use it.
class Clock
{
public:
    /// Since the clock was first read; it never runs backwards.
    static TimeSpan Elapsed();
    static double Seconds() { return Elapsed().TotalSeconds(); }

    static DateTime Now() { return UtcNow().ToLocalTime(); }
    static DateTime UtcNow();

    /// For tests: from now on only `Advance` moves the clock.
    static void Freeze();
    /// Freezes the clock and sets its date and time; `Elapsed` stays where it is.
    static void Freeze(const DateTime& now);
    static bool IsFrozen();

    /// Moves every reading forward, frozen or not.
    static void Advance(double seconds);
};

/// Adds up the time of `Clock` during which it runs.
class Stopwatch
{
public:
    static Stopwatch StartNew();

    void Start();
    void Stop();
    /// Stops, and goes back to zero.
    void Reset() { *this = Stopwatch(); }
    void Restart() { *this = StartNew(); }

    bool IsRunning() const { return m_Started.has_value(); }
    TimeSpan Elapsed() const { return m_Started ? m_Earlier + (Clock::Elapsed() - *m_Started) : m_Earlier; }
    double ElapsedSeconds() const { return Elapsed().TotalSeconds(); }
    std::int64_t ElapsedMilliseconds() const { return Elapsed().Ticks() / TimeSpan::mc_TicksPerMillisecond; }

private:
    TimeSpan m_Earlier;
    std::optional<TimeSpan> m_Started;
};

} // namespace Orvane::Engine
