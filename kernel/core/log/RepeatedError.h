#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace Orvane
{

/// The bookkeeping of a message that can come in floods: the first of a run is written in full; after it, at
/// most one line a second, which counts the repeats since the line before. A run ends once a second has gone
/// by without a repeat. Times are seconds of `Engine::Clock`.
class RepeatRun
{
public:
    /// The shortest time between two lines, in seconds.
    static constexpr double mc_LineInterval = 1.0;

    /// True when the message at `now` is only counted; false when a line is written for it.
    bool Counts(double now);

    /// A line is written at `now`: the repeats that it tells, 0 for the first of a run.
    int Written(double now);

    /// Whether a line that tells the repeats is due at `now`, when no message comes.
    bool FlushDue(double now) const { return m_Repeats > 0 && now - m_LastLine >= mc_LineInterval; }

    /// The repeats that no line has told yet.
    int Pending() const { return m_Repeats; }

private:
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
