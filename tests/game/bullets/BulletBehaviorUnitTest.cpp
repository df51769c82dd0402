/*
 * Checks the two systems that rebuild or empty an entity's list of behaviour units. Requests are
 * made by enabling a tag on an entity: the adjust tag asks for the row in the control component's
 * `adjust`, the reset tag asks for an empty list. The next frame carries the request out and
 * switches the tag off. The table holds one ordinary row, one with too many cells and one without
 * units, so that each case has a row of its own.
 */
#include "engine/ecs/World.h"
#include "game/bullets/BulletBehaviorUnitSystems.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/bullets/BulletComponents.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <fmt/format.h>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

class BulletBehaviorUnitTest : public GameWorldTest
{
protected:
    BulletBehaviorUnitTest()
    {
        // Builds a unit of 70 cells with the bullet ids 1 to 70, more than the 63 that a unit can
        // hold. As cell n has the id n + 1, the ids show which cells were kept.
        std::string many = R"({"unitID": 8, "bullets": [)";
        for (int cell = 0; cell < 70; ++cell)
            many += fmt::format(R"({}{{"bulletID": {}, "bulletCount": 1, "muzzleIndex": 0}})",
                                cell ? ", " : "", cell + 1);
        many += "]}";
        // The outer text is a format string, so its own braces are doubled. The long unit goes in
        // as an argument, which is not parsed again, and therefore keeps single braces.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<BulletUnitSOConfig>(fmt::format(R"([
                {{"id": 5, "units": [
                    {{"unitID": 3, "delay": 0.25, "loop": true, "angle": 4, "offsetPos": {{"x": 1, "y": 2, "z": 3}},
                      "bullets": [{{"bulletID": 0, "bulletCount": 4, "muzzleIndex": 0}},
                                  {{"bulletID": 7, "bulletCount": 2, "muzzleIndex": 1}}]}},
                    {{"unitID": 0, "bullets": [{{"bulletID": 1, "bulletCount": 1, "muzzleIndex": 0}}]}},
                    {{"unitID": 4, "bullets": [{{"bulletID": 0, "bulletCount": 1, "muzzleIndex": 0}}]}}]}},
                {{"id": 6, "units": [{}]}},
                {{"id": 7}}])",
                                                   many))
            .Install(m_Content.Path());
        CoreWorld();
        World& world = EntityWorldManager::GetWorld();
        // The two systems are created by name, as this fixture does not add the battle group.
        world.GetOrCreateSystem<BulletBehaviorUnitAdjustSystem>();
        world.GetOrCreateSystem<BulletBehaviorUnitResetSystem>();
    }

    /// An entity carrying the units of row `current`, asking for row `adjust` or for a reset.
    static Entity Holder(std::int32_t current, std::int32_t adjust, bool adjustOn, bool resetOn = false)
    {
        const Entity entity = Entities().Create(BulletUnitControlComponent{current, adjust},
                                                BulletUnitAdjustTag{}, BulletUnitResetTag{}, RemoveTag{});
        // All three tags are on the entity from the start and only their enabled state differs.
        // Each is set here, so the tests do not depend on the state in which a tag is created.
        Entities().SetEnabled<BulletUnitAdjustTag>(entity, adjustOn);
        Entities().SetEnabled<BulletUnitResetTag>(entity, resetOn);
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().Add<BehaviorUnitBufElement>(entity);
        // The unit already carried gets an id that is in no row: 52 for row 2. A list that still
        // reads 52 was left alone, while a rebuilt one shows ids from the table.
        if (current >= 1)
            Entities().Append(entity, BehaviorUnitBufElement{{.unitID = 50 + current}});
        return entity;
    }

    static std::vector<std::int32_t> UnitIDs(Entity entity)
    {
        std::vector<std::int32_t> ids;
        for (const BehaviorUnitBufElement& element : Entities().Get<Buffer<BehaviorUnitBufElement>>(entity))
            ids.push_back(element.unit.unitID);
        return ids;
    }

    static const BulletUnitControlComponent& Control(Entity entity)
    {
        return Entities().Get<BulletUnitControlComponent>(entity);
    }
};

