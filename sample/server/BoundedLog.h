#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Orvane::Sample
{

/// A log that peers write to, by what they send and by how they come and go, and that they cannot fill. Its
/// lines are of kinds, each a fixed name for one cause: of each kind, the first `burst` lines of a second are
/// written in full and the rest of that second only counted. The next line of the kind that is written says
/// how many were left out, and so does `Flush`, with the latest of them, once their second is over. Times are
/// in seconds of any clock that does not go back. Any thread may use it.
class BoundedLog
{
public:
    using Sink = std::function<void(std::string_view line)>;

    static constexpr double mc_Interval = 1.0;

    BoundedLog(Sink sink, int burst) : m_Sink(std::move(sink)), m_Burst(burst) {}

    /// `kind` names the cause and is never text from a peer.
    void Write(std::string_view kind, std::string_view line, double now);

    /// Tells the lines left out of every kind whose second is over.
    void Flush(double now);

private:
    struct Kind
    {
        double since = 0.0;
        bool started = false;
        int written = 0;
        std::size_t counted = 0;
        std::string latest;
    };

    const Sink m_Sink;
    const int m_Burst;
    std::mutex m_Lock;
    std::map<std::string, Kind, std::less<>> m_Kinds;
};

} // namespace Orvane::Sample
