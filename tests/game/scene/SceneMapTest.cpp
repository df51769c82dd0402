/*
 * Builds scene maps from small JSON tables and checks the blocks, grid cells, walls and records
 * that result. SceneMapFactory loads block templates and clones them under a numeric name;
 * ShotMapManager and SceneBlockMapManager both feed it table rows over several frames. A test
 * calls Install for tables and grid, then StartFactory for the templates, then starts a map or
 * clones blocks directly. The managers and the factory are reached statically, so TearDown has to
 * reset them between tests.
 */
#include "engine/scene/SceneObject.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/grid/GridManager.h"
#include "game/ground/AimTag.h"
#include "game/ground/combat/FlickerComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/sync/SyncComponents.h"
#include "game/movement/OscillationComponents.h"
#include "game/root/access/EntityCommonManager.h"
#include "game/scene/SceneBlockComponents.h"
#include "game/scene/SceneMapFactory.h"
#include "game/scene/SceneMapManager.h"
#include "game/sync/SyncObjManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::ElementsAreArray;

// Adds no behaviour; Install attaches it to a scene object so that RoutineHost has a component to
// work with.
class Host final : public Component
{
    ORVANE_TYPE(Host, Component)
};

// Block 1 is a box of edge 1 and loads; block 2 names a template that does not exist; block 7 is listed
// twice. The grid is 10 × 10 cells of size 1 at the origin.
constexpr std::string_view blockRows = R"([
    {"id": 1, "prefab": "Blocks/Rock.prefab", "colliderMode": 3, "boxSize": {"x": 1, "y": 1, "z": 1}},
    {"id": 2, "prefab": "Blocks/Missing.prefab"},
    {"id": 7, "prefab": "Blocks/Rock.prefab"},
    {"id": 7, "prefab": "Blocks/Rock.prefab"},
    {"id": 8, "prefab": ""}])";

class SceneMapTest : public PhysicsTest
{
protected:
    // Takes both tables as JSON arrays. It must run before StartFactory, because the factory and
    // the grid read the tables installed here.
    void Install(std::string_view mapRows, std::string_view boundaryRows = "[]")
    {
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 10, "height": 10, "cellSize": 1}])")
            .Table<SceneBlockSOConfig>(blockRows)
            .Table<SM1001SOConfig>(mapRows)
            .Table<MapBoundarySOConfig>(boundaryRows)
            .Add("Blocks/Rock.prefab", R"({"children": [{"name": "Stone"}]})")
            .Install(m_Content.Path());
        RoutineHost::SetHost(SceneObject::Create("Driver")->AddComponent<Host>());
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        GridManager::InitGrid(1);
        Frame();
        Frame();
    }

    void StartFactory()
    {
        // Waits for blocks 1 and 7 and no others: 2 and 8 never become valid, so waiting for them
        // could not succeed.
        SceneMapFactory::Initialize();
        PumpUntil([] { return SceneMapFactory::IsValidBlock(1) && SceneMapFactory::IsValidBlock(7); },
                  [] { Frame(); });
    }

    void TearDown() override
    {
        ShotMapManager::Instance().Exit();
        // Drops the progress callback, which may still refer to a local vector of the test that
        // has just ended.
        ShotMapManager::Instance().SetProgress({});
        SceneBlockMapManager::Clear();
        SceneMapFactory::Exit();
        PhysicsTest::TearDown();
    }

    static std::map<std::uint32_t, Entity> Clones()
    {
        // Ordered by name, so walking the map gives the names in ascending order. If two entities
        // share a name, emplace keeps the first one found.
        std::map<std::uint32_t, Entity> clones;
        Query<const SceneBlockComponent>(Entities())
            .ForEach([&](Entity entity, const SceneBlockComponent& block) {
                clones.emplace(block.nameID, entity);
            });
        return clones;
    }

    static std::uint8_t CellState(int x, int y)
    {
        // 255 is returned when no cell has this position, which keeps a missing cell apart from a
        // cell in state 0.
        std::uint8_t state = 255;
        Query<const GridCellComponent>(Entities()).ForEach([&](const GridCellComponent& cell) {
            if (cell.gridPosition == Vector2Int(x, y))
                state = cell.state;
        });
        return state;
    }

    static std::string Row(int blockID, int x, int type = 0, std::string_view extra = "")
    {
        // Doubled braces print as single ones. Row(1, 4) gives blockID 1, blockType 0 and gridPos
        // x 4, y 2; extra is raw JSON members, and the comma before it is written only when there
        // are some.
        return fmt::format(R"({{"blockID": {}, "blockType": {}, "gridPos": {{"x": {}, "y": 2}}{}{}}})",
                           blockID, type, x, extra.empty() ? "" : ", ", extra);
    }

    // The order matters: a clone's name is its row's position counted from 1.
    static std::string Rows(const std::vector<std::string>& rows)
    {
        return "[" + fmt::format("{}", fmt::join(rows, ", ")) + "]";
    }
};

