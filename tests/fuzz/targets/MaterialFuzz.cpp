#include "engine/content/ImportedFile.h"
#include "engine/scene/Object.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    using namespace Orvane::Engine;
    const std::string path = "Fuzz.mat";
    // A shader or a texture that the material names by address is one that the content lacks.
    const AssetResolver none = [](const std::string&, const Type&) { return Ref<Object>(); };
    Fuzz::Feed([&] {
        ImportedFile file(path, ImportedFile::Decode(path, std::string(Fuzz::Text(data, size))), none);
        file.DestroyObjects();
    });
    // What the end of a frame does, so that one input's objects are gone before the next.
    Objects::Collect();
    return 0;
}
