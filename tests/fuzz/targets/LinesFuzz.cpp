#include "kernel/core/config/SystemConfig.h"
#include "kernel/world/LineManager.h"
#include "kernel/world/ScreenLineManager.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <algorithm>

ORVANE_FUZZ_INITIALIZE

namespace
{

using namespace Orvane;

/// Reads a few of the group's lines the ways that the field does.
void ReadRouteLines()
{
    int count = 0;
    if (!LineManager::LoadLineCount("Fuzz", count))
        return;
    for (int index = 0; index < std::min(count, 4); ++index)
    {
        float length = 0.0f;
        LinePoints points;
        LineRotates rotates;
        LineManager::LoadLinePoints("Fuzz", index, length, points, rotates);
        LineManager::LoadLineAreaOffsetPoints("Fuzz", index, length, points, rotates);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty cached file sends the managers to the content, which is not what is read here.
    if (size == 0)
        return 0;
    const std::string folder = SystemConfig::CacheFolder() + std::string(LineManager::CACHE_SUBFOLDER);
    Fuzz::WriteFile(folder + LineManager::ConvertLineName("Fuzz"), data, size);
    Fuzz::WriteFile(folder + ScreenLineManager::ConvertLineName("Fuzz"), data, size);
    Fuzz::Feed(ReadRouteLines);
    Fuzz::Feed([] {
        ScreenLineManager::ScreenPoints points;
        ScreenLineManager::LoadLineScreenPoints("Fuzz", points);
    });
    // The next input is read from its file again.
    LineManager::RemoveLine("Fuzz");
    ScreenLineManager::RemoveLine("Fuzz");
    return 0;
}
