/*
 * Runs one text through the parsers for upgrade versions, addresses and modes and through the
 * version comparison. Each step has a Feed of its own and reads the same view of the input.
 */
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/VersionAddressComparer.h"
#include "kernel/boot/upgrade/VersionComparer.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    const std::string_view text = Fuzz::Text(data, size);
    Fuzz::Feed([&] {
        // The two concatenating calls need a parsed version; a text that yields none skips them,
        // and the steps below still run.
        if (const auto version = VersionAddressComparer::CreateVersionData(text))
        {
            std::vector<std::string> catalogs;
            std::string url;
            version->ConcatCatalogs(catalogs);
            version->ConcatDownloadUrl(0, url);
        }
    });
    Fuzz::Feed([&] { VersionComparer::CreateVersionData(text); });
    Fuzz::Feed([&] { UpgradeConfigUtils::ParseResourceVersion(text); });
    Fuzz::Feed([&] { UpgradeConfigUtils::ParseControlUrl(text, true); });
    Fuzz::Feed([&] { UpgradeConfigUtils::ParseUrl(text, true); });
    Fuzz::Feed([&] { UpgradeConfigUtils::ConvertUpgradeMode(text); });
    return Fuzz::Feed([&] { UpgradeConfigUtils::CompareApplicationVersion(text); });
}
