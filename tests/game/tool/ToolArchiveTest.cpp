/*
 * Exercises the stores behind the building archive and the map tools by writing records, dropping
 * and reloading the stores, and comparing both the text on disk and the data read back. The
 * archive tests go through CoreDatabase, where a restart saves and drops the stores and the next
 * Get reads them again from text lines. The cache tests use SaveJson and LoadJson, which keep one
 * JSON file per map id and renumber records on loading. The last test forks a child that saves
 * maps in a loop, kills it, and checks that the three stores still load as one consistent map.
 */
#include "game/buildings/BuildingIDGenerator.h"
#include "game/root/editor/BuildingDatabase.h"
#include "game/tool/ArchiveItems.h"
#include "game/tool/ToolArchives.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/game/ecs/GarrisonSample.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::Pair;

// The ID counters are reached through static calls and so outlive a single test. GoogleTest builds
// a new fixture for each test, so resetting them in the constructor lets a test expect exact IDs
// whatever ran before it.
class ToolArchiveTest : public KernelTest
{
protected:
    ToolArchiveTest()
    {
        BuildingIDGenerator::Reset();
        UniqueIdentifyManager::Reset();
    }

    static std::string CacheText(std::string_view name)
    {
        return FileUtils::LoadFileText(SystemConfig::CacheFolder() + std::string(name));
    }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper but not
    // the calling test. Call it before the first Get of the store concerned, since that is when an
    // archive line is read.
    static void WriteCache(std::string_view name, std::string_view text)
    {
        ASSERT_TRUE(FileUtils::SaveText(SystemConfig::CacheFolder() + std::string(name), text));
    }

    /// Drops every store, as a restart of the app does, after saving them.
    static void Restart() { CoreDatabase::Exit(); }

    // Returns the IDs in the order ForEach visits them, so an ElementsAre check on the result also
    // pins the order of the records, not just which ones exist.
    template <class Database>
    static std::vector<std::uint32_t> Ids(const Database& database)
    {
        std::vector<std::uint32_t> ids;
        database.ForEach([&](std::uint32_t uniqueID, const auto&) { ids.push_back(uniqueID); });
        return ids;
    }
};

TEST_F(ToolArchiveTest, BuildingArchiveHoldsTheLineAndItsCountsSurviveARestart)
{
    auto& archive = CoreDatabase::Get<BuildingDatabase>();
    std::vector<std::pair<int, int>> counts;
    EventDispatcher::Initialize();
    EventDispatcher::AddEventListener(
        Events::FortressEvent::RefreshNumber,
        Action<int, int>([&](int buildingID, int count) { counts.emplace_back(buildingID, count); }));
    // Adding the building raises RefreshNumber with building 3 and count 1. The garrison update
    // that follows changes the saved line but raises no second event, which is why one pair is
    // expected below.
    ASSERT_TRUE(archive.AddBuilding(std::make_shared<BuildingDatabase::Building>(BuildingDatabase::Building{
        .uniqueID = 12, .buildingID = 3, .buildingLevel = 2, .buildingState = 1, .gridPos = {4, 7}})));
    archive.UpdateGarrisonSlotA(12, {.slotType = 1, .slotID = 5, .slotLevel = 1, .slotNumber = 10});
    // The fields run uniqueID 12, buildingID 3, level 2, state 1, a 0, the cell 4,7, then type,
    // ID, level and number for slot A (1, 5, 1, 10) and for slot B. An unset slot is written as
    // 0_-1_0_0.
    EXPECT_EQ(CacheText("BuildingArchive.txt"), "Building:12_3_2_1_0_4,7_1_5_1_10_0_-1_0_0");
    EXPECT_THAT(counts, ElementsAre(Pair(3, 1)));

    Restart();
    // With the counter reset, the 13 expected below can come only from loading: the highest stored
    // uniqueID is 12, and the next one handed out must not collide with it.
    BuildingIDGenerator::Reset();
    // The restart drops the store that `archive` refers to, so the store has to be fetched again
    // instead of going through the old reference.
    const auto& loaded = CoreDatabase::Get<BuildingDatabase>();
    EXPECT_EQ(loaded.GetBuildingNumber(3), 1);
    EXPECT_TRUE(loaded.ConditionLevel(3, 2));
    EXPECT_FALSE(loaded.ConditionLevel(3, 3));
    EXPECT_EQ(BuildingIDGenerator::GenerateID(), 13u);
    // The building rows' build conditions read this archive.
    ASSERT_NE(IBuildingArchive::Get(), nullptr);
    EXPECT_EQ(IBuildingArchive::Get()->GetBuildingNumber(3), 1);

    // The recorded level stays when the building goes.
    CoreDatabase::Get<BuildingDatabase>().RemoveBuilding(12);
    EXPECT_EQ(loaded.GetBuildingNumber(3), 0);
    EXPECT_TRUE(loaded.ConditionLevel(3, 2));
    // An empty archive still writes its tag, so the file holds the bare prefix and no records.
    EXPECT_EQ(CacheText("BuildingArchive.txt"), "Building:");
}

