/*
 * Times a save and reload of 10,000 buildings in two ways, as a pair of benchmarks. SaveAndReload
 * goes through BuildingDatabase; SaveAndReloadByHand writes and parses a text of its own with
 * plain formatting and ReadRecord, as the baseline. Both take their records from Sample and build
 * them before the timed loop, so that only writing, reading and indexing count. Each holds an
 * ArchiveHome for its whole run, which must exist before a path in the cache folder is asked for.
 */
#include "engine/base/Device.h"
#include "game/root/editor/BuildingDatabase.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>
#include <unordered_map>

namespace Orvane::Bench
{

using namespace Engine;

namespace
{

constexpr int mc_Buildings = 10'000;

/// A home of its own, so that the archive lands in a cache folder that nothing else uses.
struct ArchiveHome
{
    ArchiveHome()
    {
        // The folder member already has its path, since default member initializers run before the
        // constructor's body. The home is set before SystemConfig starts.
        Device::SetHomeFolder((folder / "home").string());
        LogManager::LevelHideInfo();
        SystemConfig::Initialize();
    }

    ~ArchiveHome() { std::filesystem::remove_all(folder); }

    // The process number keeps two runs at the same time out of each other's files.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / fmt::format("orvane-archive-{}", ::getpid());
};

// Derives a record from its index alone, so both benchmarks store equal data. Index 299 gives ID
// 300, building 20, level 3 and cell (43, 1); IDs and cells do not repeat.
ArchivedBuilding Sample(int index)
{
    return {.uniqueID = static_cast<std::uint32_t>(index + 1),
            .buildingID = 1 + index % 40,
            .buildingLevel = 1 + index % 9,
            .buildingState = index % 5,
            .timestamp = 1'700'000'000'000ull + static_cast<std::uint64_t>(index),
            .gridPos = {index % 256, index / 256},
            .slotAType = index % 3,
            .slotAID = index % 17,
            .slotALevel = index % 4,
            .slotANumber = index % 30};
}

void SaveAndReload(benchmark::State& state)
{
    // Declared first and so destroyed last, after the archive is gone.
    const ArchiveHome home;
    BuildingDatabase archive;
    for (int index = 0; index < mc_Buildings; ++index)
    {
        auto building = std::make_shared<ArchivedBuilding>(Sample(index));
        archive.GetData().buildings.emplace(building->uniqueID, building);
    }
    for ([[maybe_unused]] auto _ : state)
    {
        archive.Save();
        BuildingDatabase reloaded;
        reloaded.Load();
        // A reload that loses records would look fast, so a wrong count fails the benchmark.
        if (reloaded.GetData().buildings.size() != mc_Buildings)
            state.SkipWithError("the archive did not read back whole");
        benchmark::DoNotOptimize(reloaded.GetBuildingNumber(3));
    }
}

/// The numbers of one record, read in place.
bool ReadRecord(std::string_view text, ArchivedBuilding& building)
{
    // Slot 4 stays unused, because the timestamp, about 1.7 trillion, does not fit an int and is
    // read into its own variable.
    int values[15] = {};
    std::uint64_t timestamp = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int index = 0; index < 15; ++index)
    {
        const auto result =
            index == 4 ? std::from_chars(at, end, timestamp) : std::from_chars(at, end, values[index]);
        // An empty field, or a number out of range, rejects the whole record and leaves building
        // untouched.
        if (result.ec != std::errc())
            return false;
        // Steps over one separator of whatever kind, which lets the comma between the grid
        // coordinates pass like an underscore. After the last number there is none, and the
        // pointer stays at the end.
        at = result.ptr + (result.ptr < end ? 1 : 0);
    }
    building = {.uniqueID = static_cast<std::uint32_t>(values[0]),
                .buildingID = values[1],
                .buildingLevel = values[2],
                .buildingState = values[3],
                .timestamp = timestamp,
                .gridPos = {values[5], values[6]},
                .slotAType = values[7],
                .slotBType = values[11],
                .slotAID = values[8],
                .slotBID = values[12],
                .slotALevel = values[9],
                .slotBLevel = values[13],
                .slotANumber = values[10],
                .slotBNumber = values[14]};
    return true;
}

void SaveAndReloadByHand(benchmark::State& state)
{
    const ArchiveHome home;
    std::vector<ArchivedBuilding> buildings;
    buildings.reserve(mc_Buildings);
    for (int index = 0; index < mc_Buildings; ++index)
        buildings.push_back(Sample(index));
    const std::string path = SystemConfig::CacheFolder() + "HandArchive.txt";
    for ([[maybe_unused]] auto _ : state)
    {
        std::string text = "Building:";
        for (const ArchivedBuilding& b : buildings)
            fmt::format_to(std::back_inserter(text), "{}_{}_{}_{}_{}_{},{}_{}_{}_{}_{}_{}_{}_{}_{};",
                           b.uniqueID, b.buildingID, b.buildingLevel, b.buildingState, b.timestamp,
                           b.gridPos.x, b.gridPos.y, b.slotAType, b.slotAID, b.slotALevel, b.slotANumber,
                           b.slotBType, b.slotBID, b.slotBLevel, b.slotBNumber);
        // Drops the semicolon after the last record.
        text.pop_back();
        FileUtils::SaveText(path, text);

        const std::string read = FileUtils::LoadFileText(path);
        std::unordered_map<std::uint32_t, ArchivedBuilding> table;
        std::unordered_map<int, int> levels;
        std::unordered_map<int, int> numbers;
        // Skips "Building:", which is 9 characters long.
        std::string_view rest = std::string_view(read).substr(9);
        while (!rest.empty())
        {
            // The last record has no semicolon; find then gives npos, and the minimum makes the
            // record run to the end.
            const std::size_t stop = std::min(rest.find(';'), rest.size());
            ArchivedBuilding building;
            // The first record of an ID wins, and a repeated one must not reach the levels and
            // numbers below, or it would be counted twice.
            if (ReadRecord(rest.substr(0, stop), building) &&
                table.emplace(building.uniqueID, building).second)
            {
                int& level = levels[building.buildingID];
                level = std::max(level, building.buildingLevel);
                ++numbers[building.buildingID];
            }
            // Takes the semicolon along, but never more than is left, since remove_prefix must not
            // go past the end.
            rest.remove_prefix(std::min(stop + 1, rest.size()));
        }
        if (table.size() != mc_Buildings)
            state.SkipWithError("the archive did not read back whole");
        // Using a result keeps the compiler from dropping the work; building 3 occurs 250 times,
        // once in every 40 records.
        benchmark::DoNotOptimize(numbers[3]);
    }
}

BENCHMARK(SaveAndReload)->Name("Archive/Save")->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAndReloadByHand)->Name("Archive/Save/Baseline")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane::Bench
