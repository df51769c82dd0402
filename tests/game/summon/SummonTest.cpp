/*
 * Puts items, flags, minecarts and monsters into a battle world through their managers and
 * SummonManager, and checks the components they are born with. Items wait for
 * EntityNoDrawCreator::Tick, while flags, carts and monsters need no tick. An item's place and
 * flicker times are drawn from its message's seed, so the tests can expect fixed figures. The last
 * test steps a monster frame by frame through its states by moving an opponent nearer and farther.
 * Managers keep static state between tests, which the fixture's destructor resets.
 */
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/DieComponents.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/elements/StateControl.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/BulletSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "game/data/SceneMapTables.h"
#include "game/field/FlagComponents.h"
#include "game/field/GadaboutStateSystem.h"
#include "game/field/ItemManager.h"
#include "game/field/ItemTag.h"
#include "game/field/MinimapComponents.h"
#include "game/grid/GridManager.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/combat/FlickerComponents.h"
#include "game/ground/combat/HealthComponent.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/targets/TargetComponent.h"
#include "game/ground/targets/TargetComponents.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/root/summon/SummonManager.h"
#include "game/targets/TargetManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::FloatNear;

/// A battle world over a 20 × 20 grid of unit cells, with the tables of the four map objects loaded.
class SummonTest : public GameWorldTest
{
protected:
    SummonTest()
    {
        // A monster's level counts from 1 into the levels list of its config: config 3 at level 2
        // and config 5 at level 1 both lead to row 12 with health 90. Row 11 holds the distances
        // that the state machine test plays against: chase within 5, attack within 1, ignore from
        // 8.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<BulletUnitSOConfig>(R"([{"id": 1, "units": [{"unitID": 1, "total": 1}]}])")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 20, "height": 20, "cellSize": 1}])")
            .Table<GlobalSOConfig>(R"([{"id": 1, "blockRandomRadius": 2, "checkTransformInterval": 0.5}])")
            .Table<UIGlobalSOConfig>(R"([{"id": 1, "uiUpdateInterval": 0.25}])")
            .Table<FlagSOConfig>(R"([{"id": 1, "occupyRadius": 2, "redDrawID": 5, "blueDrawID": 6}])")
            .Table<MinecartSOConfig>(R"([{"id": 1, "miningRadius": 4, "oreCapacity": 10, "health": 50,
                                           "scale": 2, "redDrawID": 7}])")
            .Table<GadaboutSOConfig>(R"([{"id": 3, "classifyID": 30, "levels": [11, 12]},
                                          {"id": 5, "levels": [12], "animIndex": 2, "shadowDrawID": 14,
                                           "shadowOffset": {"x": 0, "y": 1, "z": 0}, "effectDieID": 6}])")
            .Table<GadaboutLevelSOConfig>(R"([{"id": 11, "health": 60, "redDrawID": 8, "ignoreDist": 8,
                                                "chaseDist": 5, "attackDist": 1, "unitID": 1},
                                               {"id": 12, "health": 90, "healthHeal": 3, "unitID": 1}])")
            .Table<ItemSOConfig>(R"([{"id": 2, "redDrawID": 21, "blueDrawID": 22, "minimapID": 4,
                                       "flicker": true, "prepareRange": {"x": 1, "y": 3},
                                       "backRange": {"x": 2, "y": 4}, "recoverTime": 6}])")
            .Table<ItemNodeSOConfig>(R"([{"id": 9, "itemPos": {"x": 10, "y": 0, "z": 20},
                                           "eulerAngles": {"x": 0, "y": 90, "z": 0}}])")
            .Install(m_Content.Path());
        // The lambdas have different types; the unary plus turns them into plain function
        // pointers, so that the braced list has one element type. The results are dropped, as the
        // calls are made to have the tables loaded before the world is set up.
        for (const auto get : {+[] { return DataSOManager::Get<GridSOConfig>() != nullptr; },
                               +[] { return DataSOManager::Get<FlagSOConfig>() != nullptr; },
                               +[] { return DataSOManager::Get<ItemSOConfig>() != nullptr; },
                               +[] { return DataSOManager::Get<BulletUnitSOConfig>() != nullptr; }})
            get();
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        // Set before the grid is made and the first frame runs. Positions in these tests lie in x
        // and z, with y as the height.
        Entities().Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
        GridManager::InitGrid(1);
        Frame();
        SummonManager::Initialize();
    }

    ~SummonTest() override
    {
        EntityNoDrawCreator::Exit();
        ItemManager::Clear();
        // Single tests lower the limit to 5 and log in user 40. Left in place, these would make a
        // later test drop due messages or treat monsters of owner 40 as its own.
        ItemManager::SetItemLimit(ItemManager::mc_DefaultLimit);
        PlayerSelfDatabase::SyncUserID(0);
    }

    // A default Entity means that no id matched. Duplicates go unnoticed here, since the last one
    // visited wins; Count is there to tell them apart.
    static Entity ByUniqueID(std::uint32_t uniqueID)
    {
        Entity found;
        Query<const UniqueIDComponent>(Entities()).ForEach([&](Entity entity, const UniqueIDComponent& id) {
            if (id.identify == uniqueID)
                found = entity;
        });
        return found;
    }

    // Used where a test has to prove that an id is absent or was made exactly once.
    static int Count(std::uint32_t uniqueID)
    {
        int count = 0;
        Query<const UniqueIDComponent>(Entities()).ForEach([&](const UniqueIDComponent& id) {
            count += id.identify == uniqueID ? 1 : 0;
        });
        return count;
    }

    // The triples are unique id, item id and node id, in that order. Influence is fixed at 2,
    // which leads to the blue drawing. The message is returned by value, and the caller keeps it
    // while passing its address on.
    static msg::CreateItems_S2C Items(std::uint32_t seed, std::initializer_list<std::array<int, 3>> items)
    {
        msg::CreateItems_S2C message;
        message.set_seed(seed);
        for (const auto& [uniqueID, itemID, nodeID] : items)
        {
            msg::NetMsgItem* const item = message.add_items();
            item->set_uniqueid(static_cast<std::uint32_t>(uniqueID));
            item->set_itemid(itemID);
            item->set_nodeid(nodeID);
            item->set_influence(2);
        }
        return message;
    }
};

