/*
 * Drives the map editor through whole frames: previews are prepared, dragged with the pointer,
 * placed, saved and loaded again. The fixture installs small tables and assets made for these
 * tests, starts the world and the managers, and records the ClickUI and RefreshValid events in
 * vectors for the tests to compare. Placed buildings live in two stores, as database records,
 * which are saved and loaded, and as entities, which are made from the records. Several checks
 * therefore need extra frames or ticks after the call they belong to.
 */
#include "engine/base/Files.h"
#include "engine/base/Numeric.h"
#include "engine/ecs/Transforms.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/BuildingSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "game/data/MineMapTables.h"
#include "game/grid/GridManager.h"
#include "game/ground/DieTag.h"
#include "game/ground/GameGroups.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/tool/ToolMoveTag.h"
#include "game/movement/OscillationComponents.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/root/editor/EntityToolManager.h"
#include "game/root/editor/ToolMapManager.h"
#include "game/root/summon/SummonManager.h"
#include "game/scene/SceneMapFactory.h"
#include "game/tool/ToolArchives.h"
#include "game/tool/ToolComponents.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::Pair;
using testing::UnorderedElementsAreArray;

/// One raised "ToolEvent.ClickUI".
struct Click
{
    ToolMode mode = ToolMode::Building;
    std::uint32_t uniqueID = 0;
    int configID = 0;
    // Scene blocks and mines have no levels and report -1.
    int level = 0;
    Entity entity;
    Vector3 position{0.0f};

    bool operator==(const Click&) const = default;
};

