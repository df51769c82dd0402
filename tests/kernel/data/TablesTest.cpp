/*
 * Tests the configuration tables from loading to look-up. Content is served from JSON rows; the
 * manager then loads a table by blocking, with a callback, or by perching it, and keeps it cached
 * until Exit. Loading with callbacks needs frames to be pumped, so tests wait for a call or a
 * console line. Other tests build rows straight from JSON or from texts and check defaults,
 * conversions and look-ups. Utilities for languages, scenes and scene nodes are checked on top of
 * served tables.
 */
#include "engine/base/Json.h"
#include "kernel/core/runtime/TypeUtils.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/data/DropItem.h"
#include "kernel/data/MapConfigBases.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/LanguageSOConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/data/tables/SceneNodesSOConfig.h"
#include "kernel/data/tables/SceneStatesSOConfig.h"
#include "kernel/data/tables/SceneUISOConfig.h"
#include "kernel/data/tables/ScenesSOConfig.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <nlohmann/json.hpp>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;

// A derived row that can sit in a list of GridSOData, chosen by `$type`, so that look-ups can ask
// for the derived type.
struct HexGridSOData : GridSOData
{
    int rings = 0;

    ORVANE_TYPE(HexGridSOData, GridSOData, rings)
};

struct ArenaSOConfig : BattleMapConfigBase<GridSOData>
{
    ORVANE_TYPE(ArenaSOConfig, BattleMapConfigBase)
};

class TablesTest : public KernelTest
{
protected:
    template <class T>
    void Serve(std::string_view rows)
    {
        // Serving again replaces what was served before, but a table already cached stays in use
        // until Exit.
        TestTables().Table<T>(rows).Install(m_Content.Path());
    }

    void AskForGrids(int caller)
    {
        DataSOManager::AsyncGet<GridSOConfig>([this, caller](const GridSOConfig& table) {
            // The address is kept and not a copy, so tests can check that callers got the very
            // same table. The line logged next places the call among the manager's own lines.
            m_Calls.emplace_back(caller, &table);
            LogManager::Info("called");
        });
    }

    void AwaitLine(std::string_view text, int count = 1)
    {
        // For loads that call nobody back: the console line is then the only sign that they have
        // ended.
        PumpUntil([&] { return m_Console.Count(text) >= count; });
    }

    std::vector<std::pair<int, const GridSOConfig*>> m_Calls;
};

TEST_F(TablesTest, CallersShareThePerchedLoadInOrder)
{
    Serve<GridSOConfig>(R"([{"id": 1, "width": 40}])");
    EXPECT_EQ(DataSOManager::Cached<GridSOConfig>(), nullptr) << "it starts no load";
    EXPECT_EQ(m_Console.Count("DataSOManager"), 0);
    DataSOManager::Perch<GridSOConfig>();
    AskForGrids(1);
    AskForGrids(2);
    // A second perch during the load joins it, which is why only one "perch finish" is counted
    // below.
    DataSOManager::Perch<GridSOConfig>();
    AwaitLine("perch finish");

    const auto* grids = DataSOManager::Cached<GridSOConfig>();
    ASSERT_TRUE(grids);
    EXPECT_EQ(DataSOManager::Get<GridSOConfig>(), grids);
    EXPECT_THAT(m_Calls, ElementsAre(std::pair(1, grids), std::pair(2, grids)));
    EXPECT_EQ(m_Console.Count("DataSOManager add await: GridSOConfig"), 2);
    EXPECT_EQ(m_Console.Count("perch finish"), 1);
    // Being the last line, it comes after both "called" lines: the waiting callers are served
    // before the perch is reported finished.
    EXPECT_THAT(m_Console.Lines().back(), HasSubstr("DataSOManager perch finish: GridSOConfig"));
    EXPECT_EQ(grids->Get(1)->width, 40);
    // The row gives only its id and width; the rest are defaults.
    EXPECT_EQ(grids->Get(1)->height, 10);
    EXPECT_EQ(grids->Get(1)->cellSize, 10.0f);
    EXPECT_EQ(grids->outlineMatID, 1002);

    AskForGrids(3);
    // No frame is pumped: with the table cached, the callback runs inside the call.
    EXPECT_EQ(m_Calls.size(), 3u);
}

TEST_F(TablesTest, GetDuringALoadGivesEverybodyTheSameTable)
{
    Serve<GridSOConfig>("[]");
    // The exception of this first caller must not keep the next one from being called.
    DataSOManager::AsyncGet<GridSOConfig>([](const GridSOConfig&) { throw std::runtime_error("first"); });
    AskForGrids(1);
    // Blocks while the load is under way. It has to join that load, as a second one would give
    // caller 1 a different table.
    const auto* grids = DataSOManager::Get<GridSOConfig>();
    PumpUntil([&] { return !m_Calls.empty(); });
    EXPECT_THAT(m_Calls, ElementsAre(std::pair(1, grids)));
}