TEST_F(SummonTest, ItemsAreQueuedAndPlacedByTheMessagesSeedAlone)
{
    const ConsoleCapture console;
    // Node 77 has no row, so item 40 is refused although its config 2 exists. It stands first so
    // that any draw spent on it would shift the figures expected for item 41.
    const msg::CreateItems_S2C message = Items(12345, {{40, 2, 77}, {41, 2, 9}, {42, 2, 9}});
    ItemManager::AddItems(&message);
    EXPECT_EQ(console.Count("Item parameter is invalid: 40 config=2 node=77"), 1);
    EXPECT_EQ(Count(41), 0) << "queued for the creator's tick";

    EntityNoDrawCreator::Tick();
    const Entity item = ByUniqueID(41);
    ASSERT_TRUE(item);
    const Vector3 position = Entities().Get<LocalTransform>(item).position;
    // Node 9 lies at 10, 0, 20, so the offset is about 0.842 and -1.798, a length of about 1.985
    // and within blockRandomRadius 2. This and the two times below depend on the number and order
    // of the random draws, so reordering the draws changes the expected figures.
    EXPECT_THAT(position.x, FloatNear(10.842f, 1e-3f));
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_THAT(position.z, FloatNear(18.202f, 1e-3f));
    const FlickerComponent& flicker = Entities().Get<FlickerComponent>(item);
    // Drawn from prepareRange 1 to 3, and the next from backRange 2 to 4; recoverTime is taken
    // from the row as it is.
    EXPECT_THAT(flicker.prepareTime, FloatNear(2.5539f, 1e-4f)) << "the invalid item took no draw";
    EXPECT_THAT(flicker.backTime, FloatNear(2.7903f, 1e-4f));
    EXPECT_EQ(flicker.recoverTime, 6.0f);
    EXPECT_TRUE(Entities().Has<ItemTag>(item));
    EXPECT_EQ(Entities().Get<DrawComponent>(item).drawID, 22) << "a team other than 1 is drawn blue";
    EXPECT_EQ(Entities().Get<MinimapComponent>(item).configID, 4);
    EXPECT_EQ(Count(42), 1) << "the next item is made too, with its own draws";
    EXPECT_NE(Entities().Get<LocalTransform>(ByUniqueID(42)).position, position);
    EXPECT_EQ(ItemManager::ItemCount(), 3) << "the count follows the message";
}