/// A 20 × 20 grid of unit cells at the origin, with the map editor's group; building 12 has three levels.
class EditorTest : public GameWorldTest
{
protected:
    EditorTest()
    {
        // Buildings 13 to 16 differ in grid alone, where 0 to 3 stand for 1 to 4 cells a side;
        // they share level 34, whose redDrawID leads through draw 1 to the cube mesh and the red
        // material. In the block map, row 70 is complete, 71 names a block that has no row, 72 one
        // whose prefab is not there, 73 has no block, and 74 swings to and fro.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 20, "height": 20, "cellSize": 1}])")
            .Table<BuildingSOConfig>(R"([{"id": 12, "levels": [31, 32, 33], "grid": 0, "colliderMode": 3},
                                         {"id": 13, "levels": [34], "grid": 0, "colliderMode": 3},
                                         {"id": 14, "levels": [34], "grid": 1, "colliderMode": 3},
                                         {"id": 15, "levels": [34], "grid": 2, "colliderMode": 3},
                                         {"id": 16, "levels": [34], "grid": 3, "colliderMode": 3}])")
            .Table<BuildingLevelSOConfig>(R"([{"id": 31}, {"id": 32}, {"id": 33, "scale": 1, "positionY": 0},
                                              {"id": 34, "scale": 1, "positionY": 0, "redDrawID": 1}])")
            .Table<MaterialSOConfig>(R"([{"id": 5, "assetKey": "Red.mat"}])")
            .Table<MeshesSOConfig>(R"([{"id": 1, "resKey": "Cube.gltf"}])")
            .Table<DrawSOConfig>(R"([{"id": 1, "meshID": 1, "matID": 5}])")
            .Table<MineSOConfig>(R"([{"id": 6}])")
            .Table<ToolMOSOConfig>(MineRows(45))
            .Table<SceneBlockSOConfig>(R"([{"id": 1, "prefab": "Blocks/Rock.prefab", "colliderMode": 3,
                                            "boxSize": {"x": 1, "y": 1, "z": 1}},
                                           {"id": 2, "prefab": "Blocks/Missing.prefab"}])")
            .Table<ToolSMSOConfig>(R"([{"id": 70, "blockID": 1, "gridPos": {"x": 1, "y": 2}},
                                       {"id": 71, "blockID": 99, "gridPos": {"x": 2, "y": 2}},
                                       {"id": 72, "blockID": 2, "gridPos": {"x": 3, "y": 2}},
                                       {"id": 73, "blockID": 0},
                                       {"id": 74, "blockID": 1, "blockType": 1, "gridPos": {"x": 5, "y": 2},
                                        "oscillatingSpeed": 2, "oscillatingRadius": 1,
                                        "oscillatingDirection": {"x": 1, "y": 0, "z": 0}}])")
            .Add("Blocks/Rock.prefab", R"({"children": [{"name": "Stone"}]})")
            .Add("Red.mat", R"({"shader": "Orvane/Unlit", "colors": {"_Color": [1, 0, 0, 1]}})")
            .Add("Cube.gltf", Files::Read(CUBE_FILE))
            .Install(m_Content.Path());
        DataSOManager::Get<GridSOConfig>();
        DataSOManager::Get<BuildingSOConfig>();
        DataSOManager::Get<BuildingLevelSOConfig>();
        DataSOManager::Get<MineSOConfig>();
        DataSOManager::Get<ToolMOSOConfig>();
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        EntityWorldManager::GetWorld().GetOrCreateSystem<ToolGroup>().AddSystem();
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(
            Events::ToolEvent::ClickUI,
            Action<ToolMode, std::uint32_t, int, int, Entity, Vector3>(
                [this](ToolMode mode, std::uint32_t uniqueID, int configID, int level, Entity entity,
                       const Vector3& position) {
                    m_Clicks.push_back({mode, uniqueID, configID, level, entity, position});
                }));
        EventDispatcher::AddEventListener(Events::ToolEvent::RefreshValid,
                                          Action<bool>([this](bool valid) { m_Valids.push_back(valid); }));
        m_Driver = SceneObject::Create("Driver");
        m_Driver->AddComponent<DriverAssistant>();
        GridManager::InitGrid(1);
        SummonManager::Initialize();
        EntityToolManager::Initialize();
        Frames(2);
    }

    ~EditorTest() override
    {
        EntityToolManager::Exit();
        DestroyNow(m_Driver);
    }

    static void Frames(int count, double seconds = 0.1)
    {
        for (int frame = 0; frame < count; ++frame)
            Frame(seconds);
    }

    static Entity Placed(ToolBuildingComponent building, const Vector3& at)
    {
        const Entity entity = Entities().Create(building);
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, at, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        return entity;
    }

    /// Rows of mine 6 on the first cells of the grid, the fourth with no mine.
    static std::string MineRows(int count)
    {
        // Twenty cells fill a line of the grid, so row 0 lies at (0, 0) and row 44 at (4, 2). Of
        // 45 rows 44 have a mine, as row 3 gets mineID 0.
        std::vector<std::string> rows;
        rows.reserve(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row)
            rows.push_back(fmt::format(R"({{"id": {}, "mineID": {}, "gridPos": {{"x": {}, "y": {}}}}})",
                                       900 + row, row == 3 ? 0 : 6, row % 20, row / 20));
        return fmt::format("[{}]", fmt::join(rows, ", "));
    }

    template <class T>
    static int Count()
    {
        return Query<const T>(Entities()).Count();
    }

    // Sets where the pointer is in the world; held objects follow it in the next frame.
    static void Point(const Vector3& at) { Entities().Singleton<MouseStateComponent>()->worldPosition = at; }

    static std::vector<Entity> ToolBuildings()
    {
        std::vector<Entity> found;
        Query<const ToolBuildingComponent>(Entities())
            .ForEach([&](Entity entity, const ToolBuildingComponent&) { found.push_back(entity); });
        return found;
    }

    Ref<SceneObject> m_Driver;
    std::vector<Click> m_Clicks;
    std::vector<bool> m_Valids;
};

TEST_F(EditorTest, AClickOnAPlacedObjectIsRaisedOnceAFrameLaterAndOnAPreviewNever)
{
    const Vector3 at(4.5f, 0.0f, 7.5f);
    const Entity building = Placed({.uniqueID = 57, .configID = 12, .level = 3}, at);
    const Entity block = Entities().Create(ToolSceneBlockComponent{.uniqueID = 58, .blockID = 4},
                                           LocalToWorld{TRS(at, Quaternion(1, 0, 0, 0), Vector3(1.0f))});
    const Entity mine = Entities().Create(ToolMineComponent{.uniqueID = 59, .mineID = 6},
                                          LocalToWorld{TRS(at, Quaternion(1, 0, 0, 0), Vector3(1.0f))});
    const Entity preview = Placed({.uniqueID = 60, .configID = 12, .level = 1}, at);
    Entities().Add<ToolMoveTag>(preview);
    Frames(1);

    // A click takes two frames. The first raises nothing but already takes ClickUpTag off the
    // preview, the second raises the events of the placed objects.
    for (const Entity clicked : {building, block, mine, preview})
        Entities().Add<ClickUpTag>(clicked);
    Frames(1);
    EXPECT_TRUE(m_Clicks.empty());
    EXPECT_FALSE(Entities().Has<ClickUpTag>(preview));
    Frames(1);
    // For the block and the mine, the event's config id is their blockID or mineID, and the
    // position is the one in their world matrix.
    EXPECT_THAT(m_Clicks, ElementsAre(Click{ToolMode::Building, 57, 12, 3, building, at},
                                      Click{ToolMode::SceneBlock, 58, 4, -1, block, at},
                                      Click{ToolMode::Mine, 59, 6, -1, mine, at}));
    Frames(2);
    EXPECT_EQ(m_Clicks.size(), 3u);
}

