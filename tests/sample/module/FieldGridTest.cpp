#include "sample/module/FieldGrid.h"
#include "engine/base/Files.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/render/Window.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/grid/GridManager.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "sample/module/FieldLayout.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/TestContent.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::FieldLayout;

/// The field's grid from the sample's tables, with units that claim cells as the field's do, a frame at a
/// time.
class FieldGridTest : public GameWorldTest
{
protected:
    FieldGridTest()
    {
        // The grid is made once the material of its lines is loaded, which takes a graphics device.
        TestContent content;
        content.AddFolder("SO/", ORVANE_SAMPLE_TABLES);
        content.Add("Materials/Grid.mat", Files::Read(ORVANE_SAMPLE_FIELD "/Materials/Grid.mat"));
        content.Add("Shaders/UIGrid.glsl", Files::Read(ORVANE_SAMPLE_FIELD "/Shaders/UIGrid.glsl"));
        content.Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        FieldGrid::Prepare({});
        PumpUntil([] { return FieldGrid::IsReady(); }, [] { Frame(); });
        // The cells are made in the frame after the grid's settings.
        Frame();
    }

    ~FieldGridTest() override { FieldGrid::Exit(); }

    Window m_Window{"Test", 16, 16};

    static Entity Unit(const Vector2Int& cell)
    {
        const Entity unit = Entities().Create();
        BaseManager::Born(Entities(), unit);
        BaseManager::BornTransform(Entities(), unit, FieldLayout::CellCentre(cell.x, cell.y),
                                   Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        FieldGrid::AddUnit(unit);
        return unit;
    }

    /// Puts a unit on another cell at once, as the server's place puts the player.
    static void Move(Entity unit, const Vector2Int& cell)
    {
        const Vector3 centre = FieldLayout::CellCentre(cell.x, cell.y);
        LocalTransform transform = Entities().Get<LocalTransform>(unit);
        transform.position = centre;
        Entities().Set(unit, transform);
        Entities().Set(unit, LocalToWorld{transform.ToMatrix()});
    }

    /// The field's tick, then a frame of the world.
    static void Step(int frames = 1)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            FieldGrid::Tick(Entities());
            Frame();
        }
    }

    static std::vector<Vector2Int> CellsHeldBy(Entity occupier)
    {
        std::vector<Vector2Int> held;
        Query<const GridCellComponent>(Entities()).ForEach([&](const GridCellComponent& cell) {
            if (cell.state == static_cast<std::uint8_t>(GridCellState::Occupied) && cell.occupy == occupier)
                held.push_back(cell.gridPosition);
        });
        return held;
    }
};

using Cells = std::vector<Vector2Int>;

TEST_F(FieldGridTest, AUnitThatStepsIntoACellWhoseClaimIsStillToBeMadeKeepsItsOwn)
{
    const Entity walker = Unit({12, 10});
    Step(3);
    ASSERT_EQ(CellsHeldBy(walker), (Cells{{12, 10}}));

    // The newcomer's claim is made two frames after it first looks at the grid; the walker steps into its
    // cell in between, and would take it with a claim of the very next frame.
    const Entity newcomer = Unit({10, 10});
    Step();
    Move(walker, {10, 10});
    Step(3);
    EXPECT_EQ(CellsHeldBy(newcomer), (Cells{{10, 10}}));
    EXPECT_EQ(CellsHeldBy(walker), (Cells{{12, 10}}));
}

TEST_F(FieldGridTest, UnitsWhoseClaimsLandOnOneCellLeaveItToOneAndTheOtherTakesItOnceItIsFree)
{
    const Entity placed = Unit({10, 10});
    const Entity other = Unit({12, 10});
    Step();
    // Put on the other's cell before either claim is made: both claims are made where the units stand.
    Move(placed, {12, 10});
    Step(3);
    const Cells first = CellsHeldBy(placed);
    const Cells second = CellsHeldBy(other);
    ASSERT_EQ(first.size() + second.size(), 1u) << "one of them holds the cell";
    EXPECT_EQ(first.empty() ? second : first, (Cells{{12, 10}}));

    // The one that holds it walks on to a free cell; the one left standing there takes it.
    const Entity holder = first.empty() ? other : placed;
    const Entity loser = holder == placed ? other : placed;
    Move(holder, {14, 10});
    Step(4);
    EXPECT_EQ(CellsHeldBy(holder), (Cells{{14, 10}}));
    EXPECT_EQ(CellsHeldBy(loser), (Cells{{12, 10}}));
}

TEST_F(FieldGridTest, AUnitLeavesTheCellThatABuildingClaimsToItAlsoWhenItWalksOnInThatFrame)
{
    const Entity walker = Unit({12, 10});
    Step(3);
    ASSERT_EQ(CellsHeldBy(walker), (Cells{{12, 10}}));
    // Placed where the server puts it, over the walker's cell; its claim is made in the frame after the next.
    const Entity building = Entities().Create();
    BaseManager::Born(Entities(), building);
    BaseManager::BornTransform(Entities(), building, FieldLayout::CellCentre(12, 10),
                               Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    GridManager::Born(Entities(), building, GridOccupation::Single, true);
    // So that the occupation pass comes to the walker's claims after the building's.
    Entities().Add(walker, MovableComponent{true});
    Frame();
    Move(walker, {14, 10});
    Step(3);
    EXPECT_EQ(CellsHeldBy(building), (Cells{{12, 10}}));
    EXPECT_EQ(CellsHeldBy(walker), (Cells{{14, 10}}));
}

} // namespace

} // namespace Orvane::Tests
