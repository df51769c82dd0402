#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace Orvane
{

/// The bookkeeping of a message that can come in floods: the first `burst` of a run are written in full;
/// after them, at most one line a second, which counts the repeats since the line before. A run ends once a
/// second has gone by without a line. Times are seconds of `Engine::Clock`.
class RepeatRun
{
public:
    /// The shortest time between two lines after the first of a run, in seconds.
    static constexpr double mc_LineInterval = 1.0;

    explicit RepeatRun(int burst = 1) : m_Burst(burst) {}

    /// True when the message at `now` is only counted; false when a line is written for it.
    bool Counts(double now);

    /// A line is written at `now`: the repeats that it tells, 0 for the first of a run.
    int Written(double now);

    /// Whether a line that tells the repeats is due at `now`, when no message comes.
    bool FlushDue(double now) const { return m_Repeats > 0 && Idle(now); }

    /// Whether the interval since the last line has gone by, so that a message now starts a new run.
    bool Idle(double now) const { return now - m_LastLine >= mc_LineInterval; }

    /// The repeats that no line has told yet.
    int Pending() const { return m_Repeats; }

private:
    int m_Burst = 1;
    /// The lines of the current run.
    int m_Lines = 0;
    double m_LastLine = -std::numeric_limits<double>::infinity();
    int m_Repeats = 0;
};

/// An error that can come in floods, such as one for each frame of a peer that sends nonsense, written as a
/// `RepeatRun`: the first of a run with the call stack, the lines that count without it. Each line is written
/// to the log once. For the thread that owns it.
class RepeatedError
{
public:
    static constexpr double mc_LineInterval = RepeatRun::mc_LineInterval;

    void Write(std::string_view message);

    /// Writes the count of the repeats that no line has told yet, once the interval has gone by.
    void Flush();

    /// The repeats that no line has told yet.
    int Pending() const { return m_Run.Pending(); }

private:
    RepeatRun m_Run;
    std::string m_LastMessage;
};

} // namespace Orvane