TEST_F(EditorTest, APreviewIsDraggedOverTheGridPlacedSavedAndLoadedAgain)
{
    CoreDatabase::Get<ToolDatabase>().SetMode(ToolMode::Building);
    // Something stands on cell (2, 2).
    const Entity blocker = Entities().Create();
    // The blocker gets its place before GridManager::Born claims the single cell under it, and the
    // two frames pass before a preview is dragged there.
    BaseManager::Born(Entities(), blocker);
    BaseManager::BornTransform(Entities(), blocker, GridManager::GridToWorldCenter({2, 2}),
                               Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    GridManager::Born(Entities(), blocker, GridOccupation::Single, true);
    Frames(2);

    Entity preview;
    // The callback runs inside this call, as the next line already needs the preview. Levels count
    // from 1, so 3 is the last level of building 12 and 4 does not exist; that second call must
    // end without a callback.
    EntityToolManager::BuildPrepare(12, 3,
                                    [&](int, int, Entity entity, const Vector3&) { preview = entity; });
    ASSERT_NE(preview, Entity{});
    EntityToolManager::BuildPrepare(12, 4, [&](int, int, Entity, const Vector3&) { ADD_FAILURE(); });
    // ClickedTag marks the preview as held: while it is there, a frame moves the preview to the
    // pointer and reports whether it could stand there.
    Entities().Add(preview, ClickedTag{});

    const Vector3 free = GridManager::GridToWorldCenter({4, 7});
    // An occupied cell, a free one and a place outside the grid, one frame each, give false, true
    // and false.
    for (const Vector3& at : {GridManager::GridToWorldCenter({2, 2}), free, Vector3(-50.0f, 0.0f, -50.0f)})
    {
        Point(at);
        Frames(1);
    }
    EXPECT_THAT(m_Valids, ElementsAre(false, true, false));
    Point(free);
    Frames(1);
    EXPECT_EQ(Entities().Get<LocalTransform>(preview).position, free);

    // The preview is let go first, so that the frames after the placing no longer drag it.
    Entities().Remove<ClickedTag>(preview);
    const std::uint32_t uniqueID = EntityToolManager::BuildStart(12, 3, preview, free);
    EXPECT_NE(uniqueID, 0u);
    EXPECT_EQ(EntityToolManager::BuildStart(12, 3, Entity{}, free), 0u);
    Frames(2);
    EXPECT_FALSE(Entities().Has<ToolMoveTag>(preview));
    EntityToolManager::SaveMap(9);
    // The saved map keeps the cell and not the world position, as the text "(4, 7)", and key
    // repeats the id as a string.
    const Json cells = ParseJson(FileUtils::LoadFileText(JsonUtils::CacheFolder() + "BM9.json"));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]["id"], 1);
    EXPECT_EQ(cells[0]["key"], "1");
    EXPECT_EQ(cells[0]["gridPos"], "(4, 7)");

    EntityToolManager::LoadMap(9);
    Frames(1);
    EXPECT_TRUE(ToolBuildings().empty());
    EXPECT_EQ(CoreDatabase::Get<ToolBuildingDatabase>().Count(), 0u);
    // The frame clock advances by the fixed step on each of its ticks; the map comes after a second of them.
    const int step = RoundToInt(FrameTime::FixedDelta() * 1000.0);
    int elapsed = 0;
    // Ticks the timers by hand until the records are back; the limit of 5000 ms ends the loop if
    // they never come. The map may seem one step late because elapsed grows in whole steps: with a
    // step of 20 ms, for instance, 1000 and 1020 both pass.
    while (CoreDatabase::Get<ToolBuildingDatabase>().Count() == 0 && elapsed < 5000)
    {
        TimerManager::FrameTick();
        elapsed += step;
    }
    EXPECT_GE(elapsed, 1000);
    EXPECT_LE(elapsed, 1000 + step);
    EXPECT_TRUE(ToolBuildings().empty());
    // Records alone show nothing on the grid; the building's entity is there after the creator's
    // tick and a frame.
    EntityNoDrawCreator::Tick();
    Frames(1);
    const std::vector<Entity> shown = ToolBuildings();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(Entities().Get<ToolBuildingComponent>(shown[0]).uniqueID, 1u);
    EXPECT_EQ(Entities().Get<LocalToWorld>(shown[0]).Position(), free);
}

