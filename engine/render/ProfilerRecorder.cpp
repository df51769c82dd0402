#include "engine/render/ProfilerRecorder.h"

#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "engine/render/Graphics.h"

#include <unistd.h>

namespace Orvane::Engine
{
namespace
{

/// The resident size of the process, from the second field of "/proc/self/statm", which counts pages.
std::int64_t ResidentBytes()
{
    const std::optional<std::string> statm = Files::TryRead("/proc/self/statm");
    if (!statm)
        return 0;
    const std::string_view text = *statm;
    const std::size_t first = text.find(' ');
    if (first == std::string_view::npos)
        return 0;
    const std::string_view rest = text.substr(first + 1);
    const std::optional<std::int64_t> pages = ParseNumber<std::int64_t>(rest.substr(0, rest.find(' ')));
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages && pageSize > 0 ? *pages * pageSize : 0;
}

} // namespace

ProfilerRecorder ProfilerRecorder::StartNew(std::string_view category, std::string_view statistic)
{
    ProfilerRecorder recorder;
    if (category == "Memory" && statistic == "System Used Memory")
        recorder.m_Statistic = Statistic::UsedMemory;
    else if (category == "Render" && statistic == "Draw Calls Count")
        recorder.m_Statistic = Statistic::DrawCalls;
    return recorder;
}

std::int64_t ProfilerRecorder::LastValue() const
{
    switch (m_Statistic)
    {
    case Statistic::UsedMemory:
        return ResidentBytes();
    case Statistic::DrawCalls:
        return std::int64_t(Graphics::LastDraws().size());
    case Statistic::None:
        break;
    }
    return 0;
}

} // namespace Orvane::Engine
