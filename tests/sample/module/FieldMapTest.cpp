#include "sample/module/FieldMap.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/SceneMapTables.h"
#include "game/grid/GridManager.h"
#include "game/grid/PathManager.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/grid/PathComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/movement/SteerManager.h"
#include "game/movement/SteerSystems.h"
#include "game/scene/SceneBlockComponents.h"
#include "game/sync/EntityTransformManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldLayout.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/RenderTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::FieldLayout;

class Host final : public Component
{
    ORVANE_TYPE(Host, Component)
};

/// The field's grid with the match's map laid out on it, from the sample's own tables. Without a window the
/// blocks' templates stand in for the content's, whose meshes need a graphics device; with one, a window of
/// `drawnSide` pixels square, the field's own content is there, blocks and units' looks.
class FieldMapTest : public GameWorldTest
{
protected:
    explicit FieldMapTest(int drawnSide = 0)
    {
        TestContent content;
        content.AddFolder("SO/", ORVANE_SAMPLE_TABLES);
        if (drawnSide > 0)
        {
            m_Window.emplace("Test", drawnSide, drawnSide);
            content.AddFolder("", ORVANE_SAMPLE_FIELD);
        }
        else
        {
            for (const char* prefab : {"Blocks/Rock.prefab", "Blocks/Crate.prefab", "Blocks/Wall.prefab"})
                content.Add(prefab, R"({"children": [{"name": "Shape"}]})");
        }
        content.Install(m_Content.Path());
        if (m_Window)
        {
            SystemConfig::Initialize();
            AddressManager::Initialize();
        }

        RoutineHost::SetHost(SceneObject::Create("Driver")->AddComponent<Host>());
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        GridManager::InitGrid(FieldLayout::mc_GridID);
        Frame();
        Frame();
        FieldMap::Load();
        PumpUntil([] { return FieldMap::IsLoaded(); }, [] { Frame(); });
        // The grid marks the blocks' cells in the frame after the last block.
        Frame();
    }

    ~FieldMapTest() override
    {
        FieldMap::Exit();
        if (m_Window)
            DrawManager::Exit();
    }

    /// The cells on which the map's table puts a block.
    static std::set<std::pair<int, int>> BlockCells()
    {
        std::set<std::pair<int, int>> cells;
        for (const auto& row : DataSOManager::Get<SM1001SOConfig>()->datas)
            if (row->blockID > 0)
                cells.emplace(row->gridPos.x, row->gridPos.y);
        return cells;
    }

    static std::set<std::pair<int, int>> ObstacleCells()
    {
        std::set<std::pair<int, int>> cells;
        Query<const GridCellComponent>(Entities()).ForEach([&](const GridCellComponent& cell) {
            if (cell.state == static_cast<std::uint8_t>(GridCellState::Obstacle))
                cells.emplace(cell.gridPosition.x, cell.gridPosition.y);
        });
        return cells;
    }

    static std::pair<int, int> CellOf(const Vector3& position)
    {
        return {FieldLayout::CellOf(position.x), FieldLayout::CellOf(position.z)};
    }

    static Entity Walker(const Vector3& position)
    {
        const Entity walker = Entities().Create();
        BaseManager::Born(Entities(), walker);
        BaseManager::BornTransform(Entities(), walker, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        Entities().Add(walker, MovableComponent{true});
        Entities().Add(walker, SpeedComponent::Birth(FieldLayout::mc_BodyHeight * 8.0f, 0.0f));
        return walker;
    }

    std::optional<Window> m_Window;
};

/// The map drawn as the field draws it, with the player's look, seen from the field's view.
class FieldMapDrawTest : public FieldMapTest
{
protected:
    static constexpr int mc_Side = 120;
    static constexpr float mc_UnitSize = 1.2f;
    static constexpr int mc_PlayerDraw = FieldArt::mc_PlayerUnit;
    /// The lowest rows of a unit's picture, drawn at the level of the flat things on the ground.
    static constexpr int mc_SoleRows = 2;
    /// The mesh of the player's draw row.
    static constexpr int mc_PlayerMesh = 3;

