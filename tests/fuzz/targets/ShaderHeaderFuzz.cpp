#include "engine/render/ComputeShader.h"
#include "engine/render/Shader.h"
#include "engine/scene/Object.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    using namespace Orvane::Engine;
    const std::string source(Fuzz::Text(data, size));
    // Both kinds of shader read the header of their text when they are made; no device compiles them here.
    Fuzz::Feed([&] { DestroyNow(Asset::Create<Shader>("Fuzz", source)); });
    Fuzz::Feed([&] { DestroyNow(Asset::Create<ComputeShader>("Fuzz", source)); });
    // What the end of a frame does, so that one input's objects are gone before the next.
    Objects::Collect();
    return 0;
}
