/*
 * Runs the picture decoder over each input's bytes, straight from memory.
 */
#include "engine/render/Picture.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] { Engine::Picture::Decode(Fuzz::Bytes(data, size)); });
}