    FieldMapDrawTest() : FieldMapTest(mc_Side)
    {
        // Once laid out the blocks stand in depth as the field lets them.
        FieldMap::Tick(Entities());
        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->SetTag(std::string(Camera::mc_MainTag));
        object->GetTransform().SetRotation(FieldArt::ViewRotation());
        m_Camera = object->AddComponent<Camera>();
        m_Camera->orthographic = true;
        m_Camera->orthographicSize = 1.5f;
        m_Camera->backgroundColor = Color::Black;
        m_Blocks = SceneObject::Find("Blocks");
        DataSOManager::Get<MaterialSOConfig>();
        DataSOManager::Get<MeshesSOConfig>();
        DataSOManager::Get<DrawSOConfig>();
        PumpUntil([] {
            Ref<Material> material;
            Ref<Mesh> mesh;
            return MaterialManager::Get(FieldArt::mc_UnitMaterial, material) &&
                   MeshManager::Get(mc_PlayerMesh, mesh);
        });
    }

    /// Looks at `feet` from where the field's camera would.
    void LookAt(const Vector3& feet) const
    {
        m_Camera->GetTransform().SetPosition(feet + Vector3(0.0f, 0.5f, 0.0f) -
                                             20.0f * (FieldArt::ViewRotation() * Axis::Forward));
    }

    static Entity Unit()
    {
        const Entity unit = Entities().Create(LocalTransform{.scale = mc_UnitSize}, LocalToWorld{});
        Entities().Add(unit, DrawComponent{mc_PlayerDraw});
        Entities().Add(unit, DrawCheckComponent{.draw = false, .boundSize = Vector3(mc_UnitSize)});
        Entities().Add(unit, DrawAnimComponent{.animEnable = false});
        return unit;
    }

    void ShowBlocks(bool show) const { m_Blocks->SetActive(show); }

    /// Enough frames for the culling, which looks about ten times a second while the camera rests, and for
    /// the look's mesh and material to arrive.
    static Texture Shot()
    {
        for (int frame = 0; frame < 8; ++frame)
            Frame();
        return Texture(Screen::Capture());
    }

    Ref<Camera> m_Camera;
    Ref<SceneObject> m_Blocks;
};

TEST(FieldLayoutTest, AnyCoordinateHasACellAndOnlyPositionsNearTheFieldAreTakenFromTheWire)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    const struct
    {
        float coordinate;
        std::int32_t cell;
    } cells[] = {{-20.0f, 0},      {-20.5f, -1},        {19.99f, 39},        {3e38f, highest},
                 {-3e38f, lowest}, {infinity, highest}, {-infinity, lowest}, {std::nanf(""), 0}};
    for (const auto& [coordinate, cell] : cells)
        EXPECT_EQ(FieldLayout::CellOf(coordinate), cell) << coordinate;

    const float farthest = FieldLayout::mc_FarthestFromTheMiddle;
    const struct
    {
        Vector3 position;
        float beyond;
        bool near;
    } positions[] = {{Vector3(0.0f), 0.0f, true},
                     {Vector3(-farthest, farthest, 20.0f), 0.0f, true},
                     {Vector3(farthest * 1.01f, 0.0f, 0.0f), 0.0f, false},
                     {Vector3(farthest * 1.01f, 0.0f, 0.0f), farthest, true},
                     {Vector3(2.5f, -275.0f, 270.0f), 405.0f, true},
                     {Vector3(0.0f, -farthest - 406.0f, 0.0f), 405.0f, false},
                     {Vector3(0.0f, 0.0f, -3e38f), 0.0f, false},
                     {Vector3(0.0f, infinity, 0.0f), 405.0f, false},
                     {Vector3(std::nanf(""), 0.0f, 0.0f), 405.0f, false}};
    for (const auto& [position, beyond, near] : positions)
        EXPECT_EQ(FieldLayout::IsNearTheField(position, beyond), near)
            << position.x << " " << position.y << " " << position.z << " beyond " << beyond;
}