TEST_F(ToolArchiveTest, TheFirstGameStoresTheValidInitialBuildings)
{
    // Two of the four rows are invalid, one with uniqueID 0 and one with level 0. Rows 5 and 7
    // remain, which gives a count of 2 and a highest level of 2 for building 3.
    TestTables()
        .Table<BuildingSOConfig>(R"([{"id": 3}])", R"("initialBuildings": [
            {"uniqueID": 5, "buildingID": 3, "buildingLevel": 2, "gridPos": {"x": 1, "y": 2}},
            {"uniqueID": 0, "buildingID": 3, "buildingLevel": 1},
            {"uniqueID": 6, "buildingID": 3, "buildingLevel": 0},
            {"uniqueID": 7, "buildingID": 3, "buildingLevel": 1, "gridPos": {"x": 2, "y": 2}}])")
        .Install(m_Content.Path());
    DataSOManager::Get<BuildingSOConfig>();
    EventDispatcher::Initialize();
    // The stores are set up before FirstGame is triggered, because the archive is expected to hold
    // the initial buildings as soon as the trigger returns.
    CoreDatabase::Initialize();
    const auto& archive = CoreDatabase::Get<BuildingDatabase>();
    EventDispatcher::TriggerEvent(Events::SystemEvent::FirstGame);
    EXPECT_THAT(Ids(archive), ElementsAre(5, 7));
    EXPECT_EQ(archive.GetBuildingNumber(3), 2);
    EXPECT_TRUE(archive.ConditionLevel(3, 2));
    EXPECT_EQ(CacheText("BuildingArchive.txt"),
              "Building:5_3_2_1_0_1,2_0_-1_0_0_0_-1_0_0;7_3_1_1_0_2,2_0_-1_0_0_0_-1_0_0");
}

TEST_F(ToolArchiveTest, BadBuildingRecordsAreSkippedAloneAndARepeatIsNotCounted)
{
    // Of the seven records, 12 and 16 are good. The second 12 is a repeat, 13 has a level that is
    // no number, 14 a negative level, 15 a cell that is not finite, and 17 stops after 8 fields.
    WriteCache("BuildingArchive.txt", "Building:12_3_2_1_0_4,7_1_5_1_10_0_-1_0_0;"
                                      "12_3_5_1_0_5,7_0_-1_0_0_0_-1_0_0;"
                                      "13_3_x_1_0_4,8_0_-1_0_0_0_-1_0_0;"
                                      "14_3_-2_1_0_4,9_0_-1_0_0_0_-1_0_0;"
                                      "15_3_1_1_0_nan,9_0_-1_0_0_0_-1_0_0;"
                                      "16_3_1_1_0_4,9_0_-1_0_0_0_-1_0_0;"
                                      "17_3_1_1_0_4,9_0_-1");
    const auto& archive = CoreDatabase::Get<BuildingDatabase>();
    EXPECT_THAT(Ids(archive), ElementsAre(12, 16));
    EXPECT_EQ(archive.GetBuildingNumber(3), 2);
    // The repeated record 12 carries level 5. It must leave no trace in the recorded levels
    // either, so the highest level for building 3 stays below 5.
    EXPECT_FALSE(archive.ConditionLevel(3, 5));
    EXPECT_EQ(m_Console.Count("BuildingDatabase repeated add building: 12"), 1);
    EXPECT_EQ(m_Console.Count("BuildingDatabase skips a record that does not read: "), 3);
    EXPECT_EQ(m_Console.Count("The length of the building content parsing is too short: 8"), 1);
    // One repeat, three unreadable records and one short record make five, so this total shows
    // that nothing else was reported.
    EXPECT_EQ(m_Console.Errors().size(), 5u);

    // What was read is written back whole.
    Restart();
    EXPECT_EQ(CacheText("BuildingArchive.txt"),
              "Building:12_3_2_1_0_4,7_1_5_1_10_0_-1_0_0;16_3_1_1_0_4,9_0_-1_0_0_0_-1_0_0");
}

