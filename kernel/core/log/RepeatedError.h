#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace Orvane
{

/// An error that can come in floods, such as one for each frame of a peer that sends nonsense. The first of a
/// run is written with the call stack; after it, at most one line a second, without the stack, that counts
/// the repeats since the line before. A run ends once a second has gone by without a repeat. Each line is
/// written to the log once. For the thread that owns it.
class RepeatedError
{
public:
    /// The shortest time between two lines, in seconds of `Engine::Clock`.
    static constexpr double mc_LineInterval = 1.0;

    void Write(std::string_view message);

    /// Writes the count of the repeats that no line has told yet, once the interval has gone by.
    void Flush();

    /// The repeats that no line has told yet.
    int Pending() const { return m_Repeats; }

private:
    double m_LastLine = -std::numeric_limits<double>::infinity();
    int m_Repeats = 0;
    std::string m_LastMessage;
};

} // namespace Orvane
