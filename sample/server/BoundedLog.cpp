/*
 * Limits how many lines of each kind go to the sink in a second and counts the rest. Write either
 * passes a line on, with the count of those left out before it, or adds it to that count; Flush,
 * which has to be called regularly, tells the counts that no later line has told. Both change the
 * state of the kinds under one lock and call the sink after letting it go, so the sink may be
 * entered by several threads at once.
 */
#include "sample/server/BoundedLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Orvane::Sample
{
namespace
{

// RowOf uses a kind's value as an index, so a row out of its place would give a kind the limit of
// another. Checked as the code compiles.
constexpr bool RowsFollowTheKinds()
{
    for (std::size_t index = 0; index < BoundedLog::mc_Kinds.size(); ++index)
    {
        if (static_cast<std::size_t>(BoundedLog::mc_Kinds[index].kind) != index ||
            BoundedLog::mc_Kinds[index].lines < 1)
            return false;
    }
    return true;
}

static_assert(RowsFollowTheKinds(), "each kind of line has its row, in order, with at least a line a second");
static_assert(static_cast<std::size_t>(PeerLine::Count) == BoundedLog::mc_Kinds.size(),
              "each kind of line has its row");

constexpr std::string_view mc_Cut = "\u2026";

/// The longest count that a line carries, with numbers of 20 digits.
constexpr std::size_t mc_LongestCount = 100;
// Keeps the subtraction in Composed above zero: at worst 200 - 100 - 3 leaves 97 bytes for the
// text.
static_assert(mc_LongestCount + mc_Cut.size() < BoundedLog::mc_LongestLine);

bool IsContinuation(char byte)
{
    // Bytes inside a UTF-8 character have the form 10xxxxxx: 0xA6 gives 0x80 here, while a first
    // byte such as 0xE2 gives 0xC0.
    return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

} // namespace

std::string BoundedLog::Composed(std::string_view line, std::string_view count)
{
    if (line.size() + count.size() <= mc_LongestLine)
        return fmt::format("{}{}", line, count);
    // Cut where a character begins, so that the line stays UTF-8.
    std::size_t kept = mc_LongestLine - count.size() - mc_Cut.size();
    // The byte at `kept` is the first one left out; while it continues a character, the cut moves
    // back to that character's start.
    while (kept > 0 && IsContinuation(line[kept]))
        --kept;
    return fmt::format("{}{}{}", line.substr(0, kept), mc_Cut, count);
}

std::string BoundedLog::CountOf(const Kind& kind, bool last)
{
    // With nothing left out the line is written as it is.
    if (kind.counted == 0)
        return {};
    const std::string clients = kind.countedFrom.empty()
                                    ? std::string()
                                    : fmt::format(", from {} client{},", kind.countedFrom.size(),
                                                  kind.countedFrom.size() == 1 ? "" : "s");
    return last ? fmt::format(" (the last of {} like it{} since the last line)", kind.counted, clients)
                : fmt::format(" ({} more like it{} since the last line)", kind.counted, clients);
}

void BoundedLog::Write(PeerLine kind, std::string_view line, double now, std::optional<int> source)
{
    std::string written;
    {
        const std::scoped_lock hold(m_Lock);
        Kind& lines = m_Kinds[static_cast<std::size_t>(kind)];
        // `started` lets the first second of a kind run from its first line, and not from time 0.
        if (!lines.started || now - lines.since >= mc_Interval)
        {
            lines.since = now;
            lines.started = true;
            lines.written = 0;
            lines.writtenFrom.clear();
        }
        const bool again = source && std::ranges::find(lines.writtenFrom, *source) != lines.writtenFrom.end();
        // With 5 lines a second, lines from clients 1, 1 and 2 write the first and the third; the
        // second is only counted, though there is room.
        if (again || lines.written >= RowOf(kind).lines)
        {
            ++lines.counted;
            if (source)
                lines.countedFrom.insert(*source);
            lines.latest = line;
            return;
        }
        ++lines.written;
        if (source)
            lines.writtenFrom.push_back(*source);
        written = Composed(line, CountOf(lines, false));
        lines.counted = 0;
        lines.countedFrom.clear();
        lines.latest.clear();
    }
    if (m_Sink)
        m_Sink(written);
}

void BoundedLog::Flush(double now)
{
    std::vector<std::string> written;
    {
        const std::scoped_lock hold(m_Lock);
        for (Kind& lines : m_Kinds)
        {
            if (lines.counted == 0 || now - lines.since < mc_Interval)
                continue;
            written.push_back(Composed(lines.latest, CountOf(lines, true)));
            // The line opens a second of its own, of which it is the first.
            lines.since = now;
            // The told line uses up the new second for a kind of one line: its next line is
            // counted until an interval has passed.
            lines.written = 1;
            lines.writtenFrom.clear();
            lines.counted = 0;
            lines.countedFrom.clear();
            lines.latest.clear();
        }
    }
    if (m_Sink)
        for (const std::string& line : written)
            m_Sink(line);
}

} // namespace Orvane::Sample
