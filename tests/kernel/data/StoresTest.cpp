/*
 * Covers the places where game data is kept: databases saved as text in the cache folder, XML row
 * tables, storers living on scene objects, and resource entries. Database tests change a store,
 * drop it with Exit and get it again, so that the second read comes from the file. XML tables are
 * loaded on first use, one a frame, or in the background, and the results of the last are handed
 * over during ticks. Storer tests check that values vanish with their scene object.
 */
#include "engine/scene/SceneObject.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/CoreRes.h"
#include "kernel/data/GameData.h"
#include "kernel/data/SceneDefaultNodes.h"
#include "kernel/data/ShaderDataManager.h"
#include "kernel/data/Storers.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Data
{

/// Tables of this library that the controller finds by itself.
struct QuestRow : GameData<QuestRow>
{
    static constexpr std::string_view filename = "Quest";

    int reward = 0;

    ORVANE_TYPE(QuestRow, GameData, reward)
};

// Nothing names this type to the controller: it is found along with QuestRow, and the pair makes
// the count of 2 that the loading test expects. A further table found the same way would raise
// that count.
struct MedalRow : GameData<MedalRow>
{
    static constexpr std::string_view filename = "Medal";

    std::string title;

    ORVANE_TYPE(MedalRow, GameData, title)
};

} // namespace Orvane::Data

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

struct HeroRow : GameData<HeroRow>
{
    static constexpr std::string_view filename = "Hero";

    int hp = 0;

    ORVANE_TYPE(HeroRow, GameData, hp)
};

// Starts with the single score 7, so a test can tell untouched defaults from data read out of the
// file.
struct ScoreDatabase : LocalDatabase<ScoreDatabase, std::vector<int>>
{
    std::string DataFilename() const override { return "Scores.txt"; }
    std::vector<int>& GetData() override { return scores; }
    void SetData(std::vector<int> data) override { scores = std::move(data); }

    std::vector<int> scores{7};
};

/// Each test has a home of its own, and the stores of the process are dropped at its end.
class StoresTest : public KernelTest
{
protected:
    static std::string Saved(const char* name)
    {
        // A store that has not been saved yet reads as empty text, which the tests use to show
        // that nothing was written.
        return FileUtils::LoadFileText(SystemConfig::CacheFolder() + name);
    }
    static void Plant(const char* name, const char* text)
    {
        FileUtils::SaveText(SystemConfig::CacheFolder() + name, text);
    }
};

TEST_F(StoresTest, ToolSettingsAreSavedAtOnceAndReadBackOnce)
{
    auto& tool = CoreDatabase::Get<ToolDatabase>();
    tool.SetMode(ToolMode::Mine);
    tool.SetMapID(2002);
    tool.AddCatalog("a");
    // No save is asked for: each setter has already written the file. GridID was never set and
    // shows its default.
    EXPECT_EQ(Saved("ToolArchive.txt"), "Mode:2\nGridID:1\nMapID:2002\nResURL:\nResCat:a");

    CoreDatabase::Exit();
    EXPECT_TRUE(CoreDatabase::Load<ToolDatabase>());
    // A single "a" also shows that the file is not applied twice, as a second pass would append
    // the catalog again.
    EXPECT_THAT(CoreDatabase::GetData<ToolDatabase>().catalogs, ElementsAre("a"));

    // Loading over a live store changes only what the text gives. The MapID does not fit an int,
    // so 2002 stays; Mode and GridID are absent and stay too. The address keeps its own colons,
    // since only the first one ends the name, and loses the spaces and the carriage return. The
    // blank ResCat empties the catalogs, and then its line is not written at all.
    Plant("ToolArchive.txt", "MapID:99999999999\n  ResURL: http://h:1/\r\nResCat: ");
    CoreDatabase::Load<ToolDatabase>();
    EXPECT_EQ(CoreDatabase::Get<ToolDatabase>().PackData(),
              "Mode:2\nGridID:1\nMapID:2002\nResURL:http://h:1/");
}

