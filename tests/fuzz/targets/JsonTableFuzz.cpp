#include "kernel/core/json/JsonTable.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    const std::string_view text = Fuzz::Text(data, size);
    Fuzz::Feed([&] {
        const JsonTable table("fuzz", text);
        table.ForEach(Action<int, const Json&>([](int, const Json&) {}));
    });
    return Fuzz::Feed([&] {
        const KeyedJson keyed("fuzz", text);
        keyed.FindMember(1, "a");
    });
}