TEST_F(EditorTest, ABuildingIsDrawnOverTheMiddleOfTheCellsItClaimsWhenPlacedAndWhenLoaded)
{
    CoreDatabase::Get<ToolDatabase>().SetMode(ToolMode::Building);
    Window window("Test", 100, 100);
    // Buildings 13 to 16 claim 1, 2 × 2, 3 × 3 and 4 × 4 cells; each is dragged to its cell and placed.
    const std::vector<std::pair<int, Vector2Int>> placements{
        {13, {1, 1}}, {14, {1, 4}}, {15, {2, 8}}, {16, {2, 12}}};
    for (const auto& [buildingID, cell] : placements)
    {
        Entity preview;
        EntityToolManager::BuildPrepare(buildingID, 1,
                                        [&](int, int, Entity entity, const Vector3&) { preview = entity; });
        ASSERT_NE(preview, Entity{});
        Entities().Add(preview, ClickedTag{});
        Point(GridManager::GridToWorldCenter(cell));
        Frames(1);
        Entities().Remove<ClickedTag>(preview);
        EXPECT_NE(EntityToolManager::BuildStart(buildingID, 1, preview, GridManager::GridToWorldCenter(cell)),
                  0u);
        Frames(2);
    }

    // The camera looks along z, so a building's x is across the screen and its z is depth: all are in view.
    const Ref<SceneObject> eye = SceneObject::Create("Camera");
    eye->SetTag(std::string(Camera::mc_MainTag));
    eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 6.0f;
    bool drawTable = false;
    DataSOManager::AsyncGet<DrawSOConfig>([&drawTable](const DrawSOConfig&) { drawTable = true; });
    // Loading is asynchronous, so each pass asks for material 5 and mesh 1 again until they and
    // the draw table are there. Without this wait the draws compared below could still be empty.
    PumpUntil([&drawTable] {
        Ref<Material> material;
        Ref<Mesh> mesh;
        MaterialManager::Get(5, material);
        MeshManager::Get(1, mesh);
        return drawTable && material && mesh;
    });

    // The middle of each building's claimed cells, and where its mesh is drawn, on the ground plane.
    const auto claimedMiddles = [] {
        // Averages the centres of the claimed cells: cells 1 and 2 have their centres at 1.5 and
        // 2.5, so their middle is 2.
        std::vector<Vector2> middles;
        Query<const ToolBuildingComponent, const GridOccupationComponent>(Entities())
            .ForEach([&](const ToolBuildingComponent&, const GridOccupationComponent& occupation) {
                Vector3 sum(0.0f);
                for (const Vector2Int& cell : occupation.occupiedCells)
                    sum += GridManager::GridToWorldCenter(cell);
                const float count = static_cast<float>(occupation.occupiedCells.Length());
                middles.emplace_back(sum.x / count, sum.z / count);
            });
        return middles;
    };
    const auto drawnMiddles = [] {
        // LastDraws tells of frames already drawn, so new ones are run first. One draw can hold
        // many instances, hence the inner loop, and column 3 of a matrix is its translation.
        Frames(2);
        std::vector<Vector2> drawn;
        for (const DrawCall& draw : Graphics::LastDraws())
        {
            for (const Matrix4& matrix : draw.matrices)
                drawn.emplace_back(matrix[3].x, matrix[3].z);
        }
        return drawn;
    };
    // With n cells a side, a building placed at cell c covers c - (n - 1) / 2 to c + n / 2 on each
    // axis, in whole-number division. Building 16 at (2, 12) covers x 1 to 4 and z 11 to 14, with
    // its middle at (3, 13); building 14 at (1, 4) covers x 1 to 2 and z 4 to 5, with its middle
    // at (2, 5). The four areas do not overlap.
    const std::vector<Vector2> expected{{1.5f, 1.5f}, {2.0f, 5.0f}, {2.5f, 8.5f}, {3.0f, 13.0f}};
    // The middles are multiples of one half, which a float holds exactly, so they can be compared
    // without a tolerance.
    EXPECT_THAT(claimedMiddles(), UnorderedElementsAreArray(expected));
    EXPECT_THAT(drawnMiddles(), UnorderedElementsAreArray(expected));

    // The same records shown again, as a saved map is, stand on the same cells and are drawn over them.
    EntityToolManager::Clear();
    Frames(1);
    ASSERT_TRUE(ToolBuildings().empty());
    EntityToolManager::LoadBuildingDatabase();
    // The entities are made by the creator's tick, so each pass of the wait runs a tick and a
    // frame.
    PumpUntil([] { return ToolBuildings().size() == 4; },
              [] {
                  EntityNoDrawCreator::Tick();
                  Frames(1);
              });
    Frames(2);
    EXPECT_THAT(claimedMiddles(), UnorderedElementsAreArray(expected));
    EXPECT_THAT(drawnMiddles(), UnorderedElementsAreArray(expected));
    // Drawing is shut down while the window still exists; the window is a local and goes away when
    // the test returns.
    DrawManager::Exit();
    DestroyNow(eye);
}