TEST_F(SceneMapTest, TheShotMapPlacesItsRowsMarksTheirCellsAndBuildsWallsThatARayHits)
{
    // The third row has block 0 and places nothing, yet uses up its number. The last two rows are
    // of the moving kinds, but each has one figure at zero: the oscillating speed and the back
    // time.
    Install(Rows({Row(1, 1), Row(1, 2), Row(0, 3),
                  Row(1, 4, 1, R"("oscillatingSpeed": 0, "oscillatingRadius": 2)"),
                  Row(1, 5, 2, R"("prepareTime": 1, "backTime": 0)")}),
            R"([{"center": {"x": 0, "y": 0, "z": 20}, "size": {"x": 4, "y": 4, "z": 1}}])");
    std::vector<float> progress;
    ShotMapManager& map = ShotMapManager::Instance();
    map.SetProgress([&](float fraction) { progress.push_back(fraction); });
    StartFactory();
    // A second call while the set-up runs starts nothing more.
    map.Initialize();
    map.Initialize();
    // The frame limit turns a set-up that never finishes into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 10 && !map.Initialized(); ++frame)
        Frame();
    ASSERT_TRUE(map.Initialized());

    const std::map<std::uint32_t, Entity> clones = Clones();
    std::vector<std::uint32_t> names;
    for (const auto& [nameID, entity] : clones)
    {
        names.push_back(nameID);
        Ref<SceneObject> go;
        ASSERT_TRUE(SceneMapFactory::TryGetCloneObj(nameID, go));
        EXPECT_EQ(go->Name(), std::to_string(nameID));
        EXPECT_TRUE(go->IsActiveSelf());
    }
    EXPECT_THAT(names, ElementsAre(1u, 2u, 4u, 5u));
    // The exact list also shows that the repeated Initialize calls did not start a second run,
    // which would have reported further fractions.
    EXPECT_THAT(progress, ElementsAre(0.2f, 0.4f, 0.8f, 1.0f));

    // Cells 1, 2, 4 and 5 received a block and are in state 5. Cell 3 belongs to the row with
    // block 0 and cell 6 to no row, so both stay at 0.
    const struct
    {
        int x;
        std::uint8_t state;
    } cells[] = {{1, 5}, {2, 5}, {3, 0}, {4, 5}, {5, 5}, {6, 0}};
    for (const auto& [x, state] : cells)
        EXPECT_EQ(CellState(x, 2), state) << "cell " << x;

    // The clone stands on its cell's centre; the moving kinds are linked but get no motion without their
    // figures.
    const Vector3 center = GridManager::GridToWorldCenter(Vector2Int(1, 2));
    EXPECT_EQ(Entities().Get<LocalTransform>(clones.at(1)).position, Vector3(center.x, 0.0f, center.z));
    // A block of type 0 gets no link, unlike types 1 and 2 below.
    EXPECT_FALSE(Entities().Has<SyncObjComponent>(clones.at(1)));
    EXPECT_TRUE(Entities().Has<SyncObjComponent>(clones.at(4)));
    EXPECT_FALSE(Entities().Has<OscillationComponent>(clones.at(4)));
    EXPECT_TRUE(Entities().Has<SyncObjComponent>(clones.at(5)));
    EXPECT_FALSE(Entities().Has<FlickerComponent>(clones.at(5)));
    EXPECT_TRUE(SyncObjManager::Find(4));

    PhysicsStep();
    const RaycastHit wall = EntityCommonManager::RaycastSingleQuery(
        Ray{Vector3(0.0f, 0.0f, 10.0f), Vector3(0, 0, 1)}, 20.0f, false, StatefulUtils::Player);
    EXPECT_NE(wall.entity, Entity{});
    // The wall is centred at z 20 and is 1 deep, so its near face lies at 20 - 0.5 = 19.5. The ray
    // starts at z 10 and can reach z 30.
    EXPECT_NEAR(wall.position.z, 19.5f, 1e-3f);

    // Leaving the mode forgets the links and leaves the blocks.
    map.Exit();
    EXPECT_FALSE(map.Initialized());
    EXPECT_FALSE(SyncObjManager::Find(4));
    EXPECT_EQ(Clones().size(), 4u);
}