TEST_F(SummonTest, QueuedMessagesAreMadeWhenDueWhileUnderTheLimit)
{
    ItemManager::SetItemLimit(5);
    // The limit is tested per message when it falls due. The first finds 4, under 5, and is made
    // whole, which brings the count to 7; the second finds 7 and is dropped whole, leaving the
    // count at 7.
    ItemManager::Increase(4);
    const msg::CreateItems_S2C first = Items(7, {{61, 2, 9}, {62, 2, 9}, {63, 2, 9}});
    const msg::CreateItems_S2C second = Items(8, {{64, 2, 9}, {65, 2, 9}, {66, 2, 9}});
    ItemManager::AddQueue(1.0f, &first);
    ItemManager::AddQueue(2.0f, &second);
    // Thirty steps of 0.1 make three seconds, past both due times. The tick follows the frame
    // because a due message only queues its items for the creator.
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame(0.1);
        EntityNoDrawCreator::Tick();
        // Frame 8 is the ninth step, about 0.9 seconds in, which stays clear of rounding around
        // the one-second mark.
        if (frame == 8)
        {
            EXPECT_EQ(Count(61), 0) << "not due before one second";
        }
    }
    for (const std::uint32_t id : {61u, 62u, 63u})
    {
        ASSERT_EQ(Count(id), 1) << id;
        EXPECT_TRUE(Entities().Has<MinimapCleanupComponent>(ByUniqueID(id))) << "with its minimap icon";
    }
    EXPECT_EQ(Count(64) + Count(65) + Count(66), 0) << "due over the limit: dropped";
    EXPECT_EQ(ItemManager::ItemCount(), 7);
}

TEST_F(SummonTest, SeedZeroGivesTheLowerEndsAndTheFixedDiagonal)
{
    const msg::CreateItems_S2C message = Items(0, {{50, 2, 9}});
    SummonManager::CreateItems(&message);
    EntityNoDrawCreator::Tick();
    const Entity item = ByUniqueID(50);
    ASSERT_TRUE(item);
    const Vector3 position = Entities().Get<LocalTransform>(item).position;
    // The direction is the diagonal with components of -1/√3, about -0.57735, scaled by the radius
    // 2: x is 10 - 1.1547 = 8.8453 and z is 20 - 1.1547 = 18.8453.
    EXPECT_THAT(position.x, FloatNear(10.0f - 0.57735f * 2.0f, 1e-4f));
    EXPECT_THAT(position.z, FloatNear(20.0f - 0.57735f * 2.0f, 1e-4f));
    // Exact comparison works because the draw adds nothing to the lower ends, 1 and 2, of the two
    // ranges.
    EXPECT_EQ(Entities().Get<FlickerComponent>(item).prepareTime, 1.0f);
    EXPECT_EQ(Entities().Get<FlickerComponent>(item).backTime, 2.0f);
}

TEST_F(SummonTest, FlagsAreMadeAtOnceWithOnlyAWorldMatrix)
{
    const FlagManager::Flag flags[] = {{.influence = 1, .ownerID = 1, .uniqueID = 7, .position = {3, 0, 4}}};
    FlagManager::AddFlags(flags);
    Frame();
    const Entity flag = ByUniqueID(7);
    ASSERT_TRUE(flag);
    EXPECT_EQ(Entities().Get<FlagComponent>(flag).radius, 2.0f);
    EXPECT_EQ(Entities().Get<FlagComponent>(flag).ownerID, 1u);
    // A frame has passed and the position still holds: without a LocalTransform, the matrix
    // written at creation is the flag's sole record of where it stands.
    EXPECT_EQ(Entities().Get<LocalToWorld>(flag).Position(), Vector3(3, 0, 4));
    EXPECT_FALSE(Entities().Has<LocalTransform>(flag));
    EXPECT_FALSE(Entities().Has<ScaleComponent>(flag));
    EXPECT_EQ(Entities().Get<InfluenceTag>(flag).team, 1);
}

