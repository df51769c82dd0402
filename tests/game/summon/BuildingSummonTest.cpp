/*
 * Drives buildings from server messages and editor records into entities and, for server
 * buildings, out again by removal. A creation call only queues its records; the entities appear
 * when EntityNoDrawCreator::Tick runs, and what the systems derive from them, such as claimed
 * cells, appears after Frame. The tests therefore create, tick and, where needed, step frames
 * before looking an entity up by its unique id. The ids, levels and health figures they expect
 * come from the small JSON tables that the fixture installs.
 */
#include "engine/base/Clock.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/ColliderShape.h"
#include "game/buildings/BuildingManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/BuildingSOConfig.h"
#include "game/grid/GridManager.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/combat/HealthComponent.h"
#include "game/ground/effects/EffectBufElements.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/root/summon/SummonManager.h"
#include "game/tool/ToolComponents.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/game/ecs/GarrisonSample.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// A 20 × 20 grid of unit cells; building 4 is a 2 × 2 attacker with levels 41 and 42, building 5 a garrison
/// with one level.
class BuildingSummonTest : public GameWorldTest
{
protected:
    // The order matters: the tables are installed before they are loaded, the world exists before
    // systems are added to it, and InitGrid(1) names the grid row installed above it.
    BuildingSummonTest()
    {
        // Level numbers count from 1 into a building's levels list: level 1 of building 4 is row
        // 41 with health 300, level 2 is row 42 with health 500. Building 6 lists level 99, which
        // has no row, so a record for it passes the building lookup and fails at the level lookup.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 20, "height": 20, "cellSize": 1}])")
            .Table<BuildingSOConfig>(R"([{"id": 4, "grid": 1, "behavior": 2, "levels": [41, 42],
                                           "colliderMode": 3, "cubeSize": {"x": 1, "y": 1, "z": 1}},
                                          {"id": 5, "behavior": 3, "levels": [51]},
                                          {"id": 6, "levels": [99]}])")
            .Table<BuildingLevelSOConfig>(R"([{"id": 41, "health": 300, "positionY": 0.5, "redDrawID": 9},
                                               {"id": 42, "health": 500},
                                               {"id": 51, "health": 10, "positionY": 0.25}])")
            .Install(m_Content.Path());
        // The results are dropped; the calls are made for their effect on DataSOManager, and come
        // after Install has put the rows in place.
        DataSOManager::Get<GridSOConfig>();
        DataSOManager::Get<BuildingSOConfig>();
        DataSOManager::Get<BuildingLevelSOConfig>();
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        GridManager::InitGrid(1);
        Frame();
        SummonManager::Initialize();
    }

    // The creator is static and outlives the fixture, so it is shut down here to keep one test's
    // queue from reaching the next.
    ~BuildingSummonTest() override { EntityNoDrawCreator::Exit(); }

    // Adds up server and editor buildings. An entity with both components would count twice, but
    // the editor test checks that its plain building has no BuildingComponent.
    static int Made()
    {
        return Query<const BuildingComponent>(Entities()).Count() +
               Query<const ToolBuildingComponent>(Entities()).Count();
    }

    // Gives a default Entity, which tests as false, when no id matches, and the last one visited
    // when several do.
    static Entity ByUniqueID(std::uint32_t uniqueID)
    {
        Entity found;
        Query<const UniqueIDComponent>(Entities()).ForEach([&](Entity entity, const UniqueIDComponent& id) {
            if (id.identify == uniqueID)
                found = entity;
        });
        return found;
    }

    // Appends a record with fixed user 8 and influence 2; a test that needs other values
    // overwrites them through mutable_buildings. Calling mutable_gridpos makes the position
    // present in the message even for cell 0, 0, which differs from a record that has no position.
    static void AddBuilding(msg::CreateBuildings_S2C& message, std::uint32_t uniqueID, int buildingID,
                            int level, int x, int y)
    {
        msg::NetMsgBuilding* const building = message.add_buildings();
        building->set_userid(8);
        building->set_uniqueid(uniqueID);
        building->set_buildingid(buildingID);
        building->set_buildinglevel(level);
        building->set_influence(2);
        building->mutable_gridpos()->set_x(x);
        building->mutable_gridpos()->set_y(y);
    }
};