TEST_F(SceneMapTest, RowsOfUnknownOrFailedBlocksAreSkippedWithOneErrorAndTheMapFinishes)
{
    // Row 2 names a block without a table row and row 3 a block whose template cannot load. The
    // valid row after them shows that a skipped row does not end the fill.
    Install(Rows({Row(1, 1), Row(99, 2), Row(2, 3), Row(1, 4)}));
    StartFactory();
    // StartFactory does not wait for block 2, so these frames give its failing load time to end.
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    const ConsoleCapture console;
    ShotMapManager& map = ShotMapManager::Instance();
    map.Initialize();
    for (int frame = 0; frame < 10 && !map.Initialized(); ++frame)
        Frame();
    ASSERT_TRUE(map.Initialized());
    EXPECT_EQ(Clones().size(), 2u);
    // The message gives the clone's name first and the block second: row 2 asked for block 99.
    EXPECT_EQ(console.Count("Scene block invalid: 2 <=> 99"), 1);
    EXPECT_EQ(console.Count("Scene block invalid: 3 <=> 2"), 1);
}

TEST_F(SceneMapTest, TheFactoryRefusesBadRowsAndKeepsOneRecordPerName)
{
    Install("[]");
    bool called = false;
    // Starts as true, so the false checked below can only have been written by the callback.
    bool madeBeforeStart = true;
    {
        const ConsoleCapture quiet;
        // Before the factory is started, the request is refused through the callback with made =
        // false, and no error is logged.
        SceneMapFactory::GenerateBlock(1, 3, Entities(), Vector2Int(0, 0), 0.0f,
                                       [&](bool made, Ref<SceneObject>, Entity, const Vector3&) {
                                           called = true;
                                           madeBeforeStart = made;
                                       });
        EXPECT_TRUE(quiet.Errors().empty());
    }
    EXPECT_TRUE(called);
    EXPECT_FALSE(madeBeforeStart);
    EXPECT_FALSE(SceneMapFactory::IsValidBlock(1));

    const ConsoleCapture console;
    StartFactory();
    // The repeated row is reported, but block 7 stays usable: StartFactory returns after seeing it
    // valid.
    EXPECT_EQ(console.Count("Block( 7 ) is repeated add!"), 1);
    EXPECT_EQ(console.Count("Block( 8 ) prefab is null!"), 1);
    EXPECT_FALSE(SceneMapFactory::IsValidBlock(2));
    EXPECT_FALSE(SceneMapFactory::IsValidBlock(8));

    // A second clone of name 12 replaces the record; the first object stays in the scene.
    Ref<SceneObject> first;
    Ref<SceneObject> second;
    // The callback runs before GenerateBlock returns, so first and second can be read without a
    // frame in between.
    SceneMapFactory::GenerateBlock(1, 12, Entities(), Vector2Int(1, 1), 0.0f,
                                   [&](bool, Ref<SceneObject> go, Entity, const Vector3&) { first = go; });
    SceneMapFactory::GenerateBlock(1, 12, Entities(), Vector2Int(2, 2), 0.5f,
                                   [&](bool, Ref<SceneObject> go, Entity, const Vector3&) { second = go; });
    Ref<SceneObject> recorded;
    ASSERT_TRUE(SceneMapFactory::TryGetCloneObj(12, recorded));
    EXPECT_EQ(recorded, second);
    EXPECT_TRUE(first);
    // The height argument becomes the y of the clone's position.
    EXPECT_EQ(second->GetTransform().Position().y, 0.5f);

    // RemoveCloneObj forgets the record and keeps the object, while DestroyCloneObj below also
    // destroys the object, which turns the held Ref false.
    SceneMapFactory::RemoveCloneObj(12);
    EXPECT_FALSE(SceneMapFactory::TryGetCloneObj(12, recorded));
    EXPECT_TRUE(second);
    SceneMapFactory::GenerateBlock(1, 13, Entities(), Vector2Int(3, 3), 0.0f,
                                   [&](bool, Ref<SceneObject> go, Entity, const Vector3&) { first = go; });
    SceneMapFactory::DestroyCloneObj(13);
    EXPECT_FALSE(first);

    // Clearing unloads the templates: their entities go through removal.
    const Entity template1 = [] {
        Entity found;
        Query<AimTag>(Entities()).ForEach([&](Entity entity) {
            if (!Entities().Has<SceneBlockComponent>(entity) && !found)
                found = entity;
        });
        return found;
    }();
    ASSERT_NE(template1, Entity{});
    SceneMapFactory::Clear();
    // Removal is given two frames to run before the entity is looked up.
    Frame();
    Frame();
    EXPECT_FALSE(Entities().Exists(template1));
    EXPECT_FALSE(SceneMapFactory::IsValidBlock(1));
}