TEST_F(StoresTest, SceneNodesReachTheFileAtTheFirstGame)
{
    EventDispatcher::Initialize();
    CoreDatabase::Initialize();
    auto& nodes = CoreDatabase::Get<SceneNodeDatabase>();
    // The removal comes first on purpose: node 9 is remembered as removed, so adding it below has
    // no effect.
    nodes.RemoveCacheNode(1001, {9, 0});
    // Only the first two are kept: the second 5 is a duplicate, 0 is no valid node, and 9 was
    // removed.
    for (const PlacedNode node : {PlacedNode{5, 2}, {7, 3}, {5, 9}, {0, 1}, {9, 1}})
        nodes.AddCacheNode(1001, node);
    // Brings the nodes into the store but not into the file; the file is written when the event
    // below is triggered.
    nodes.SynchronousCache();
    EXPECT_EQ(Saved("SceneNodeArchive.txt"), "");

    EventDispatcher::TriggerEvent("SystemEvent.FirstGame");
    EXPECT_EQ(Saved("SceneNodeArchive.txt"), "1001:5,2;7,3;\n");
    CoreDatabase::Exit();
    EXPECT_EQ(CoreDatabase::Get<SceneNodeDatabase>().PackData(), "1001:5,2;7,3;\n");
}

TEST_F(StoresTest, LastRemovedNodeStaysAway)
{
    TestTables().Table<ScenesSOConfig>(R"([{"id": 3, "nodes": {"0": 1, "5": 2}}])").Install(m_Content.Path());
    SceneDefaultNodes::Initialize();
    PumpUntil(&SceneDefaultNodes::Initialized);
    // Node 0 of the table row is left out, as it is when added by hand.
    EXPECT_EQ(CoreDatabase::Get<SceneNodeDatabase>().PackData(), "3:5,2;\n");

    // The node is matched by its first number alone: {5, 9} removes the stored 5,2. The removal
    // has to be saved as well, or the Exit below would bring the node back from the file.
    CoreDatabase::Get<SceneNodeDatabase>().RemoveNode(3, {5, 9});
    CoreDatabase::Exit();
    EXPECT_EQ(CoreDatabase::Get<SceneNodeDatabase>().PackData(), "");
}

TEST_F(StoresTest, DamagedFilesCostOnlyWhatIsDamaged)
{
    // Damage is skipped at the smallest part that holds it: scene `x` is no number, scene 0 is not
    // valid, and scene 3 has no complete node. Scene 12 loses only its blank entry and `y,1`, and
    // spaces around numbers do no harm.
    Plant("SceneNodeArchive.txt", "x:1,1;\n0:5,2;\n3:5;\n12 : 5 , 2 ; ; y,1; 7,3;");
    EXPECT_EQ(CoreDatabase::Get<SceneNodeDatabase>().PackData(), "12:5,2;7,3;\n");

    Plant("Scores.txt", "[1,");
    // The text cannot be parsed, so the default 7 stays and one error is logged.
    EXPECT_THAT(CoreDatabase::GetData<ScoreDatabase>(), ElementsAre(7));
    EXPECT_EQ(m_Console.Count("JsonUtils deserialize exception: "), 1);
    CoreDatabase::Register(std::make_shared<ScoreDatabase>());
    EXPECT_EQ(m_Console.Count("Duplicate registration database: "), 1);
    CoreDatabase::SetData<ScoreDatabase>(std::vector{1, 2});
    CoreDatabase::Unregister<ScoreDatabase>();
    // The store was unregistered, so a new one is made here. It would start with 7; 1 and 2 show
    // that the data had reached the file.
    EXPECT_THAT(CoreDatabase::GetData<ScoreDatabase>(), ElementsAre(1, 2));
}

