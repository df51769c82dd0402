#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Sample
{

/// Every kind of line that peers can make the sample server write, by what they send and by how they come and
/// go. Each has its row in `BoundedLog::mc_Kinds`, which bounds it; a line that peers can cause is of one of
/// these kinds, or is not written.
enum class PeerLine : std::uint8_t
{
    // The HTTP port.
    HttpCannotAccept,
    HttpAcceptsAgain,
    HttpRefused,
    HttpThreadless,
    // What clients ask of the update road.
    Request,
    // The socket port: the connections it cannot take or refuses, whom it slows, and why it closed a client.
    PortCannotAccept,
    PortAcceptsAgain,
    PortRefused,
    Slowed,
    ClosedSlow,
    ClosedWrite,
    Evicted,
    Unjoined,
    Idle,
    BadFrame,
    Threadless,
    ClosedByService,
    ServiceFailed,
    TickFailed,
    // The play field: the reports it refuses, the hits it takes, what clients did.
    Refused,
    Hit,
    Transforms,
    Join,
    Minecart,
    Flag,
    Ore,
    /// How many kinds there are; a new kind goes before it.
    Count,
};

/// A log that peers write to, by what they send and by how they come and go, and that they cannot fill,
/// however many they are. Of each kind of line, the first `Row::lines` of a second are written in full and
/// the rest of that second only counted; a line that names the client that caused it is written once a second
/// for each client at most, so that the lines of a second name as many clients as they can. The next line of
/// the kind that is written says how many were left out, and from how many clients, and so does `Flush`, with
/// the latest of them, once their second is over. No line is longer than `mc_LongestLine` bytes: the text of
/// a longer one is cut. So the kinds of `mc_Kinds` together write at most `MostLinesAMinute` lines, of at
/// most `MostBytesAMinute` bytes, in any minute. Times are in seconds of any clock that does not go back. Any
/// thread may use it.
class BoundedLog
{
public:
    using Sink = std::function<void(std::string_view line)>;

    struct Row
    {
        PeerLine kind = PeerLine::Request;
        std::string_view name;
        /// The lines of the kind that are written in full in a second.
        int lines = 1;
    };

    static constexpr double mc_Interval = 1.0;
    /// The longest line, in bytes, that is written, with what it counts, and without its line feed.
    static constexpr std::size_t mc_LongestLine = 200;

    /// One row for each kind, in the order of the kinds.
    static constexpr std::array mc_Kinds = {
        Row{PeerLine::HttpCannotAccept, "the HTTP port cannot take a connection", 1},
        Row{PeerLine::HttpAcceptsAgain, "the HTTP port takes connections again", 1},
        Row{PeerLine::HttpRefused, "the HTTP port refused a connection", 1},
        Row{PeerLine::HttpThreadless, "the HTTP port has no thread for a connection", 1},
        // A client's start-up asks for a few dozen files at once: the first of them have a line each, and a
        // line counts the rest.
        Row{PeerLine::Request, "a request of the update road", 10},
        Row{PeerLine::PortCannotAccept, "the socket port cannot take a connection", 1},
        Row{PeerLine::PortAcceptsAgain, "the socket port takes connections again", 1},
        Row{PeerLine::PortRefused, "the socket port refused a connection", 1},
        Row{PeerLine::Slowed, "a client is read no faster than the frame rate", 1},
        Row{PeerLine::ClosedSlow, "a client takes what it is sent too slowly", 1},
        Row{PeerLine::ClosedWrite, "writing to a client failed", 1},
        Row{PeerLine::Evicted, "a client that had not joined made room", 1},
        Row{PeerLine::Unjoined, "a client did not join in time", 1},
        Row{PeerLine::Idle, "a client sent nothing for too long", 1},
        Row{PeerLine::BadFrame, "a client sent a frame's length out of bounds", 1},
        Row{PeerLine::Threadless, "the socket port has no thread for a client", 1},
        Row{PeerLine::ClosedByService, "a service closed a client", 1},
        Row{PeerLine::ServiceFailed, "a service failed on what a client sent", 1},
        Row{PeerLine::TickFailed, "a service failed to tick", 1},
        Row{PeerLine::Refused, "the field refused a report", 5},
        Row{PeerLine::Hit, "the field took a hit", 5},
        // Once a second, when clients reported transforms; the second line leaves room for the tick's jitter.
        Row{PeerLine::Transforms, "the field took transforms", 2},
        Row{PeerLine::Join, "a client joined the field", 3},
        Row{PeerLine::Minecart, "a minecart went to another runner", 3},
        Row{PeerLine::Flag, "a flag went to another team", 3},
        Row{PeerLine::Ore, "a minecart delivered ore", 3},
    };

    static constexpr const Row& RowOf(PeerLine kind) { return mc_Kinds[static_cast<std::size_t>(kind)]; }

    /// The most lines that the kinds write in any minute: the lines of each kind's second, for each of the 61
    /// seconds that a minute can touch.
    static constexpr std::size_t MostLinesAMinute()
    {
        std::size_t lines = 0;
        for (const Row& row : mc_Kinds)
            lines += static_cast<std::size_t>(row.lines);
        return lines * mc_SecondsAMinuteTouches;
    }

    /// The most bytes that the kinds write in any minute, their line feeds included.
    static constexpr std::size_t MostBytesAMinute() { return MostLinesAMinute() * (mc_LongestLine + 1); }

    explicit BoundedLog(Sink sink) : m_Sink(std::move(sink)) {}

    /// `source` names the client that caused the line, where it names one.
    void Write(PeerLine kind, std::string_view line, double now, std::optional<int> source = std::nullopt);

    /// Tells the lines left out of every kind whose second is over.
    void Flush(double now);

private:
    static constexpr std::size_t mc_SecondsAMinuteTouches = 61;

    struct Kind
    {
        double since = 0.0;
        bool started = false;
        int written = 0;
        /// The clients that had a line of the kind in this second.
        std::vector<int> writtenFrom;
        std::size_t counted = 0;
        /// The clients whose lines were counted since the last line.
        std::set<int> countedFrom;
        std::string latest;
    };

    /// The line, with what it counts, cut to `mc_LongestLine` bytes.
    static std::string Composed(std::string_view line, std::string_view count);
    /// What a line adds of those left out before it: `last` for a line that is the latest of them.
    static std::string CountOf(const Kind& kind, bool last);

    const Sink m_Sink;
    std::mutex m_Lock;
    std::array<Kind, mc_Kinds.size()> m_Kinds{};
};

} // namespace Orvane::Sample