TEST_F(SummonTest, MinecartsAndMonstersOfUnknownLevelsAreSkippedSilently)
{
    const ConsoleCapture console;
    // Minecart levels are matched to rows, and level 1 is the one that exists.
    const MineManager::Minecart carts[] = {
        {.influence = 1, .uniqueID = 60, .level = 0},
        {.influence = 1, .uniqueID = 61, .level = 1, .position = {2, 0, 2}},
        {.influence = 1, .uniqueID = 62, .level = 5}};
    SummonManager::CreateMinecarts(carts);
    // Config 3 has two levels, so 0 and 3 miss just outside either end, and config 4 has no row.
    // The good record comes last to show that the skipped ones do not stop the loop.
    const GadaboutManager::Gadabout monsters[] = {{.uniqueID = 70, .configID = 3, .level = 0},
                                                  {.uniqueID = 71, .configID = 3, .level = 3},
                                                  {.uniqueID = 72, .configID = 4, .level = 1},
                                                  {.uniqueID = 73, .configID = 3, .level = 2}};
    SummonManager::CreateGadabouts(monsters);
    // Unlike a refused item, a skipped cart or monster leaves no log line; the absent entity is
    // the sole sign.
    EXPECT_TRUE(console.Errors().empty());

    const Entity cart = ByUniqueID(61);
    ASSERT_TRUE(cart) << "made at once";
    EXPECT_EQ(Count(60) + Count(62), 0);
    EXPECT_EQ(Entities().Get<MinecartComponent>(cart).limitCapacity, 10);
    EXPECT_EQ(Entities().Get<HealthComponent>(cart).limit, 50);
    EXPECT_EQ(Entities().Get<ScaleComponent>(cart).scale, 2.0f);
    EXPECT_EQ(Entities().Get<DrawComponent>(cart).drawID, 7);

    EXPECT_EQ(Count(70) + Count(71) + Count(72), 0);
    const Entity monster = ByUniqueID(73);
    ASSERT_TRUE(monster);
    EXPECT_EQ(Entities().Get<HealthComponent>(monster).limit, 90) << "level 2 is the second listed row";
}

/// Carts and monsters are made alike, but for what only a monster's rows hold: an animation index, a shadow,
/// healing and a death effect.
TEST_F(SummonTest, OnlyMonstersTakeAnimationShadowHealingAndDeathEffectFromTheirRows)
{
    const MineManager::Minecart carts[] = {{.influence = 1, .uniqueID = 61, .level = 1}};
    SummonManager::CreateMinecarts(carts);
    // Healing comes from level row 12, while the animation index, shadow and death effect come
    // from the row of config 5 itself.
    const GadaboutManager::Gadabout monsters[] = {{.uniqueID = 74, .configID = 5, .level = 1}};
    SummonManager::CreateGadabouts(monsters);
    const Entity cart = ByUniqueID(61);
    const Entity monster = ByUniqueID(74);
    ASSERT_TRUE(cart && monster);

    EXPECT_EQ(Entities().Get<DrawAnimComponent>(monster).animIndex, 2);
    ASSERT_TRUE(Entities().Has<DrawShadowComponent>(monster));
    EXPECT_EQ(Entities().Get<DrawShadowComponent>(monster).drawID, 14);
    EXPECT_EQ(Entities().Get<HealthComponent>(monster).heal, 3);
    EXPECT_TRUE(Entities().Has<DieEffectTag>(monster));

    // A cart does carry the animation component, with index 0, so code that tells the two apart
    // cannot go by its presence. The shadow and the effect tag, in contrast, are absent.
    EXPECT_EQ(Entities().Get<DrawAnimComponent>(cart).animIndex, 0);
    EXPECT_FALSE(Entities().Has<DrawShadowComponent>(cart));
    EXPECT_EQ(Entities().Get<HealthComponent>(cart).heal, 0);
    EXPECT_FALSE(Entities().Has<DieEffectTag>(cart));
    for (const Entity entity : {cart, monster})
    {
        EXPECT_TRUE(Entities().Has<MovableComponent>(entity)) << "born a mover";
        EXPECT_TRUE(Entities().Has<TargetTag>(entity)) << "born a target";
    }
}