TEST_F(BuildingSummonTest, ABatchIsMadeTenAtATimeAtItsCellsWithEverythingABuildingNeeds)
{
    msg::CreateBuildings_S2C message;
    // Steps of 3 keep the 2 × 2 footprints one cell apart and inside the grid, since the last
    // starts at 12, 12. Index 7 lands at column 7 % 5 = 2 and row 7 / 5 = 1, so building 107
    // stands at cell 6, 3.
    for (int index = 0; index < 25; ++index)
        AddBuilding(message, static_cast<std::uint32_t>(100 + index), 4, 1, (index % 5) * 3, (index / 5) * 3);
    SummonManager::CreateBuildings(&message);
    // With ten per tick, 25 records take three ticks (10, 10, 5); the fourth shows that the queue
    // is empty.
    EXPECT_EQ(EntityNoDrawCreator::Limit(), 10);
    std::vector<int> made;
    for (int tick = 0; tick < 4; ++tick)
    {
        const int before = Made();
        EntityNoDrawCreator::Tick();
        made.push_back(Made() - before);
    }
    EXPECT_THAT(made, testing::ElementsAre(10, 10, 5, 0));

    // The footprint is claimed once the grid has given the building its cleanup record.
    Frame();
    Frame();
    const Entity building = ByUniqueID(107);
    ASSERT_TRUE(building);
    Vector3 center = GridManager::GridToWorldCenter({6, 3});
    // The height comes from positionY of level row 41, not from the grid.
    center.y = 0.5f;
    EXPECT_EQ(Entities().Get<LocalToWorld>(building).Position(), center);
    const BuildingComponent& component = Entities().Get<BuildingComponent>(building);
    EXPECT_EQ(component.uniqueID, 107u);
    EXPECT_EQ(component.ownerID, 8u);
    EXPECT_EQ(component.level, 1);
    EXPECT_EQ(Entities().Get<HealthComponent>(building).limit, 300);
    EXPECT_EQ(Entities().Get<InfluenceTag>(building).team, 2);
    const ColliderBlob& collider = Entities().Get<BodyCollider>(building).value;
    ASSERT_TRUE(collider);
    EXPECT_FALSE(collider->GetMaterial().IsTrigger()) << "a server building is solid";
    const GridOccupationComponent& occupation = Entities().Get<GridOccupationComponent>(building);
    EXPECT_EQ(occupation.occupation, GridOccupation::Four);
    EXPECT_EQ(occupation.occupiedCells.count, 4) << "the footprint is claimed";
    // Its mesh is drawn over the middle of those cells, the corner where the four meet.
    ASSERT_TRUE(Entities().Has<DrawOffsetComponent>(building));
    // The centre of cell 6, 3 is half a cell short of that corner on both axes, so the offset has
    // to add 0.5 to x and z and leave the height alone.
    EXPECT_EQ(center + Entities().Get<DrawOffsetComponent>(building).offset, Vector3(7.0f, 0.5f, 4.0f));
}

TEST_F(BuildingSummonTest, RecordsWithoutRowsLevelsOrCellsAreRefusedOneByOne)
{
    // The log's runs go by the clock, which only the test moves.
    Clock::Freeze();
    const ConsoleCapture console;
    msg::CreateBuildings_S2C message;
    // Building 4 has levels 1 and 2, so 3 and 0 miss on either side; building 7 has no row, and
    // building 6 leads to the absent level row 99. The fifth record is good and comes after the
    // refused ones, which shows that a refusal does not end the batch.
    AddBuilding(message, 1, 4, 3, 0, 0);
    AddBuilding(message, 2, 4, 0, 0, 0);
    AddBuilding(message, 3, 7, 1, 0, 0);
    AddBuilding(message, 4, 6, 1, 0, 0);
    AddBuilding(message, 5, 4, 2, 10, 10);
    // Built without AddBuilding so that its grid position stays absent. It is the sixth record,
    // hence index 5.
    message.add_buildings()->set_uniqueid(6);
    message.mutable_buildings(5)->set_buildingid(4);
    message.mutable_buildings(5)->set_buildinglevel(1);
    SummonManager::CreateBuildings(&message);
    EntityNoDrawCreator::Tick();
    EXPECT_EQ(console.Count("The building level parameter is invalid: 4 ->level 3"), 1);
    EXPECT_EQ(console.Count("The config cannot be found in the buildingSO: 4"), 1) << "level 0";
    // Refused too, and counted into the next line of the run, which a second after the first brings.
    EXPECT_EQ(console.Count("The config cannot be found in the buildingSO: 7"), 0);
    EXPECT_EQ(console.Count("The config cannot be found in the buildingLevelSO: 99"), 1);
    EXPECT_EQ(console.Count("The building grid position is missing: 6"), 1);
    EXPECT_EQ(Made(), 1);
    EXPECT_EQ(Entities().Get<HealthComponent>(ByUniqueID(5)).limit, 500);
}