TEST_F(TablesTest, AfterAnExitTheTableIsLoadedAnewEvenWhileAnOlderLoadIsUnderWay)
{
    Serve<GridSOConfig>(R"([{"id": 1, "width": 40}])");
    AskForGrids(1);
    // Drops the waiting caller along with the table, though the load itself may still be running.
    // Its late result must not be taken for the new table, which the width of 50 shows.
    DataSOManager::Exit();
    Serve<GridSOConfig>(R"([{"id": 1, "width": 50}])");
    AskForGrids(2);
    PumpUntil([&] { return !m_Calls.empty(); });
    ASSERT_THAT(m_Calls, ElementsAre(testing::Pair(2, testing::_))) << "the first caller was dropped";
    EXPECT_EQ(m_Calls[0].second->Get(1)->width, 50) << "the table of the content served now";

    // The blocking load shares the operation of the dropped one, which ends inside it.
    DataSOManager::Exit();
    AskForGrids(3);
    DataSOManager::Exit();
    ASSERT_TRUE(DataSOManager::Get<GridSOConfig>());
    EXPECT_EQ(m_Calls.size(), 1u) << "the third caller was dropped";
}

TEST_F(TablesTest, EveryLookUpSeesTheTableThatIsCachedNow)
{
    // Each class's place is found once and held: it must still tell when the table goes and another comes.
    Serve<GridSOConfig>(R"([{"id": 1, "width": 40}])");
    const auto* first = DataSOManager::Get<GridSOConfig>();
    ASSERT_TRUE(first);
    EXPECT_EQ(DataSOManager::Cached<GridSOConfig>(), first);
    EXPECT_EQ(DataSOManager::Cached<ScenesSOConfig>(), nullptr) << "another class has a place of its own";

    DataSOManager::Exit();
    EXPECT_EQ(DataSOManager::Cached<GridSOConfig>(), nullptr);
    Serve<GridSOConfig>(R"([{"id": 1, "width": 50}])");
    const auto* second = DataSOManager::Get<GridSOConfig>();
    ASSERT_TRUE(second);
    // The width tells the two tables apart. Comparing with `first` could not, since a new table
    // may be given the address of the old one.
    EXPECT_EQ(second->Get(1)->width, 50);
    EXPECT_EQ(DataSOManager::Cached<GridSOConfig>(), second);
}

TEST_F(TablesTest, BadTableCallsNobodyAndIsTriedAgain)
{
    TestTables()
        .Table<GridSOConfig>(R"([{"id": 1, "width": "wide"}])")
        .Add("SO/ScenesSOConfig.asset", R"({"$type": "GridSOConfig"})")
        .Install(m_Content.Path());
    AskForGrids(1);
    AskForGrids(2);
    AwaitLine("DataSOManager data not found when handle await: GridSOConfig");
    // The failure was not remembered: this request starts a new load, so the "cannot load" line
    // comes a second time.
    AskForGrids(3);
    AwaitLine("DataSOManager cannot load the data: Orvane.Data.GridSOConfig", 2);
    EXPECT_TRUE(m_Calls.empty());

    EXPECT_FALSE(DataSOManager::Get<GridSOConfig>());
    EXPECT_FALSE(DataSOManager::Get<ScenesSOConfig>());
    EXPECT_FALSE(DataSOManager::Get<GlobalSOConfig>());
    // One line for each of the three: unreadable, of the wrong type, and not served at all.
    EXPECT_EQ(m_Console.Count("DataSOManager cannot find the data: Orvane.Data."), 3);
    EXPECT_EQ(m_Console.Count("DataSOManager data type does not match: Orvane.Data.ScenesSOConfig"), 1);
}

