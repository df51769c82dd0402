/*
 * Parses the input as a JSON table and hands its records, with their ids, to the guide reader; the
 * inner Feed wraps one record at a time, the outer one the whole table.
 */
#include "kernel/core/json/JsonTable.h"
#include "kernel/ui/guide/GuideInfoManager.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

/// The steps of the tutorial, "Tutorial.json", read as start-up reads them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        const JsonTable table("Tutorial", Fuzz::Text(data, size));
        table.ForEach(Engine::Action<int, const Engine::Json&>([](int guideID, const Engine::Json& record) {
            Fuzz::Feed([&] { GuideInfoManager::ReadGuideInfo(guideID, record); });
        }));
    });
}
