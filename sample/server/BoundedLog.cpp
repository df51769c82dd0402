#include "sample/server/BoundedLog.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace Orvane::Sample
{

void BoundedLog::Write(std::string_view kind, std::string_view line, double now)
{
    std::string written;
    {
        const std::scoped_lock hold(m_Lock);
        auto found = m_Kinds.find(kind);
        if (found == m_Kinds.end())
            found = m_Kinds.emplace(std::string(kind), Kind{}).first;
        Kind& lines = found->second;
        if (!lines.started || now - lines.since >= mc_Interval)
            lines = {.since = now, .started = true, .written = 0, .counted = lines.counted};
        if (lines.written >= m_Burst)
        {
            ++lines.counted;
            lines.latest = line;
            return;
        }
        ++lines.written;
        written = lines.counted > 0 ? fmt::format("{} ({} more like it since the last line)", line,
                                                  std::exchange(lines.counted, 0))
                                    : std::string(line);
        lines.latest.clear();
    }
    if (m_Sink)
        m_Sink(written);
}

void BoundedLog::Flush(double now)
{
    std::vector<std::string> lines;
    {
        const std::scoped_lock hold(m_Lock);
        for (auto& [name, kind] : m_Kinds)
        {
            if (kind.counted == 0 || now - kind.since < mc_Interval)
                continue;
            lines.push_back(fmt::format("{} (the last of {} like it since the last line)", kind.latest,
                                        std::exchange(kind.counted, 0)));
            kind = {.since = now, .started = true, .written = 1, .counted = 0};
        }
    }
    if (m_Sink)
        for (const std::string& line : lines)
            m_Sink(line);
}

} // namespace Orvane::Sample