TEST_F(TablesTest, LookupsStopAtTheFirstMatch)
{
    auto table = FromJson<ArenaSOConfig>(R"({"gridID": 2, "datas": [null, {"key": ""}, {"id": 0, "key": "a"},
        {"$type": "HexGridSOData", "id": 0, "key": "a"}, {"$type": "HexGridSOData", "id": 4, "rings": 6}]})");
    // Rows 2 and 3 share id 0 and key "a"; the earlier one wins.
    EXPECT_EQ(table.Get(0), table.datas[2].get());
    EXPECT_EQ(table.Get("a"), table.datas[2].get());
    // The row with the empty key also has the default id -1, yet neither value finds it. Keys are
    // matched with their case.
    EXPECT_FALSE(table.Get(-1) || table.Get("") || table.Get("A") || table.Get(9) || table.Common());

    const HexGridSOData* hex = nullptr;
    ASSERT_TRUE(table.TryGet(4, hex));
    EXPECT_EQ(hex->rings, 6);
    // The first row with key "a" is a plain GridSOData. The search ends there and does not go on
    // to the derived row behind it.
    EXPECT_FALSE(table.TryGet("a", hex));

    // Removes both rows with id 0, which leaves three. Index -1 and index 3 are then out of range
    // and do nothing, and index 0 takes out the null row. Rows -1 and 4 remain.
    table.Remove(0);
    for (const int index : {-1, 3, 0})
        table.RemoveData(index);
    std::vector<int> ids;
    table.ForEach([&](int index, const GridSOData* row) {
        ids.push_back(row->ID());
        if (index == 0)
            table.AddData();
    });
    EXPECT_THAT(ids, ElementsAre(-1, 4, -1));
    EXPECT_EQ(table.Datas().back()->assetName, "GridSOData");
    EXPECT_EQ(table.InspectorName(), "GridSOData");
    EXPECT_TRUE(
        TypeUtils::InheritsFromGenericType(&TypeOf<ArenaSOConfig>(), GenericType::Of<BattleMapConfigBase>()));
}

TEST_F(TablesTest, EveryTableAndRowIsRegisteredAndReadable)
{
    int tables = 0;
    for (const Type* type : TypeRegistry::TypesOf("Orvane.Kernel"))
    {
        if (!type->CanCreate() || !(type->Is(TypeOf<IDataSO>()) || type->Is(TypeOf<DataSOBase>())))
            continue;
        // Rows pass the filter as well, but only tables are counted.
        tables += type->Is(TypeOf<IDataSO>());
        // Each type is written with its default values and read back into a fresh default, so a
        // member that cannot make the round trip fails under its type's name.
        EXPECT_NO_THROW(ReadJson(WriteJson(Value::Default(*type).Pointer()), Value::Default(*type).Pointer()))
            << type->name;
    }
    EXPECT_GE(tables, 68);
    // `typename` is a keyword of C++, so no field can be called that; the registered name has to
    // match the data all the same.
    EXPECT_TRUE(TypeRegistry::Find("tbcfg_storeSOData")->FindMember("typename"));
}

TEST_F(TablesTest, ImportConvertsTextsAndHidesSecrets)
{
    // Without this the load lines might be held back by their level, and finding no "hush" would
    // prove nothing.
    LogManager::LevelShowAll();
    GlobalSOData global;
    // Texts are converted to the type of the member, the absent title keeps its default, and
    // `other`, which matches no member, is ignored.
    global.LoadData(ParseJson(R"j({"id": "7", "ossKey": "hush", "ossSecret": "hush", "locationKey": "hush",
        "locationSecret": "hush", "pictureSizeLimit": "(1,2)", "areaLoadDistance": 2.5, "other": 1})j"));
    EXPECT_EQ(global.id, 7);
    EXPECT_EQ(global.title, "Unkown");
    EXPECT_EQ(global.ossSecret, "hush");
    EXPECT_EQ(global.pictureSizeLimit, Vector2Int(1, 2));
    EXPECT_EQ(m_Console.Count("DataSOBase load data( areaLoadDistance <-> 2.5 )"), 1);
    // The values were stored, as `ossSecret` shows, but the lines logged during the load leave
    // them out.
    EXPECT_EQ(m_Console.Count("hush"), 0);

    SceneStatesSOData state;
    state.LoadData(ParseJson(R"({"musicMode": 1, "musics": "7:1;8:2"})"));
    EXPECT_EQ(state.musicMode, SceneMusicMode::Data);
    EXPECT_EQ(state.musics.size(), 2u);
    // A failed load is not undone: `id` is already 3 although the call throws.
    EXPECT_THROW(state.LoadData(ParseJson(R"({"gridID": "x", "id": 3})")), ConversionError);
    EXPECT_EQ(state.id, 3);
}

TEST_F(TablesTest, DropItemIsReadFromText)
{
    DataSORegister::Register();
    // Registering twice must do no harm.
    DataSORegister::Register();
    const struct
    {
        const char* text;
        int id;
        float probability;
        Vector2Int range;
    } cases[] = {
        {"5|0.25|(1,3)|x", 5, 0.25f, {1, 3}}, {"5|0.25|", 5, 0.25f, {0, 0}}, {"5|0.25", -1, 0.5f, {1, 1}}};
    for (const auto& [text, id, probability, range] : cases)
    {
        const auto item = StringConverter::ParseValue<DropItem>(text);
        EXPECT_EQ(std::tie(item.dropID, item.probability, item.countRange), std::tie(id, probability, range))
            << text;
    }
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(HasSubstr("The length of the drop item should be at least 3")));
    // Too few parts only log an error, but a part that cannot be converted throws.
    EXPECT_THROW(StringConverter::ParseValue<DropItem>("x|0.25|(1,3)"), ConversionError);
}

