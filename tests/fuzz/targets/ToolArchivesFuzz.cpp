#include "game/tool/ToolArchives.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/json/JsonUtils.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

namespace
{

using namespace Orvane;

constexpr int mc_MapID = 7;

/// Reads the text as the store's archive, packs what it read, and reads that again.
template <class Database>
void ReadArchive(std::string_view text)
{
    Database database;
    database.ParseData(text);
    Database again;
    again.ParseData(database.PackData());
    again.PackData();
}

/// Reads the text as the store's cache of a map, as it stands or as one that a whole-map save left pending,
/// with or without its commit index, and saves what it read.
template <class Database>
void ReadCache(std::string_view prefix, std::string_view text, int form)
{
    const std::string folder = JsonUtils::CacheFolder();
    std::filesystem::remove_all(folder);
    const std::string name = folder + std::string(prefix) + std::to_string(mc_MapID);
    Fuzz::WriteFile(form == 0 ? name + ".json" : name + ".pending.json",
                    reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (form == 2)
        Fuzz::WriteFile(folder + "Map" + std::to_string(mc_MapID) + ".commit", nullptr, 0);
    Database database;
    database.LoadJson(mc_MapID);
    database.SaveJson(mc_MapID);
    database.LoadJson(mc_MapID);
}

} // namespace

/// The first byte chooses the store and how its text is read: as an archive, or as a map cache in one of
/// three forms; the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text = Fuzz::Text(data + 1, size - 1);
    const int store = data[0] % 3;
    const int form = data[0] / 3 % 4;
    UniqueIdentifyManager::Reset();
    return Fuzz::Feed([&] {
        if (form == 3)
        {
            if (store == 0)
                ReadArchive<ToolBuildingDatabase>(text);
            else if (store == 1)
                ReadArchive<ToolSceneDatabase>(text);
            else
                ReadArchive<ToolMineDatabase>(text);
        }
        else if (store == 0)
            ReadCache<ToolBuildingDatabase>(ToolBuildingKind::CachePrefix, text, form);
        else if (store == 1)
            ReadCache<ToolSceneDatabase>(ToolBlockKind::CachePrefix, text, form);
        else
            ReadCache<ToolMineDatabase>(ToolMineKind::CachePrefix, text, form);
    });
}
