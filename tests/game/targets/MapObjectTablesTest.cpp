/*
 * Loads small JSON tables through the data manager and compares the typed rows with the expected
 * values. Rows that give little more than an id show the defaults, and fuller rows show that given
 * values replace them, including numbers read as enums.
 */
#include "game/data/MapObjectTables.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{
namespace
{

using MapObjectTablesTest = KernelTest;

TEST_F(MapObjectTablesTest, RowsTakeTheirDefaultsWhereTheTableIsSilent)
{
    // The tables are installed before the first `Get`, which then finds these rows.
    TestTables()
        .Table<MinecartSOConfig>(R"([{"id": 1}, {"id": 2, "oreCapacity": 40, "pathFindMode": 3}])")
        .Table<MineFactorySOConfig>(R"j([{"id": 1, "occupation": 2, "gridPos": {"x": 3, "y": 4}}])j")
        .Table<GadaboutSOConfig>(R"([{"id": 1}, {"id": 2, "levels": [5, 6]}])")
        .Table<BoidSOConfig>(R"([{"id": 1, "moveAxis": 2, "initDirection": 4}])")
        .Install(m_Content.Path());

    const auto* carts = DataSOManager::Get<MinecartSOConfig>();
    // Asserted rather than expected, because the next line dereferences the table.
    ASSERT_TRUE(carts);
    const MinecartSOData& cart = *carts->Get(1);
    EXPECT_EQ(cart.oreCapacity, 100);
    EXPECT_EQ(cart.miningRate, 1);
    EXPECT_EQ(cart.animSpeed, 10);
    EXPECT_EQ(cart.colliderMode, CollisionMode::None);
    EXPECT_EQ(cart.cubeSize, Engine::Vector3(0.0f));
    EXPECT_EQ(carts->Get(2)->oreCapacity, 40);
    EXPECT_EQ(carts->Get(2)->pathFindMode, PathFindMode::DiagonalFree);

    const MineFactorySOData& factory = *DataSOManager::Get<MineFactorySOConfig>()->Get(1);
    EXPECT_EQ(factory.health, 1000);
    // Defaults belong to the row type: a factory starts with a box collider and a unit cube, a
    // cart with no collider and a zero cube.
    EXPECT_EQ(factory.colliderMode, CollisionMode::Box);
    EXPECT_EQ(factory.cubeSize, Engine::Vector3(1.0f));
    // The table holds the number 2, which is the enumerator's value and not a count of cells.
    EXPECT_EQ(factory.occupation, GridOccupation::Nine);
    EXPECT_EQ(factory.gridPos, Engine::Vector2Int(3, 4));

    const auto* gadabouts = DataSOManager::Get<GadaboutSOConfig>();
    const GadaboutSOData& gadabout = *gadabouts->Get(1);
    EXPECT_FLOAT_EQ(gadabout.orcaRadius, 0.8f);
    EXPECT_EQ(gadabout.orcaMaxNeighbors, 10);
    EXPECT_EQ(gadabout.bornRadius, Engine::Vector2(1.0f, 1.0f));
    // A missing list reads as empty, whereas row 2 keeps its values in order.
    EXPECT_TRUE(gadabout.levels.empty());
    EXPECT_EQ(gadabouts->Get(2)->levels, (std::vector<int>{5, 6}));

    const BoidSOData& boid = *DataSOManager::Get<BoidSOConfig>()->Get(1);
    EXPECT_EQ(boid.moveAxis, BoidMovementAxis::XZ) << "numbered otherwise than the axis pair";
    EXPECT_EQ(boid.initDirection, BoidInitialDirection::Random);
    EXPECT_EQ(boid.boidMode, BoidMode::FocusTarget);
}

} // namespace
} // namespace Orvane::Tests
