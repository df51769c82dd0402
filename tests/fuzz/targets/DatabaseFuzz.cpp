#include "kernel/data/local/SceneNodeDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/services/PermissionDatabase.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

namespace
{

/// Reads the text as the store's file, and packs what it read as the store saves it.
template <class Database>
void Read(std::string_view text)
{
    Orvane::Fuzz::Feed([&] {
        Database database;
        database.ParseData(text);
        database.PackData();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    const std::string_view text = Fuzz::Text(data, size);
    Read<SceneNodeDatabase>(text);
    Read<ToolDatabase>(text);
    Read<PermissionDatabase>(text);
    return 0;
}
