/*
 * Builds a JSON table from each input's text, then visits its rows and looks up the keys -1 to 2,
 * whether or not the input holds them.
 */
#include "kernel/core/json/JsonTable.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        const JsonTable table("fuzz", Fuzz::Text(data, size));
        int rows = 0;
        table.ForEach(
            Engine::Action<int, const Engine::Json&>([&rows](int, const Engine::Json&) { ++rows; }));
        for (int key = -1; key < 3; ++key)
            table.Get(key);
    });
}
