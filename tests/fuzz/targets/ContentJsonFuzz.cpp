#include "engine/base/Json.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneReader.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <nlohmann/json.hpp>

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    using namespace Orvane::Engine;
    return Fuzz::Feed([&] {
        const Json document = ParseJson(Fuzz::Text(data, size), "Fuzz.prefab");
        // A reference to an asset finds none, as where the content lacks it.
        const AssetResolver none = [](const std::string&, const Type&) { return Ref<Object>(); };
        Fuzz::Feed([&] { DestroyNow(ReadTemplate(document, "Fuzz.prefab", none)); });
        Fuzz::Feed([&] { DestroyNow(ReadScene(document, "Fuzz.scene", none)); });
        Fuzz::Feed([&] { DestroyNow(ReadDataAsset(document, "Fuzz.asset", none)); });
        // What the end of a frame does, so that one input's objects are gone before the next.
        Objects::Collect();
    });
}
