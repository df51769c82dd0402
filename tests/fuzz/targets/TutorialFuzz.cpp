/*
 * Puts the input on disk as the guide file in the cache folder, then takes the guide manager
 * through start, save and exit in that order.
 */
#include "kernel/core/config/SystemConfig.h"
#include "kernel/ui/guide/GuideInfoManager.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    Fuzz::WriteFile(SystemConfig::CacheFolder() + GuideInfoManager::GetGuideFilename(), data, size);
    Fuzz::Feed([] { GuideInfoManager::Initialize(); });
    Fuzz::Feed([] { GuideInfoManager::SaveGuideExit(); });
    return Fuzz::Feed([] { GuideInfoManager::Exit(); });
}
