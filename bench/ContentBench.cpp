/*
 * Times loading a thousand small JSON texts by address through the catalogue and asset handles,
 * against reading the same entries from the bundle with libzip. PackedTexts writes the bundle and
 * its catalogue to a temporary folder before the timed loop and removes them when the benchmark
 * returns. Inside the loop each text is loaded or read once, in the order in which it was created.
 */
#include "engine/content/Addresses.h"
#include "engine/content/BundleCache.h"
#include "engine/content/Catalogs.h"
#include "engine/content/TextAsset.h"
#include "tools/Packer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zip.h>

namespace Orvane::Bench
{

using namespace Engine;

namespace
{

using namespace Engine;

constexpr int AssetCount = 1000;
constexpr int RowsPerAsset = 16;

/// One bundle of small texts, in a folder that goes with it.
struct PackedTexts
{
    PackedTexts()
    {
        Tools::FileSet source;
        for (int asset = 0; asset < AssetCount; ++asset)
        {
            // The bundle name is in the key only: main/Json/Table3.json goes in, while the address
            // kept for loading is Json/Table3.json. Row 2 of that asset has power 3 * 2 = 6.
            std::string& text =
                source["main/" + addresses.emplace_back(fmt::format("Json/Table{}.json", asset))];
            for (int row = 0; row < RowsPerAsset; ++row)
                text += fmt::format(R"({{"id": {}, "power": {}}},)", row, asset * row);
        }
        Tools::WriteFiles(Tools::PackBundles(source), folder);
    }

    ~PackedTexts() { std::filesystem::remove_all(folder); }

    // The process id keeps runs at the same time out of each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("orvane-{}", ::getpid());
    std::vector<std::string> addresses;
};

void LoadByAddress(benchmark::State& state)
{
    const PackedTexts packed;
    // Catalogs on the disk are read only from the shipped content or the bundle cache.
    const std::string cache = BundleCache::Folder();
    BundleCache::SetFolder(packed.folder.string());
    Catalogs::Load(packed.folder / "catalog.json").Wait();
    std::vector<AssetHandle<TextAsset>> handles;
    for ([[maybe_unused]] auto _ : state)
    {
        for (const std::string& address : packed.addresses)
        {
            const BlockingScope blocking;
            const auto& handle = handles.emplace_back(Addresses::LoadAsset<TextAsset>(address));
            benchmark::DoNotOptimize(handle.WaitForCompletion()->Bytes());
        }
        // The exchange leaves handles empty for the next iteration; every handle is released
        // before Collect runs, and both count in the time.
        std::ranges::for_each(std::exchange(handles, {}), &AnyHandle::Release);
        Objects::Collect();
    }
    // The catalogue is dropped and the cache folder put back while the files still exist, since
    // packed is destroyed after this.
    Catalogs::Clear();
    BundleCache::SetFolder(cache);
}

void ReadWithLibzip(benchmark::State& state)
{
    const PackedTexts packed;
    for ([[maybe_unused]] auto _ : state)
    {
        zip_t* archive = zip_open((packed.folder / "main.bundle").c_str(), ZIP_RDONLY, nullptr);
        for (const std::string& address : packed.addresses)
        {
            zip_stat_t entry;
            zip_stat(archive, address.c_str(), 0, &entry);
            std::string bytes(entry.size, '\0');
            zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
            benchmark::DoNotOptimize(zip_fread(file, bytes.data(), bytes.size()));
            zip_fclose(file);
        }
        zip_discard(archive);
    }
}

BENCHMARK(LoadByAddress)->Name("Content/Load");
BENCHMARK(ReadWithLibzip)->Name("Content/Load/Baseline");

} // namespace
} // namespace Orvane::Bench