TEST_F(BulletBehaviorUnitTest, AnAdjustmentRebuildsTheListFromTheRowsValidStepsInOrder)
{
    // Set up before the first frame, so the count at the end covers the whole test.
    const ConsoleCapture console;
    const Entity entity = Holder(2, 5, true);
    Frame();
    // Row 5 lists the units 3, 0 and 4. The one with id 0 is dropped and the rest keep their
    // order.
    ASSERT_EQ(UnitIDs(entity), (std::vector<std::int32_t>{3, 4}));
    const Buffer<BehaviorUnitBufElement>& units = Entities().Get<Buffer<BehaviorUnitBufElement>>(entity);
    const BehaviorUnit& first = units[0].unit;
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(first.delay, 0.25f);
    EXPECT_EQ(first.angle, 4.0f);
    EXPECT_EQ(first.offsetPos, Vector3(1.0f, 2.0f, 3.0f));
    // The row gives this unit two cells. The one with bullet id 0 is left out, so the cell for
    // bullet 7 moves up to index 0.
    ASSERT_EQ(first.bullets.Length(), 1);
    EXPECT_EQ(first.bullets[0], (BulletCell{7, 2, 1}));
    // A step whose cells all lack a bullet is kept, empty.
    EXPECT_TRUE(units[1].unit.bullets.IsEmpty());
    EXPECT_EQ(Control(entity).current, 5);
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitAdjustTag>(entity));

    // More cells than a unit holds: the first ones stay, and that is said once.
    const Entity crowded = Holder(2, 6, true);
    Frame();
    ASSERT_EQ(UnitIDs(crowded), (std::vector<std::int32_t>{8}));
    const BulletCellList& cells = Entities().Get<Buffer<BehaviorUnitBufElement>>(crowded)[0].unit.bullets;
    EXPECT_EQ(cells.Length(), BulletCellList::Capacity);
    // The last place, index 62, holds bullet id 63, so it was the end of the row that was cut off.
    EXPECT_EQ(cells[BulletCellList::Capacity - 1].bulletID, BulletCellList::Capacity);
    EXPECT_EQ(console.Count("has more than 63 cells"), 1);
}

TEST_F(BulletBehaviorUnitTest, RequestsThatChangeNothingOnlyEndAndAMissingRowCountsAsCarried)
{
    // Adjusting to 0, to -1 or to the row already carried leaves everything as it was. Row 99 does
    // not exist: the list stays but `current` becomes 99. Row 7 exists without units, so the list
    // is emptied.
    const struct
    {
        std::int32_t current;
        std::int32_t adjust;
        std::vector<std::int32_t> units;
        std::int32_t currentAfter;
    } cases[] = {
        {2, 0, {52}, 2}, {2, -1, {52}, 2}, {2, 2, {52}, 2}, {2, 99, {52}, 99}, {2, 7, {}, 7},
    };
    // The entities keep the order of the cases, so one index serves both lists below, and entity 3
    // is the one that asks for row 99.
    std::vector<Entity> entities;
    for (const auto& each : cases)
        entities.push_back(Holder(each.current, each.adjust, true));
    Frame();
    for (std::size_t index = 0; index < entities.size(); ++index)
    {
        EXPECT_EQ(UnitIDs(entities[index]), cases[index].units) << cases[index].adjust;
        EXPECT_EQ(Control(entities[index]).current, cases[index].currentAfter) << cases[index].adjust;
        EXPECT_FALSE(Entities().IsEnabled<BulletUnitAdjustTag>(entities[index])) << cases[index].adjust;
    }

    // Asked again for the row that was missing: nothing happens, since it counts as carried.
    Entities().SetEnabled<BulletUnitAdjustTag>(entities[3], true);
    // `current` and `adjust` are both 99 by now, which makes this the same case as asking for the
    // row already carried.
    Frame();
    EXPECT_EQ(UnitIDs(entities[3]), (std::vector<std::int32_t>{52}));
}

TEST_F(BulletBehaviorUnitTest, AResetEmptiesTheListAndForgetsItsRow)
{
    const Entity filled = Holder(2, 2, false, true);
    // This entity has no row and an empty list from the start, so its reset must also work with
    // nothing to remove.
    const Entity never = Holder(-1, -1, false, true);
    Frame();
    for (const Entity entity : {filled, never})
    {
        EXPECT_TRUE(UnitIDs(entity).empty());
        EXPECT_EQ(Control(entity).current, -1);
        EXPECT_EQ(Control(entity).adjust, -1);
        EXPECT_FALSE(Entities().IsEnabled<BulletUnitResetTag>(entity));
    }
}

} // namespace
} // namespace Orvane::Tests