TEST_F(StoresTest, XmlTableLoadsOnFirstUseOrOneAFrame)
{
    TestContent()
        .Add("Hero.xml", "<root><r><id>3</id><hp>10</hp></r><r><id>1</id><hp>20</hp></r>"
                         "<r><id>3</id><hp>30</hp></r></root>")
        .Install(m_Content.Path());
    std::vector<std::pair<int, int>> seen;
    for (const auto& entry : *HeroRow::DataMap())
        seen.emplace_back(entry.second.id, entry.second.hp);
    // Rows keep the order of the file, and the first of two equal ids wins: 3 stays at 10, and the
    // later 30 is the one error.
    EXPECT_THAT(seen, ElementsAre(std::pair(3, 10), std::pair(1, 20)));
    // Keeps the old map alive, so the map loaded below cannot be given the same address and the
    // comparison at the end means something.
    const auto first = HeroRow::DataMap();
    EXPECT_EQ(m_Console.Errors().size(), 1u);

    seen.clear();
    DataController::LoadDataAsync(
        SceneObject::Create("Host")->AddComponent<BooleanDataStorer>(), GameDataController::Instance(),
        {&TypeOf<HeroRow>(), &TypeOf<int>()}, [&](int done, int count) { seen.emplace_back(done, count); },
        [&] { seen.emplace_back(0, 0); });
    // The first table is loaded inside the call itself; the others wait for frames.
    EXPECT_EQ(seen.size(), 1u);
    StepFrames(3);
    EXPECT_THAT(seen, ElementsAre(std::pair(1, 2), std::pair(2, 2), std::pair(0, 0)));
    EXPECT_NE(HeroRow::DataMap(), first);
}

TEST_F(StoresTest, TheOtherTablesLoadOneAFrameOrInTheBackground)
{
    TestContent()
        .Add("Quest.xml", "<root><r><id>4</id><reward>40</reward></r></root>")
        .Add("Medal.xml", "<root><r><ID>2</ID><title>gold</title></r></root>")
        .Install(m_Content.Path());
    const auto rows = [] {
        std::vector<std::string> found;
        for (const auto& [id, row] : *QuestRow::DataMap())
            found.push_back(std::to_string(id) + ":" + std::to_string(row.reward));
        for (const auto& [id, row] : *MedalRow::DataMap())
            found.push_back(std::to_string(id) + ":" + row.title);
        return found;
    };

    std::vector<std::pair<int, int>> steps;
    GameDataController::LoadSecond<QuestRow>(
        SceneObject::Create("Host")->AddComponent<BooleanDataStorer>(),
        [&](int done, int count) { steps.emplace_back(done, count); }, [&] { steps.emplace_back(0, 0); });
    StepFrames(3);
    EXPECT_THAT(steps, ElementsAre(std::pair(1, 2), std::pair(2, 2), std::pair(0, 0)));
    EXPECT_THAT(rows(), ElementsAre("4:40", "2:gold"));

    // The background pass reads the texts at once: changing them afterwards changes nothing.
    QuestRow::SetDataMap(std::make_shared<QuestRow::Map>());
    // With empty maps in place, the rows found afterwards can only come from the background pass.
    MedalRow::SetDataMap(std::make_shared<MedalRow::Map>());
    int finished = 0;
    GameDataController::InitThread<QuestRow>([&] { ++finished; });
    TestContent()
        .Add("Quest.xml", "<root><r><id>5</id><reward>1</reward></r></root>")
        .Install(m_Content.Path());
    // The loaded maps are not put in place before this thread ticks, so the map is still the empty
    // one.
    EXPECT_TRUE(QuestRow::DataMap()->empty());
    ASSERT_TRUE(StepUntil([&] {
        TimerManager::Tick();
        return finished == 1;
    }));
    EXPECT_THAT(rows(), ElementsAre("4:40", "2:gold"));
    EXPECT_TRUE(m_Console.Errors().empty());

    // Nothing to load in the controller's own library.
    GameDataController::LoadSecond(
        {}, [&](int, int) { ++finished; }, [&] { ++finished; });
    GameDataController::InitThread([&] { finished += 10; });
    ASSERT_TRUE(StepUntil([&] {
        TimerManager::Tick();
        return finished == 11;
    }));
    // The maps belong to the row types and not to this test, so they are emptied here rather than
    // left for a later one.
    QuestRow::ClearData();
    MedalRow::ClearData();
}

