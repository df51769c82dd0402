/*
 * Runs the glTF reader over each input, taken as text rather than bytes.
 */
#include "engine/render/Gltf.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] { Engine::ReadGltf(Fuzz::Text(data, size)); });
}