TEST_F(EditorTest, PreparedMapsRegisterOncePerKindAndAMineMapIsMadeTwentyAFrame)
{
    int calls = 0;
    // Each kind of map has its own list, so 6000 can be both a scene map and a building map. 5000
    // is already taken by the editor's own table and 0 is not a valid id, so both are refused with
    // a log line and their callbacks never count. CallSMap adds 1, CallBMap adds 100 and CallOMap
    // finds nothing under 6000, which makes 101.
    ToolMapManager::SMRegister(6000, [&] { ++calls; });
    ToolMapManager::BMRegister(5000, [&] { calls += 10; });
    ToolMapManager::BMRegister(6000, [&] { calls += 100; });
    ToolMapManager::SMRegister(0, [&] { ++calls; });
    ToolMapManager::CallSMap(6000);
    ToolMapManager::CallBMap(6000);
    ToolMapManager::CallOMap(6000);
    EXPECT_EQ(calls, 101);
    EXPECT_EQ(m_Console.Count("ToolMapManager repeat register building map: 5000"), 1);
    EXPECT_EQ(m_Console.Count("ToolMapManager register scene map parameter is invalid: 0"), 1);
    EXPECT_EQ(m_Console.Count("ToolMapManager repeat register scene map: 3000"), 0);
    // Each table registers with its own manager, whichever manager asked: the game's scene and mine maps
    // were registered at the summoning's start, the editor's maps at the editor's.
    const auto repeats = [&] {
        return std::array{m_Console.Count("SceneBlockMapManager repeat register map: 1001"),
                          m_Console.Count("MineMapManager repeat register map: 1001"),
                          m_Console.Count("ToolMapManager repeat register scene map: 3000"),
                          m_Console.Count("ToolMapManager repeat register mine map: 4000"),
                          m_Console.Count("ToolMapManager repeat register building map: 5000")};
    };
    // The maps are registered already, so a second Initialize must be refused exactly once for
    // each of the five.
    const auto before = repeats();
    ToolMapManager::Initialize();
    const auto after = repeats();
    for (std::size_t kind = 0; kind < before.size(); ++kind)
        EXPECT_EQ(after[kind], before[kind] + 1) << kind;
    EXPECT_EQ(ToolBMSOConfig().mapID, 5000);

    ToolMapManager::SMUnregister(6000);
    ToolMapManager::CallSMap(6000);
    EXPECT_EQ(calls, 101);

    // Ids start over here, so a mine's id is its row's index plus one.
    UniqueIdentifyManager::Reset();
    EntityToolManager::LoadMineMap(4000);
    std::vector<int> made;
    // The count is taken before each frame, so the first value is what LoadMineMap made by itself.
    // The 44 mines come as 20, 20 and 4. The row without a mine takes no place in its batch, or
    // the first value would be 19.
    for (int frame = 0; frame < 4; ++frame)
    {
        made.push_back(Count<ToolMineComponent>());
        Frames(1);
    }
    EXPECT_THAT(made, ElementsAre(20, 40, 44, 44));
    // All 45 rows use up an id, the skipped one included: no mine has id 4 and one has 45. New ids
    // must lie above these, or a new object could share its id with a loaded one.
    EXPECT_GT(UniqueIdentifyManager::GenerateID(), 46u);
    std::vector<std::uint32_t> ids;
    Query<const ToolMineComponent>(Entities()).ForEach([&](const ToolMineComponent& mine) {
        ids.push_back(mine.uniqueID);
    });
    EXPECT_EQ(std::ranges::count(ids, 4u), 0);
    EXPECT_EQ(std::ranges::count(ids, 45u), 1);

    // Loading another map first takes every editor object away.
    EntityToolManager::LoadBuildingMap(77);
    EXPECT_EQ(Count<ToolMineComponent>(), 0);
}