TEST_F(StoresTest, SceneValuesKeepTheFirstOfEachKeyWhileTheyLive)
{
    // Each component gets one bad entry or more: a second `a` without a value, an entry without a
    // name, a material without an id, and a repeated `dataID`. The first `a` is true and the
    // second would be false, so the lookup shows which was kept.
    const Ref<SceneObject> object = Instantiate(Template(R"({"components": [
        {"$type": "BooleanDataStorer", "datas": [{"name": "a", "data": true}, {"name": "a"}, {}]},
        {"$type": "MaterialConfigStorer", "datas": [{}]},
        {"$type": "ShaderDataManager", "fresnelDuration": 2, "fresnelDatas": [{"dataID": 3}, {"dataID": 3}]}]})"));
    bool value = false;
    EXPECT_TRUE(BooleanDataStorer::Instance()->TryGet("a", value) && value);
    EXPECT_TRUE(ShaderDataManager::GetFresnelData(3));
    EXPECT_EQ(ShaderDataManager::GetFresnelDuration(), 2.0f);
    for (const char* line : {"DataStorer duplicate init data: a", "DataStorer init data name is null!",
                             "ConfigStorer init data id is invalid: -1",
                             "Initialize fresnel data is complete: count=1 expect=2"})
        EXPECT_EQ(m_Console.Count(line), 1) << line;

    DestroyNow(object);
    EXPECT_FALSE(BooleanDataStorer::Instance());
    EXPECT_FALSE(ShaderDataManager::GetFresnelData(3));
    // Without a manager the duration falls back to 1, although the destroyed one had 2.
    EXPECT_EQ(ShaderDataManager::GetFresnelDuration(), 1.0f);
}

TEST_F(StoresTest, LookupsThroughTheInstanceOfADestroyedStorerFindNothing)
{
    const Ref<SceneObject> host = SceneObject::Create("Host");
    host->AddComponent<BooleanDataStorer>()->Add("a", true);
    host->AddComponent<RangeDataStorer>()->Add("r", {1.0f, 2.0f});
    host->AddComponent<CurveConfigStorer>()->Add(1, Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    host->AddComponent<MaterialConfigStorer>()->Add(2, {});
    Vector2 range;
    ASSERT_TRUE(RangeDataStorer::Instance()->TryGet("r", range));
    EXPECT_EQ(range, Vector2(1.0f, 2.0f));

    DestroyNow(host);
    // Once in the frame of the destruction and once after it, when the objects themselves are gone.
    for (int frame = 0; frame < 2; ++frame)
    {
        // The outputs start with values a failed lookup must clear. Left at their defaults, they
        // could not show whether the lookup reset them.
        bool flag = true;
        range = Vector2(1.0f);
        Curve curve = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        Ref<Material> material;
        EXPECT_FALSE(BooleanDataStorer::Instance());
        EXPECT_FALSE(BooleanDataStorer::Instance()->TryGet("a", flag));
        EXPECT_FALSE(flag);
        EXPECT_FALSE(RangeDataStorer::Instance()->TryGet("r", range));
        EXPECT_EQ(range, Vector2(0.0f));
        EXPECT_FALSE(CurveConfigStorer::Instance()->TryGet(1, curve));
        EXPECT_EQ(curve, Curve{});
        EXPECT_FALSE(MaterialConfigStorer::Instance()->TryGet(2, material));
        StepFrames(1);
    }

    // A storer created later takes over as the instance, so the destroyed one must not keep the
    // place.
    SceneObject::Create("Next")->AddComponent<BooleanDataStorer>()->Add("b", true);
    bool flag = false;
    EXPECT_TRUE(BooleanDataStorer::Instance()->TryGet("b", flag) && flag);
}

TEST_F(StoresTest, ResourceEntryChangesOnlyForAWholeText)
{
    CoreRes::Element entry;
    // All texts go into the same entry. The first fills it, with the blank part skipped, the space
    // trimmed and the surplus `x` ignored. The other three are too short or have a part that is no
    // number; each logs an error and leaves 1,200,999 as it was, even where 2 and 3 could be read.
    for (const char* text : {"1,,200, 999,x", "", "2,3", "2,3,x"})
    {
        entry.Parse(text);
        EXPECT_EQ(entry.ToString(), "1,200,999") << text;
    }
    EXPECT_EQ(m_Console.Errors().size(), 3u);
}

} // namespace

} // namespace Orvane::Tests