TEST_F(SceneMapTest, ATemplateThatArrivesAfterAClearIsDestroyed)
{
    Install("[]");
    SceneMapFactory::Initialize();
    PumpUntil([] { return SceneMapFactory::Initialized(); }, [] { Frame(); });
    // Confirms that the factory is set up while the template of block 1 is still on its way;
    // otherwise Clear would not meet a pending load.
    ASSERT_FALSE(SceneMapFactory::IsValidBlock(1));
    SceneMapFactory::Clear();
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    const Ref<SceneObject> root = SceneObject::Find("Blocks");
    ASSERT_TRUE(root);
    // Templates hang under the Blocks object. The object itself survives the clear, so no children
    // means that the late template did not stay.
    EXPECT_EQ(root->GetTransform().ChildCount(), 0);
    EXPECT_FALSE(SceneMapFactory::IsValidBlock(1));
}

TEST_F(SceneMapTest, MapsAreRegisteredOnceByIdAndFilledTwentyBlocksAFrame)
{
    // The first two rows carry complete, nonzero figures, so names 1 and 2 do receive their motion
    // components.
    std::vector<std::string> rows{Row(1, 0, 1, R"("oscillatingSpeed": 2, "oscillatingRadius": 1,
                                                  "oscillatingDirection": {"x": 1, "y": 0, "z": 0})"),
                                  Row(1, 1, 2, R"("prepareTime": 1, "backTime": 1, "recoverTime": 2)")};
    // Adds 48 rows for 50 in all, on only ten cells. Several blocks therefore share a cell, which
    // does not stop them from being made.
    for (int index = 2; index < 50; ++index)
        rows.push_back(Row(1, index % 10));
    Install(Rows(rows));
    StartFactory();

    SceneBlockMapManager::Initialize();
    {
        const ConsoleCapture console;
        // 1001 is already registered by Initialize. The empty callback given here does not replace
        // that entry, as the later CallMap still fills the map.
        SceneBlockMapManager::Register(1001, [] {});
        SceneBlockMapManager::Register(0, [] {});
        EXPECT_EQ(console.Count("SceneBlockMapManager repeat register map: 1001"), 1);
        EXPECT_EQ(console.Count("SceneBlockMapManager register map parameter is invalid: 0"), 1);
    }
    // Neither the invalid id 0 nor the unknown id 4242 makes a block.
    SceneBlockMapManager::CallMap(0);
    SceneBlockMapManager::CallMap(4242);
    EXPECT_EQ(SceneMapFactory::CloneCount(), 0u);

    DataSOManager::Get<SM1001SOConfig>();
    SceneBlockMapManager::CallMap(1001);
    std::vector<std::size_t> counts;
    for (int frame = 0; frame < 4; ++frame)
    {
        // Counted before the frame runs, so the first 20 are those made inside CallMap itself.
        counts.push_back(SceneMapFactory::CloneCount());
        Frame();
    }
    // The records are by name: 50 names, made 20, 20 and 10 a frame.
    EXPECT_THAT(counts, ElementsAre(20u, 40u, 50u, 50u));
    EXPECT_EQ(CellState(3, 2), 5);
    const std::map<std::uint32_t, Entity> clones = Clones();
    EXPECT_TRUE(Entities().Has<OscillationComponent>(clones.at(1)));
    EXPECT_TRUE(Entities().Has<FlickerComponent>(clones.at(2)));
    // Row 3 is of type 0 and has no flicker figures.
    EXPECT_FALSE(Entities().Has<FlickerComponent>(clones.at(3)));
}