TEST_F(FieldMapTest, TheMatchsBlocksStandOnTheirCellsAndMakeThemObstacles)
{
    const std::set<std::pair<int, int>> cells = BlockCells();
    ASSERT_GE(cells.size(), 20u);
    std::set<std::pair<int, int>> standing;
    Query<const SceneBlockComponent, const LocalTransform>(Entities())
        .ForEach([&](const SceneBlockComponent&, const LocalTransform& transform) {
            const std::pair<int, int> cell = CellOf(transform.position);
            EXPECT_EQ(transform.position.x, FieldLayout::CellCentre(cell.first, cell.second).x);
            EXPECT_EQ(transform.position.z, FieldLayout::CellCentre(cell.first, cell.second).z);
            standing.insert(cell);
        });
    EXPECT_EQ(standing, cells);
    EXPECT_EQ(ObstacleCells(), cells);

    // None of them stands where the field puts the player, a flag or the mine.
    EXPECT_FALSE(cells.contains(CellOf(FieldLayout::StartOf(FieldLayout::mc_PlayerID))));
    for (const FieldLayout::Flag& flag : FieldLayout::mc_Flags)
        EXPECT_FALSE(cells.contains(CellOf(flag.Position())));
}

TEST_F(FieldMapTest, AUnitAskedToCrossAWallGoesRoundIt)
{
    // From above the wall that runs along row 27 to below its middle.
    const std::set<std::pair<int, int>> blocked = ObstacleCells();
    ASSERT_TRUE(blocked.contains({20, 27}));
    const Vector3 start = FieldLayout::CellCentre(20, 30);
    const Vector3 end = FieldLayout::CellCentre(20, 24);
    const Entity walker = Walker(start);
    PathManager::Born(Entities(), walker, {.addMove = 1, .turn = 1, .reachedDistance = 0.1f});
    PathManager::FindPath(walker, start, end);
    Entities().SetEnabled<PathMoveTag>(walker, true);

    std::set<int> columns;
    for (int frame = 0; frame < 400 && Entities().IsEnabled<PathMoveTag>(walker); ++frame)
    {
        Frame(0.05);
        const Vector3 position = Entities().Get<LocalTransform>(walker).position;
        ASSERT_FALSE(blocked.contains(CellOf(position)))
            << "at " << position.x << ", " << position.z << " in frame " << frame;
        columns.insert(CellOf(position).first);
    }
    EXPECT_FALSE(Entities().IsEnabled<PathMoveTag>(walker));
    EXPECT_LT(glm::distance(Entities().Get<LocalTransform>(walker).position, end), 0.2f);
    // The wall spans columns 17 to 22: the walk passes one of its ends.
    EXPECT_TRUE(*columns.begin() < 17 || *columns.rbegin() > 22);
}

TEST_F(FieldMapTest, AUnitThatTheServerMovesStepsOffTheBlockItStartedOn)
{
    const Quaternion upright(1.0f, 0.0f, 0.0f, 0.0f);
    const auto unit = [&](std::uint32_t uniqueID, const Vector3& position) {
        const Entity entity = Walker(position);
        Entities().Add(entity, UniqueIDComponent{uniqueID});
        EntityTransformManager::BornAgent(Entities(), entity, position, upright, 1.0f);
        return entity;
    };
    // On the wall along row 27, nearer its upper side; and one on a free cell.
    const Entity walled = unit(7, FieldLayout::CellCentre(18, 27) + Vector3(0.2f, 0.0f, 0.3f));
    const Vector3 free = FieldLayout::CellCentre(10, 10) + Vector3(0.1f, 0.0f, 0.1f);
    const Entity clear = unit(8, free);
    FieldMap::Tick(Entities());
    for (int frame = 0; frame < 60; ++frame)
        Frame(0.05);
    EXPECT_EQ(Entities().Get<TransformSyncComponent>(walled).position, FieldLayout::CellCentre(18, 28));
    EXPECT_LT(glm::distance(Entities().Get<LocalTransform>(walled).position, FieldLayout::CellCentre(18, 28)),
              0.01f);
    EXPECT_EQ(Entities().Get<TransformSyncComponent>(clear).position, free);
}