/// The monster of the local user comes from the server's message through the manager and the summoning,
/// and lives under the state machine as composed.
TEST_F(SummonTest, TheLocalUsersMonsterWandersChasesAndGivesUp)
{
    using State = GadaboutStateID;
    // Set before the message is handled. Monster 80 belongs to this user and is run locally;
    // monster 81 belongs to user 41.
    PlayerSelfDatabase::SyncUserID(40);
    msg::CreateGadabouts_S2C message;
    for (const auto& [uniqueID, ownerID] : {std::pair{80u, 40u}, std::pair{81u, 41u}})
    {
        msg::NetMsgGadabout* const record = message.add_gadabouts();
        record->set_influence(1);
        record->set_ownerid(ownerID);
        record->set_uniqueid(uniqueID);
        record->set_configid(3);
        record->set_level(1);
        // Setting one coordinate is enough to make the position present in the record; the others
        // keep their default of 0.
        record->mutable_position()->set_x(0.0f);
    }
    GadaboutManager::AddGadabouts(&message);
    const Entity monster = ByUniqueID(80);
    const Entity other = ByUniqueID(81);
    ASSERT_TRUE(monster && other);
    const auto state = [](Entity entity) {
        return static_cast<State>(Entities().Get<StateControlComponent>(entity).currentState);
    };
    const auto movable = [&] { return Entities().Get<MovableComponent>(monster).movable; };

    // The states advance one per frame here: the first frame brings Idle, the second Wander.
    Frame();
    EXPECT_EQ(state(monster), State::Idle);
    Frame();
    ASSERT_EQ(state(monster), State::Wander);
    const Vector3 start = Entities().Get<LocalToWorld>(monster).Position();
    for (int frame = 0; frame < 30; ++frame)
        Frame(0.1);
    EXPECT_NE(Entities().Get<LocalToWorld>(monster).Position(), start) << "a wandering monster walks";

    // An opponent that the monster finds by itself, as it finds any target of another team.
    const Entity opponent = Entities().Create();
    BaseManager::Born(Entities(), opponent);
    Entities().Add(opponent, InfluenceTag{2});
    Entities().Add(opponent, UniqueIDComponent{99});
    TargetManager::BornTag(Entities(), opponent);
    // Places the opponent relative to where the monster is now, since it walks between the steps
    // and a fixed point would not keep the intended distance.
    const auto place = [&](const Vector3& offset) {
        const Vector3 position = Entities().Get<LocalToWorld>(monster).Position() + offset;
        BaseManager::BornTransform(Entities(), opponent, position, Quaternion(1, 0, 0, 0), 1.0f);
    };
    // 4 is inside the chase distance of 5 but outside the attack distance of 1.
    place(Vector3(4, 0, 0));
    // The change may take more than one frame, so up to four are allowed, and the assertion below
    // catches a monster that never got there.
    for (int frame = 0; frame < 4 && state(monster) != State::Chase; ++frame)
        Frame();
    ASSERT_EQ(state(monster), State::Chase);
    EXPECT_TRUE(Entities().IsEnabled<BulletUnitTag>(monster));
    EXPECT_EQ(Entities().Get<TargetComponent>(monster).entity, opponent);

    place(Vector3(0.5f, 0, 0));
    Frame();
    EXPECT_FALSE(movable()) << "inside the attack distance it stands";
    // Half a unit beyond the ignore distance of 8 leaves room for a step that the monster may take
    // towards the opponent.
    place(Vector3(8.5f, 0, 0));
    for (int frame = 0; frame < 4 && state(monster) != State::Idle; ++frame)
        Frame();
    EXPECT_EQ(state(monster), State::Idle) << "at the ignore distance it gives up";
    Frame();
    EXPECT_EQ(state(monster), State::Wander);
    EXPECT_EQ(state(other), State::Unknown) << "another owner's monster follows the server";
}

} // namespace

} // namespace Orvane::Tests