TEST_F(EditorTest, ABlockMapSkipsBlocksThatWillNeverBeReadyAndGivesTheRestTheirCellAndMotion)
{
    DataSOManager::Get<ToolSMSOConfig>();
    SceneMapFactory::Initialize();
    // Block 1 is usable once its prefab has loaded. The three further frames give the load of
    // block 2, whose prefab is missing, time to fail before the map asks for it.
    ASSERT_TRUE(StepUntil([] { return SceneMapFactory::IsValidBlock(1); }));
    StepFrames(3);
    // Messages from the loading above may be counted already, so the later check compares the
    // difference.
    const int invalid = m_Console.Count("Scene block invalid: ");
    UniqueIdentifyManager::Reset();
    EntityToolManager::LoadBlockMap(3000);
    Frames(3);
    std::map<std::uint32_t, Entity> blocks;
    Query<const ToolSceneBlockComponent>(Entities())
        .ForEach([&](Entity entity, const ToolSceneBlockComponent& block) {
            blocks.emplace(block.uniqueID, entity);
        });
    // Ids follow the rows, so the skipped second, third and fourth rows use up theirs and the
    // blocks that remain are 1 and 5.
    ASSERT_THAT(blocks, ElementsAre(Pair(1u, testing::_), Pair(5u, testing::_)));
    // One error for each block that will never be ready.
    EXPECT_EQ(m_Console.Count("Scene block invalid: ") - invalid, 2);
    // The second row asks for block 99 and the third for block 2, and both are reported. The
    // fourth has blockID 0, which means no block and is not an error.
    EXPECT_EQ(m_Console.Count("Scene block invalid: 2 <=> 99"), 1);
    EXPECT_EQ(m_Console.Count("Scene block clone invalid"), 0);
    EXPECT_TRUE(Entities().Has<GridOccupationComponent>(blocks[1]));
    EXPECT_FALSE(Entities().Has<OscillationComponent>(blocks[1]));
    EXPECT_TRUE(Entities().Has<OscillationComponent>(blocks[5]));
    EXPECT_GT(UniqueIdentifyManager::GenerateID(), 6u);
    SceneMapFactory::Exit();
}

TEST_F(EditorTest, AHeldBuildingFollowsThePointerUnlessItIsDying)
{
    // Makes an ordinary building with BuildingComponent, not one of the editor's with
    // ToolBuildingComponent, and holds it from the start through ClickedTag.
    const auto building = [](bool dying) {
        const Entity entity = Entities().Create(BuildingComponent{});
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, Vector3(1.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                   1.0f);
        Entities().Add(entity, ClickedTag{});
        if (dying)
            Entities().Add<DieTag>(entity);
        return entity;
    };
    const Entity held = building(false);
    const Entity dying = building(true);
    // This is not the centre of a cell and lies 0.5 above the ground: the building takes the
    // pointer's position as it is, without snapping to the grid.
    Point({6.0f, 0.5f, 3.0f});
    Frames(1);
    EXPECT_EQ(Entities().Get<LocalTransform>(held).position, Vector3(6.0f, 0.5f, 3.0f));
    EXPECT_EQ(Entities().Get<LocalTransform>(dying).position, Vector3(1.0f));

    Entities().Remove<ClickedTag>(held);
    Point({9.0f, 0.0f, 9.0f});
    Frames(1);
    EXPECT_EQ(Entities().Get<LocalTransform>(held).position, Vector3(6.0f, 0.5f, 3.0f));
}

} // namespace

} // namespace Orvane::Tests