TEST_F(FieldMapTest, TheSteeredPlayerSlidesAlongAWallAndNeverEntersIt)
{
    World& world = EntityWorldManager::GetWorld();
    world.GetOrCreateSystem<SteerDetectionSystem>();
    const std::set<std::pair<int, int>> blocked = ObstacleCells();
    const Entity player = Walker(FieldLayout::CellCentre(19, 29));
    SteerManager::Born(Entities(), player);
    // Down and to the right, into the wall along row 27 and on along it.
    const Vector3 heading = glm::normalize(Vector3(1.0f, 0.0f, -1.0f));
    Entities().Set(player, DirectionalSteerComponent{.once = false, .direction = heading});
    for (int frame = 0; frame < 20; ++frame)
    {
        Frame(0.05);
        const Vector3 position = Entities().Get<LocalTransform>(player).position;
        ASSERT_FALSE(blocked.contains(CellOf(position))) << "at " << position.x << ", " << position.z;
    }
    const Vector3 position = Entities().Get<LocalTransform>(player).position;
    EXPECT_EQ(CellOf(position).second, 28) << "it stays above the wall";
    EXPECT_GT(CellOf(position).first, 21) << "it slid along the wall";
}

TEST_F(FieldMapDrawTest, AUnitBesideOrBeforeAWallIsDrawnWhollyInFrontOfItAndOneBeyondItWhollyBehind)
{
    const struct
    {
        const char* name;
        Vector3 feet;
        bool inFront;
    } cases[] = {
        // Against either side of the walls along columns 11 and 28, in the middle of the run and at its near
        // end, where the piece one row nearer lies before the feet.
        {"EastOfColumn11", {-7.99f, 0.0f, 4.5f}, true},
        {"WestOfColumn11", {-9.01f, 0.0f, 4.5f}, true},
        {"EastOfColumn11NearEnd", {-7.99f, 0.0f, 2.2f}, true},
        {"EastOfColumn28", {9.01f, 0.0f, -5.5f}, true},
        {"WestOfColumn28", {7.99f, 0.0f, -4.6f}, true},
        // Against the near side of the walls along rows 27 and 12, and beyond a wall's far side.
        {"BeforeRow27", {0.0f, 0.0f, 6.99f}, true},
        {"BeforeRow12", {0.0f, 0.0f, -8.01f}, true},
        {"BeyondRow27", {0.0f, 0.0f, 8.01f}, false},
        {"BeyondColumn11", {-8.5f, 0.0f, 8.2f}, false},
    };
    const Entity unit = Unit();
    const Vector3 away{100.0f, 0.0f, 100.0f};
    for (const auto& [name, feet, inFront] : cases)
    {
        LookAt(feet);
        Entities().Set(unit, LocalTransform{.position = feet, .scale = mc_UnitSize});
        ShowBlocks(false);
        const Texture alone(Shot());
        Entities().Set(unit, LocalTransform{.position = away, .scale = mc_UnitSize});
        ShowBlocks(true);
        const Texture wall(Shot());
        Entities().Set(unit, LocalTransform{.position = feet, .scale = mc_UnitSize});
        const Texture both(Shot());
        KeepScreenshot(name);

        // The soles, at the height of what lies flat on the ground, are left to the wall as the flat things
        // are.
        int soles = mc_Side;
        for (int y = 0; y < mc_Side && soles == mc_Side; ++y)
            for (int x = 0; x < mc_Side && soles == mc_Side; ++x)
                soles = alone.Pixel(x, y) != Color::Black ? y : soles;
        int overlap = 0;
        int wrong = 0;
        for (int y = soles + mc_SoleRows; y < mc_Side; ++y)
        {
            for (int x = 0; x < mc_Side; ++x)
            {
                if (alone.Pixel(x, y) == Color::Black || wall.Pixel(x, y) == Color::Black)
                    continue;
                ++overlap;
                const Color& front = inFront ? alone.Pixel(x, y) : wall.Pixel(x, y);
                wrong += !testing::Value(both.Pixel(x, y), Shows(front));
            }
        }
        EXPECT_GT(overlap, 100) << name << ": the unit and the wall overlap on the screen";
        EXPECT_EQ(wrong, 0) << name << ": pixels of the " << (inFront ? "unit" : "wall") << " drawn over, of "
                            << overlap;
    }
}

} // namespace

} // namespace Orvane::Tests