TEST_F(TablesTest, LanguageTableServesTheCurrentLanguage)
{
    Serve<LanguageSOConfig>(R"([{"id": 1, "key": "hi", "cn": "你好", "en": "Hello"}])");
    std::optional<std::string> text;
    LanguageUtils::AsyncContent("hi", [&](const std::string& content) { text = content; });
    PumpUntil([&] { return text.has_value(); });
    // No language has been set yet, so the `cn` column answers.
    EXPECT_EQ(text, "你好");

    LanguageUtils::SetLanguage(LanguageUtils::mc_English);
    EXPECT_EQ(LanguageUtils::GetContent(1), "Hello");
    // An unknown id gives an empty text instead of failing.
    EXPECT_EQ(LanguageUtils::GetContent(2), "");
}

TEST_F(TablesTest, SceneRowsLookTheirScenesUp)
{
    Serve<ScenesSOConfig>(
        R"([{"id": 3, "title": "Park", "assetIcon": "park", "musics": {"7": 1}}, {"id": 4}])");
    auto state = FromJson<SceneStatesSOData>(R"({"sceneID": 4, "musics": {"9": 1}})");
    // In the default mode the state's own list answers, with its key 9; scene 3 would have given
    // 7.
    EXPECT_EQ(state.GetMusic(3), 9);
    state.musicMode = SceneMusicMode::Data;
    // Now the scene's list answers. The argument picks the scene, not the state's `sceneID` of 4,
    // which has no music.
    EXPECT_EQ(state.GetMusic(3), 7);
    EXPECT_EQ(state.GetMusic(4), -1);
    EXPECT_EQ(state.GetMusic(-1), -1);

    EXPECT_THAT(FromJson<SceneUISOData>(R"({"sceneIDs": [3, 99]})").GetParameters(),
                ElementsAre(SceneUIParameter{3, "Park", "park"}));
}

TEST_F(TablesTest, BlockNeedsASolidShapeOrCompleteLists)
{
    // A simple block needs only a solid mode, and a ray is none. A compound block goes by its
    // lists and not by its mode: centers, sizes and eulers must all be there, so Box alone fails,
    // and so do two lists of three.
    const std::pair<const char*, bool> cases[] = {
        {R"({"colliderMode": "Ray"})", false},
        {R"({"colliderMode": "Sphere"})", true},
        {R"({"compound": true, "colliderMode": "Box"})", false},
        {R"({"compound": true, "colliderCenters": [{}], "colliderSizes": [{}]})", false},
        {R"({"compound": true, "colliderCenters": [{}], "colliderSizes": [{}], "colliderEulers": [{}]})",
         true}};
    for (const auto& [json, exists] : cases)
        EXPECT_EQ(FromJson<SceneBlockSOData>(json).ExistCollider(), exists) << json;
}

TEST_F(TablesTest, SceneNodesAreBuiltFromValidRows)
{
    Serve<SceneNodesSOConfig>(R"([{"id": 5, "nodeName": "Sofa", "prefab": "sofa", "icon": "s"}, {"id": 0},
        {"id": 5}, null, {"id": 6}])");
    const SceneNodes::Node* node = nullptr;
    EXPECT_FALSE(SceneNodes::TryGetNode(5, node));
    EXPECT_EQ(m_Console.Count("SceneNodes is not initialized!"), 1);

    SceneNodes::Initialize();
    PumpUntil(&SceneNodes::Initialized);
    // Refused are the row with id 0, the second row with id 5, and the null. The number in the
    // message is the position in the list: 1 is the row with id 0.
    EXPECT_EQ(m_Console.Count("invalid or null data!"), 3);
    EXPECT_EQ(m_Console.Count("SceneNodes add the data( 1 ) invalid"), 1);

    std::string address;
    std::string name;
    EXPECT_TRUE(SceneNodes::TryGetPrefab(5, address, name));
    EXPECT_EQ(address + ' ' + name, "SceneNode/sofa.prefab Sofa");
    EXPECT_TRUE(SceneNodes::TryGetIcon(5, address));
    EXPECT_EQ(address, "Textures/Renovate/s.png");
    // Node 6 was accepted, but it has no icon to make an address from.
    EXPECT_FALSE(SceneNodes::TryGetIcon(6, address));

    SceneNodes::Exit();
    EXPECT_FALSE(SceneNodes::TryGetName(5, name));
    // The failed look-up clears the output, which still held "Sofa".
    EXPECT_EQ(name, "");
}

} // namespace

} // namespace Orvane::Tests