TEST_F(SceneMapTest, AFillStopsWhenItsWorldEnds)
{
    std::vector<std::string> rows;
    rows.reserve(50);
    for (int index = 0; index < 50; ++index)
        rows.push_back(Row(1, index % 10));
    Install(Rows(rows));
    StartFactory();
    SceneBlockMapManager::Initialize();
    DataSOManager::Get<SM1001SOConfig>();
    SceneBlockMapManager::CallMap(1001);
    EXPECT_EQ(SceneMapFactory::CloneCount(), 20u);
    // The world ends with 30 rows still to place. The fill must not go on into a world that is
    // gone, and the factory keeps its 20 records although their entities went with the world.
    EntityWorldManager::Exit();
    Frame();
    Frame();
    EXPECT_EQ(SceneMapFactory::CloneCount(), 20u);
}

TEST_F(SceneMapTest, LeavingTheModeDuringItsSetUpStopsIt)
{
    std::vector<std::string> rows;
    rows.reserve(50);
    for (int index = 0; index < 50; ++index)
        rows.push_back(Row(1, index % 10));
    Install(Rows(rows));
    StartFactory();
    ShotMapManager& map = ShotMapManager::Instance();
    map.Initialize();
    Frame();
    Frame();
    const std::size_t made = SceneMapFactory::CloneCount();
    // Both bounds are strict, so the exit is known to fall in the middle of the fill.
    EXPECT_GT(made, 0u);
    EXPECT_LT(made, 50u);
    map.Exit();
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    // Exit stops the remaining rows but does not take back the blocks already made.
    EXPECT_EQ(SceneMapFactory::CloneCount(), made);
    EXPECT_FALSE(map.Initialized());
    // A new start after the exit runs again from the first row.
    map.Initialize();
    for (int frame = 0; frame < 10 && !map.Initialized(); ++frame)
        Frame();
    EXPECT_TRUE(map.Initialized());
    // The second run uses the names 1 to 50 again. Records are kept by name, so the earlier ones
    // are replaced and the count is 50, not 50 plus the first part.
    EXPECT_EQ(SceneMapFactory::CloneCount(), 50u);
}