TEST_F(BuildingSummonTest, TheOwnerIsTheUsersLow32BitsAndTheTeamTheInfluencesLowByte)
{
    const ConsoleCapture console;
    // The values go past the narrower fields: 4294967301 is 2^32 + 5 and leaves 5, -1 becomes
    // 4294967295, and 7 shifted by 40 bits has nothing in its low half and leaves 0. Influence 258
    // is 256 + 2 and leaves team 2.
    const struct
    {
        std::int64_t userID;
        std::int32_t influence;
        std::uint32_t ownerID;
        std::uint8_t team;
    } cases[] = {
        {4294967301, 258, 5, 2}, {-1, 1, 4294967295u, 1}, {std::int64_t{7} << 40, 2, 0, 2}, {8, 1, 8, 1}};
    msg::CreateBuildings_S2C message;
    for (std::uint32_t index = 0; index < std::size(cases); ++index)
    {
        AddBuilding(message, 10 + index, 4, 1, static_cast<int>(index) * 3, 0);
        message.mutable_buildings(static_cast<int>(index))->set_userid(cases[index].userID);
        message.mutable_buildings(static_cast<int>(index))->set_influence(cases[index].influence);
    }
    // Compared as a difference, so that a count left in the static manager by an earlier test does
    // not matter.
    const int counted = BuildingManager::BuildingCount();
    BuildingManager::AddBuildings(&message);
    EntityNoDrawCreator::Tick();
    EXPECT_EQ(Made(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(BuildingManager::BuildingCount() - counted, Made());
    for (std::uint32_t index = 0; index < std::size(cases); ++index)
    {
        const Entity building = ByUniqueID(10 + index);
        ASSERT_TRUE(building) << cases[index].userID;
        EXPECT_EQ(Entities().Get<BuildingComponent>(building).ownerID, cases[index].ownerID);
        EXPECT_EQ(Entities().Get<InfluenceTag>(building).team, cases[index].team);
    }
    EXPECT_TRUE(console.Errors().empty());
}

TEST_F(BuildingSummonTest, EditorBuildingsAreNeutralClickableTriggersAndOnlyGarrisonsGetSlots)
{
    using Building = ToolBuildingDatabase::Building;
    // The null entry sits between two good ones to show that it is passed over without losing the
    // record behind it.
    const std::vector<std::shared_ptr<Building>> buildings{
        std::make_shared<Building>(
            Building{.uniqueID = 1, .buildingID = 4, .buildingLevel = 1, .gridPos = {4, 7}}),
        nullptr,
        std::make_shared<Building>(WithSampleSlots(
            Building{.uniqueID = 2, .buildingID = 5, .buildingLevel = 1, .gridPos = {9, 9}}))};
    SummonManager::CreateToolBuilding(buildings);
    EntityNoDrawCreator::Tick();
    const Entity plain = ByUniqueID(1);
    const Entity garrison = ByUniqueID(2);
    ASSERT_TRUE(plain && garrison);
    EXPECT_EQ(Entities().Get<InfluenceTag>(plain).team, 0);
    EXPECT_TRUE(Entities().Has<ClickTag>(plain));
    const ColliderBlob& collider = Entities().Get<BodyCollider>(plain).value;
    ASSERT_TRUE(collider);
    EXPECT_TRUE(collider->GetMaterial().IsTrigger());
    EXPECT_EQ(collider->Filter(), StatefulUtils::Neutrality);
    EXPECT_EQ(Entities().Get<ToolBuildingComponent>(plain).occupation, GridOccupation::Four);
    EXPECT_FALSE(Entities().Has<ToolGarrisonComponent>(plain));
    EXPECT_FALSE(Entities().Has<BuildingComponent>(plain));
    const ToolGarrisonComponent& slots = Entities().Get<ToolGarrisonComponent>(garrison);
    EXPECT_EQ(slots.slotAType, BuildingGarrison::Hero);
    EXPECT_THAT(SlotsOf(slots), testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

TEST_F(BuildingSummonTest, RemovalMarksEachQueuedBuildingOnceAndShowsTheEffectPerRequest)
{
    msg::CreateBuildings_S2C message;
    AddBuilding(message, 21, 4, 1, 2, 2);
    AddBuilding(message, 22, 4, 1, 8, 8);
    SummonManager::CreateBuildings(&message);
    EntityNoDrawCreator::Tick();
    Frame();
    const Entity removed = ByUniqueID(21);
    const Entity kept = ByUniqueID(22);
    ASSERT_TRUE(removed && kept);
    // Copied before the removal, since it is compared with the effect's position afterwards.
    const Vector3 position = Entities().Get<LocalToWorld>(removed).Position();

    msg::DestroyBuildings_S2C destroy;
    // Three requests with one repeat and one unknown id: building 21 is marked once but gets two
    // effects, and 99 gets none.
    for (const std::uint32_t id : {21u, 21u, 99u})
        destroy.add_buildings(id);
    BuildingManager::RemoveBuildings(&destroy);
    Frame();
    EXPECT_TRUE(Entities().IsEnabled<RemoveTag>(removed));
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(kept));
    EXPECT_TRUE(Entities().Singleton<BuildingRemoveBufElement>()->empty()) << "the unknown id is dropped";
    const Buffer<EffectPoolBufElement>& effects = *Entities().Singleton<EffectPoolBufElement>();
    ASSERT_EQ(effects.size(), 2u) << "one effect per request";
    EXPECT_EQ(effects[0].effectID, 6003);
    EXPECT_EQ(effects[1].position, position);

    // The same ids arrive again while building 21 is already marked, and its removal still
    // completes.
    BuildingManager::RemoveBuildings(&destroy);
    Frame();
    Frame();
    EXPECT_FALSE(Entities().Exists(removed));
    EXPECT_TRUE(Entities().Exists(kept));
}

} // namespace

} // namespace Orvane::Tests