TEST_F(ToolArchiveTest, BlockSurvivesTheArchiveAsWrittenAndTheCacheRoundedAndRenumbered)
{
    auto& blocks = CoreDatabase::Get<ToolSceneDatabase>();
    // The larger ID goes in first. That shows that the store keeps insertion order rather than
    // sorting, and that adding 30 after 40 does not pull the current ID back down.
    for (const std::uint32_t uniqueID : {40u, 30u})
        ASSERT_TRUE(blocks.AddBlock(std::make_shared<ToolSceneDatabase::Block>(ToolSceneDatabase::Block{
            .uniqueID = uniqueID, .blockID = 2, .gridPos = {1, 2}, .positionY = 0.5f})));
    blocks.UpdateBlockOscillation(30, 2.0f, 1.5f, Vector3(0.333f, 0.0f, 1.0f));
    // Making the block static changes its type and height but leaves the oscillation values in
    // place. The checks after the restart rely on that: speed 2 and the direction are still there
    // on a Static block.
    blocks.UpdateBlockStatic(30, 0.25f);
    EXPECT_EQ(UniqueIdentifyManager::CurrentID(), 40u);

    Restart();
    auto& loaded = CoreDatabase::Get<ToolSceneDatabase>();
    std::shared_ptr<ToolSceneDatabase::Block> block;
    ASSERT_TRUE(loaded.TryGetBlock(30, block));
    EXPECT_EQ(block->blockType, SceneBlockType::Static);
    EXPECT_EQ(block->positionY, 0.25f);
    EXPECT_EQ(block->oscillatingSpeed, 2.0f);
    EXPECT_EQ(block->oscillatingDirection, Vector3(0.333f, 0.0f, 1.0f));

    loaded.SaveJson(7);
    loaded.SaveJson(0);
    loaded.LoadJson(0);
    EXPECT_EQ(m_Console.Count("Save json file map id is invalid: 0"), 1);
    EXPECT_EQ(m_Console.Count("Load json file map id is invalid: 0"), 1);
    // Map 8 was not saved. Loading it leaves the current blocks untouched and adds no error to the
    // two reported for map id 0.
    loaded.LoadJson(8);
    EXPECT_THAT(Ids(loaded), ElementsAre(40, 30));

    // Loading from the cache numbers the blocks from 1 in file order, so 40 becomes 1 and 30
    // becomes 2. The direction was written with two decimals, so 0.333 comes back as 0.33, whereas
    // the archive kept it exactly.
    loaded.LoadJson(7);
    EXPECT_THAT(Ids(loaded), ElementsAre(1, 2));
    ASSERT_TRUE(loaded.TryGetBlock(2, block));
    EXPECT_EQ(block->oscillatingDirection, Vector3(0.33f, 0.0f, 1.0f));
    EXPECT_EQ(block->gridPos, Vector2Int(1, 2));
    EXPECT_EQ(block->oscillatingRadius, 1.5f);
    EXPECT_TRUE(m_Console.Errors().size() == 2u) << m_Console.Errors().front();
}

TEST_F(ToolArchiveTest, ArchiveLinesSkipShortAndUnreadableRecordsAndKeepTheRest)
{
    // A full record has 12 fields here. Record 2 has 11, record 3 has a level that does not read,
    // and record 4 shows that a cell in parentheses is accepted in the archive line as well.
    WriteCache("ToolBuildingArchive.txt",
               "Building:1_3_2_4,7_1_5_1_10_0_-1_0_0;2_3_2_4,7_1_5_1_10_0_-1_0;3_3_q_4,7_1_5_1_10_0_-1_0_0;"
               "4_3_1_(5,6)_0_-1_0_0_0_-1_0_0");
    WriteCache("ToolMineArchive.txt", "Mines:\nMines:");
    const auto& buildings = CoreDatabase::Get<ToolBuildingDatabase>();
    EXPECT_THAT(Ids(buildings), ElementsAre(1, 4));
    EXPECT_EQ(m_Console.Count("The length of the tool building content parsing is too short: 11"), 1);
    EXPECT_EQ(m_Console.Count("ToolBuildingDatabase skips a record that does not read: 3_3_q"), 1);
    // Loading moves the current ID up to the highest uniqueID accepted, here 4.
    EXPECT_EQ(UniqueIdentifyManager::CurrentID(), 4u);
    EXPECT_EQ(CoreDatabase::Get<ToolMineDatabase>().Count(), 0u);

    auto& mines = CoreDatabase::Get<ToolMineDatabase>();
    mines.AddMine(
        std::make_shared<ToolMineDatabase::Mine>(ToolMineDatabase::Mine{.uniqueID = 9, .mineID = 0}));
    // An ID of 0 is refused as an invalid parameter, while a valid ID that is not stored, such as
    // 5, is reported as nonexistent. The two cases have separate messages.
    mines.UpdateMineY(5, 1.0f);
    mines.UpdateMinePos(0, {1, 1});
    EXPECT_EQ(m_Console.Count("ToolMineDatabase add mine parameter is invalid!"), 1);
    EXPECT_EQ(m_Console.Count("ToolMineDatabase update a nonexistent mine: 5"), 1);
    EXPECT_EQ(m_Console.Count("ToolMineDatabase update mine pos parameter is invalid: 0"), 1);
    mines.SetData({});
    EXPECT_EQ(m_Console.Count("ToolMineDatabase SetData() is not supported"), 1);
}

