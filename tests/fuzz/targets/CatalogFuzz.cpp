/*
 * Parses the input as a catalog document; a refusal by exception counts as a normal outcome.
 */
#include "engine/content/CatalogFormat.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] { Engine::CatalogDocument::Parse(Fuzz::Text(data, size)); });
}