TEST_F(SceneMapTest, ToolBlocksAreNamedByTheirUniqueIDAndCanBeClickedRemovedAndLinked)
{
    Install("[]");
    StartFactory();
    const ConsoleCapture console;
    bool refused = true;
    // The second argument is the unique ID, and 0 is refused: the callback gets made = false and
    // an error is logged.
    SceneMapFactory::GenerateToolBlock(
        1, 0, Entities(), Vector2Int(1, 1), 0.0f,
        [&](bool made, Ref<SceneObject>, Entity, const Vector3&) { refused = !made; });
    EXPECT_TRUE(refused);
    EXPECT_EQ(console.Count("Scene block invalid: 0 <=> 1"), 1);
    // An empty callback is accepted here. A block without a table row is reported with a different
    // message from the one for a zero ID.
    SceneMapFactory::GenerateToolBlock(99, 5, Entities(), Vector2Int(1, 1), 0.0f, {});
    EXPECT_EQ(console.Count("Scene block clone invalid: 5 <=> 99"), 1);

    Entity made;
    SceneMapFactory::GenerateToolBlock(
        1, 31, Entities(), Vector2Int(1, 1), 0.0f,
        [&](bool, Ref<SceneObject>, Entity entity, const Vector3&) { made = entity; });
    ASSERT_NE(made, Entity{});
    EXPECT_TRUE(Entities().Has<RemoveTag>(made));
    // The tag is attached from the start but switched off, so the block can carry it without being
    // marked for removal.
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(made));
    EXPECT_TRUE(Entities().Has<ClickTag>(made));
    // The unique ID serves as link ID, record key and object name alike.
    EXPECT_EQ(Entities().Get<SyncObjComponent>(made).uniqueID, 31u);
    EXPECT_TRUE(SyncObjManager::Find(31));
    Ref<SceneObject> go;
    ASSERT_TRUE(SceneMapFactory::TryGetCloneObj(31, go));
    EXPECT_EQ(go->Name(), "31");
}

TEST_F(SceneMapTest, DestroyedBlocksLeaveTheFactoryRecordButTheirSceneObjectsStay)
{
    Install("[]");
    StartFactory();
    std::map<std::uint32_t, Ref<SceneObject>> made;
    for (const std::uint32_t nameID : {4u, 9u, 12u, 20u})
        SceneMapFactory::GenerateBlock(
            1, nameID, Entities(), Vector2Int(1, 1), 0.0f,
            [&](bool, Ref<SceneObject> go, Entity, const Vector3&) { made[nameID] = go; });
    // The clean-up component has to be on the entities before they are destroyed, which the
    // assertion below checks after this frame.
    Frame();
    const std::map<std::uint32_t, Entity> clones = Clones();
    for (const std::uint32_t nameID : {4u, 9u, 12u})
    {
        ASSERT_TRUE(Entities().Has<SceneBlockCleanupComponent>(clones.at(nameID)));
        Entities().Destroy(clones.at(nameID));
    }
    Frame();
    Frame();
    Ref<SceneObject> go;
    for (const std::uint32_t nameID : {4u, 9u, 12u})
    {
        EXPECT_FALSE(SceneMapFactory::TryGetCloneObj(nameID, go)) << nameID;
        // The record is gone, but the Ref taken at creation still points to a living object.
        EXPECT_TRUE(made.at(nameID)) << nameID;
    }
    EXPECT_TRUE(SceneMapFactory::TryGetCloneObj(20, go));
    std::size_t shells = 0;
    Query<const SceneBlockCleanupComponent>(Entities()).ForEach([&](const SceneBlockCleanupComponent&) {
        ++shells;
    });
    // Block 20 was not destroyed and still holds its component. A higher count would mean that a
    // destroyed block had left its clean-up component behind.
    EXPECT_EQ(shells, 1u);
}

} // namespace
} // namespace Orvane::Tests