TEST(ArchiveItemsTest, ACellIsTwoFiniteNumbersWithOrWithoutParentheses)
{
    // The pair 1.5, 2.5 reads as 2, 2, which pins rounding of halves to the even neighbour:
    // truncating would give 1, 2 and rounding halves up would give 2, 3. Where `reads` is false
    // the cell is not used.
    const struct
    {
        std::string_view text;
        bool reads;
        Vector2Int cell;
    } cases[] = {
        {"4,7", true, {4, 7}},
        {" ( 4 , -7 ) ", true, {4, -7}},
        {"(1.5, 2.5)", true, {2, 2}},
        {"4,7,", false, {}},
        {"4,,7", false, {}},
        {",7", false, {}},
        {"4", false, {}},
        {"", false, {}},
        {"(4, 7", false, {}},
        {"inf,7", false, {}},
        {"4,x", false, {}},
    };
    for (const auto& [text, reads, cell] : cases)
    {
        // The start value -99 appears in no case, so a failed read that wrote to its output, even
        // partly, would show up in the second check.
        Vector2Int read(-99);
        EXPECT_EQ(ArchiveItems::ReadCell(text, read), reads) << text;
        EXPECT_EQ(read, reads ? cell : Vector2Int(-99)) << text;
    }
}

TEST_F(ToolArchiveTest, BuildingCacheIsAnArrayOfCellsAndABadCellIsSkipped)
{
    auto& buildings = CoreDatabase::Get<ToolBuildingDatabase>();
    buildings.AddBuilding(std::make_shared<ToolBuildingDatabase::Building>(ToolBuildingDatabase::Building{
        .uniqueID = 57, .buildingID = 12, .buildingLevel = 3, .gridPos = {4, 7}}));
    buildings.SaveJson(9);
    const Json cells = ParseJson(FileUtils::LoadFileText(JsonUtils::CacheFolder() + "BM9.json"));
    ASSERT_TRUE(cells.is_array());
    ASSERT_EQ(cells.size(), 1u);
    // The building was added with uniqueID 57, but the cache stores its place in the array, 1, as
    // a number in id and as text in key and title.
    EXPECT_EQ(cells[0]["id"], 1);
    EXPECT_EQ(cells[0]["key"], "1");
    EXPECT_EQ(cells[0]["title"], "1");
    EXPECT_EQ(cells[0]["gridPos"], "(4, 7)");
    EXPECT_EQ(cells[0]["buildingLevel"], 3);
    EXPECT_FALSE(cells[0].contains("uniqueID"));

    // The raw strings need the json delimiter because the cells contain a parenthesis followed by
    // a quote, which would end a plain raw string early.
    WriteCache("Json/BM10.json", R"json([{"buildingID": "abc", "gridPos": "(1, 1)"},
                                     {"buildingID": 5, "buildingLevel": 2, "gridPos": "(2, 3)"},
                                     {"buildingID": 5, "buildingLevel": -4, "gridPos": "(2, 3)"},
                                     {"buildingID": 5, "gridPos": "(x, 3)"}])json");
    WriteCache("Json/BM11.json", R"json([{"buildingID": 5, "gridPos": "(2, 3)"})json");
    // BM11 lacks its closing bracket, so the file as a whole does not parse and the building
    // already in the store stays. A bad cell inside a valid array, as in BM10, costs just that
    // cell.
    buildings.LoadJson(11);
    EXPECT_THAT(Ids(buildings), ElementsAre(57));
    buildings.LoadJson(10);
    // The good cell is second in the array and gets ID 2, so skipped cells still use up their
    // number.
    EXPECT_THAT(Ids(buildings), ElementsAre(2));
    EXPECT_EQ(m_Console.Count("ToolBuildingDatabase skips a cache cell that does not read: "), 3);
    std::shared_ptr<ToolBuildingDatabase::Building> building;
    ASSERT_TRUE(buildings.TryGetBuilding(2, building));
    EXPECT_EQ(building->gridPos, Vector2Int(2, 3));
    EXPECT_EQ(building->buildingLevel, 2);
}

TEST_F(ToolArchiveTest, GarrisonSlotsGoThroughTheArchiveAndTheCacheSlotForSlot)
{
    auto& buildings = CoreDatabase::Get<ToolBuildingDatabase>();
    buildings.AddBuilding(std::make_shared<ToolBuildingDatabase::Building>(ToolBuildingDatabase::Building{
        .uniqueID = 57, .buildingID = 12, .buildingLevel = 3, .gridPos = {4, 7}}));
    // The eight slot values are all different, so any swap between slots or fields would change a
    // result. They are chosen to count from 1 to 8 in the order in which the JSON fields are
    // checked below.
    buildings.UpdateGarrisonSlotA(57, {.slotType = 1, .slotID = 3, .slotLevel = 5, .slotNumber = 7});
    buildings.UpdateGarrisonSlotB(57, {.slotType = 2, .slotID = 4, .slotLevel = 6, .slotNumber = 8});
    EXPECT_EQ(CacheText("ToolBuildingArchive.txt"), "Building:57_12_3_4,7_1_3_5_7_2_4_6_8");

    buildings.SaveJson(9);
    const Json cells = ParseJson(FileUtils::LoadFileText(JsonUtils::CacheFolder() + "BM9.json"));
    ASSERT_EQ(cells.size(), 1u);
    int expected = 0;
    for (const char* const field : {"slotAType", "slotBType", "slotAID", "slotBID", "slotALevel",
                                    "slotBLevel", "slotANumber", "slotBNumber"})
        EXPECT_EQ(cells[0].at(field), ++expected) << field;
    buildings.LoadJson(9);
    std::shared_ptr<ToolBuildingDatabase::Building> building;
    ASSERT_TRUE(buildings.TryGetBuilding(1, building));
    EXPECT_THAT(SlotsOf(*building), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

/// The three stores of one generation of a map: 1 to 3 records each, all of the kind `generation` + 1.
struct MapGeneration
{
    // Fill numbers its records and kinds from 1, since an ID of 0 is refused by the stores.
    // Neighbouring generations differ in both kind and record count: generation 3 has one record
    // of kind 4 per store, generation 4 has two of kind 5.
    ToolBuildingDatabase buildings;
    ToolSceneDatabase blocks;
    ToolMineDatabase mines;

    void Fill(int generation)
    {
        // The same object is refilled for each generation, so records left from the one before
        // have to go first.
        buildings.Clear();
        blocks.Clear();
        mines.Clear();
        const int kind = generation + 1;
        for (std::uint32_t uniqueID = 1; uniqueID <= static_cast<std::uint32_t>(generation % 3 + 1);
             ++uniqueID)
        {
            buildings.AddBuilding(std::make_shared<ToolBuildingDatabase::Building>(
                ToolBuildingDatabase::Building{.uniqueID = uniqueID, .buildingID = kind}));
            blocks.AddBlock(std::make_shared<ToolSceneDatabase::Block>(
                ToolSceneDatabase::Block{.uniqueID = uniqueID, .blockID = kind}));
            mines.AddMine(std::make_shared<ToolMineDatabase::Mine>(
                ToolMineDatabase::Mine{.uniqueID = uniqueID, .mineID = kind}));
        }
    }

    /// The generation that all three stores hold, or -1 when they disagree or one is not whole.
    int Whole() const
    {
        // For generation 4 this collects six fives: count is 2, which equals 4 % 3 + 1, and the
        // total is 3 * 2. Mines left at generation 3 would add one 4 instead, making five entries
        // and the result -1. Three empty stores also give -1.
        std::vector<int> kinds;
        buildings.ForEach([&](std::uint32_t, const auto& record) { kinds.push_back(record->buildingID); });
        const std::size_t count = kinds.size();
        blocks.ForEach([&](std::uint32_t, const auto& record) { kinds.push_back(record->blockID); });
        mines.ForEach([&](std::uint32_t, const auto& record) { kinds.push_back(record->mineID); });
        const int generation = kinds.empty() ? -1 : kinds.front() - 1;
        const bool whole = count == static_cast<std::size_t>(generation % 3 + 1) &&
                           kinds.size() == 3 * count &&
                           std::ranges::all_of(kinds, [&](int kind) { return kind == generation + 1; });
        return whole ? generation : -1;
    }
};

TEST_F(ToolArchiveTest, MapSavedInAChildThatIsKilledAtRandomMomentsLoadsWholeOldOrWholeNew)
{
    constexpr int map = 7;
    constexpr int kills = 40;
    {
        // Generation 0 is saved before any child starts, so there is a complete old map to fall
        // back on.
        MapGeneration first;
        first.Fill(0);
        ASSERT_TRUE(SaveToolMap(map, first.buildings, first.blocks, first.mines));
    }
    // The fixed seed repeats the same pauses, from 0 to 15 milliseconds, but where a kill lands
    // within a save still depends on scheduling.
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> pause(0, 15'000);
    int next = 1;
    int mixed = 0;
    int interrupted = 0;
    // The loop variable hides the system function of the same name, which is why the call below is
    // written with a leading `::`.
    for (int kill = 0; kill < kills; ++kill)
    {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Saves one generation after another and reports each once it is saved, until it is killed.
            close(report[0]);
            MapGeneration saving;
            for (int generation = next;; ++generation)
            {
                saving.Fill(generation);
                // The child leaves through _exit so that it does not run the test program's own
                // cleanup. Ending this way is not a signal, so the WIFSIGNALED check in the parent
                // catches a failed save.
                if (!SaveToolMap(map, saving.buildings, saving.blocks, saving.mines) ||
                    write(report[1], &generation, sizeof generation) != sizeof generation)
                    _exit(1);
            }
        }
        // The parent must give up its write end. Otherwise the draining loop below would wait
        // forever, as a pipe reports its end only when no writer is left.
        close(report[1]);
        int saved = next - 1;
        // The first report shows that the child is saving; the kill falls in one of the saves after it.
        ASSERT_EQ(read(report[0], &saved, sizeof saved), static_cast<ssize_t>(sizeof saved));
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting here makes sure the child has stopped writing before the folder is examined.
        // Reports still in the pipe stay readable after its death, and the last one becomes
        // `saved`.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended of itself";
        for (int reported = 0; read(report[0], &reported, sizeof reported) == sizeof reported;)
            saved = reported;
        close(report[0]);

        // This has to look before the loads, because loading settles an interrupted save and
        // removes its leftover files. Each round with leftovers adds one.
        interrupted += std::ranges::any_of(
            std::filesystem::directory_iterator(JsonUtils::CacheFolder()), [](const auto& entry) {
                const std::string name = entry.path().filename().string();
                return name.find(".pending") != std::string::npos || name.ends_with(".commit");
            });
        // Fresh stores are used in each round, since a load that fails keeps the old contents and
        // could pass off the previous round's map as the current one.
        MapGeneration loaded;
        loaded.buildings.LoadJson(map);
        loaded.blocks.LoadJson(map);
        loaded.mines.LoadJson(map);
        // If 8 was the last report, 8 and 9 are both right: the kill may come after save 9 took
        // effect but before it was reported. A result of -1 matches neither and counts as mixed.
        const int generation = loaded.Whole();
        // The save that was under way when the kill came is there whole, or else the one reported before it.
        if (generation != saved && generation != saved + 1)
        {
            ++mixed;
            // Skips past saved + 1, which may have been partly written, so that the next child
            // starts with a generation not used before.
            next = saved + 2;
        }
        else
            next = generation + 1;
    }
    EXPECT_EQ(mixed, 0) << "of " << kills << " kills";
    // Without at least one kill during a save, the zero above would prove nothing about
    // interrupted saves.
    EXPECT_GT(interrupted, 0) << "no kill came during a save";
    // What the last load settled leaves nothing behind.
    EXPECT_FALSE(FileUtils::FileExists(JsonUtils::CacheFolder() + "Map7.commit"));
    EXPECT_FALSE(FileUtils::FileExists(JsonUtils::CacheFolder() + "BM7.pending.json"));
}

} // namespace

} // namespace Orvane::Tests
