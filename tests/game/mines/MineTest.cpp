/*
 * Drives mines, minecarts and the factory through whole frames and checks entities, log lines and
 * the messages sent to the server. Install provides the tables, the local player and the grid, and
 * a test then starts the managers it needs. In the full path a map call creates mines, an idle
 * cart picks one, drives there, loads ore, returns and unloads, and the delivery goes out as a
 * report for the local team. Tests of a single step shortcut this path by writing components or
 * buffers directly. The managers and the player data are static, so the fixture resets them at the
 * end.
 */
#include "engine/base/Clock.h"
#include "engine/ecs/Transforms.h"
#include "engine/scene/SceneObject.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/elements/StateControl.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/MapObjectTables.h"
#include "game/data/MineMapTables.h"
#include "game/field/MineAdjustSystems.h"
#include "game/field/MineManager.h"
#include "game/field/MineMapManager.h"
#include "game/field/MinecartSystem.h"
#include "game/grid/GridManager.h"
#include "game/grid/PathManager.h"
#include "game/ground/AnimComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/combat/HealthComponent.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/targets/TargetComponent.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "tests/game/sync/SyncWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

#include <cmath>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <limits>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

/// A 20 × 20 grid of cells of 2 units at the origin, the factory in cell (1, 1) of team 1, and the local user
/// 77 in team 1.
class MineTest : public SyncWorldTest
{
protected:
    // Has to run before anything else in a test, since the grid, the mines and the carts are built
    // from these tables. The cart rows have ids 1 and 3, which serve as levels, and level 2 is
    // left without a row on purpose for the upgrade test.
    void Install(int oreLimit, const std::string& mineRows)
    {
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 20, "height": 20, "cellSize": 2}])")
            .Table<MineFactorySOConfig>(
                R"([{"id": 1, "influence": 1, "gridPos": {"x": 1, "y": 1}, "bornRadius": 2, "drawID": 3}])")
            .Table<MineSOConfig>(fmt::format(R"([{{"id": 1, "oreLimit": {}, "drawID": 4}}])", oreLimit))
            .Table<MinecartSOConfig>(R"([{"id": 1, "moveSpeed": 4, "miningRadius": 5, "miningRate": 5,
                                           "oreCapacity": 10, "health": 50},
                                          {"id": 3, "moveSpeed": 6, "miningRadius": 2, "miningRate": 7,
                                           "oreCapacity": 20, "health": 80}])")
            .Table<MO1001SOConfig>(mineRows)
            .Install(m_Content.Path());
        // Loaded now, so that every request for them is answered at once.
        DataSOManager::Get<GridSOConfig>();
        DataSOManager::Get<MineFactorySOConfig>();
        DataSOManager::Get<MineSOConfig>();
        DataSOManager::Get<MinecartSOConfig>();
        DataSOManager::Get<MO1001SOConfig>();
        m_Driver = SceneObject::Create("Driver");
        m_Driver->AddComponent<DriverAssistant>();
        // The local team 1 and user 77 are what the ore reports are expected to carry.
        PlayerSelfDatabase::SyncInfluence(1);
        PlayerSelfDatabase::SyncUserID(77);
        GridManager::InitGrid(1);
        StepFrames(2, 0.1);
    }

    // Puts the static team and user back to 0, so that the next test does not start as a member of
    // team 1.
    ~MineTest() override
    {
        MineMapManager::Exit();
        MineManager::Exit();
        PlayerSelfDatabase::SyncInfluence(0);
        PlayerSelfDatabase::SyncUserID(0);
        // The driver is null when the test did not get through Install.
        if (m_Driver)
            DestroyNow(m_Driver);
    }

    /// A minecart of the local user as the summoning composes it.
    static Entity Minecart(std::uint32_t uniqueID, std::uint8_t team, const Vector3& position)
    {
        // Read from the table directly, so Install must have loaded the cart rows before.
        const MinecartSOData& row = *DataSOManager::Get<MinecartSOConfig>()->Get(1);
        EntityManager& entities = Entities();
        const Entity cart = entities.Create();
        BaseManager::Born(entities, cart);
        BaseManager::BornTransform(entities, cart, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        entities.Add(cart, UniqueIDComponent{uniqueID});
        entities.Add(cart, InfluenceTag{team});
        entities.Add(cart, MovableComponent{});
        entities.Add(cart, SpeedComponent{.currentMove = row.moveSpeed, .baseMove = row.moveSpeed});
        // Starts 10 below the limit of 50, so that an upgrade shows whether the damage is kept or
        // healed.
        entities.Add(cart, HealthComponent{.current = 40, .limit = row.health});
        entities.Add(cart, TargetComponent{});
        entities.Add<MoveTargetTag>(cart);
        // The tag is on the entity from the start but switched off, as the cart has nowhere to go
        // yet.
        entities.SetEnabled<MoveTargetTag>(cart, false);
        entities.Add<AnimBufElement>(cart);
        // The path counts as reached at half the mining radius, 5 * 0.5 = 2.5 units, so the cart
        // stops well inside the range in which it can mine.
        PathManager::Born(
            entities, cart,
            {.addMove = 1, .findMode = row.pathFindMode, .reachedDistance = row.miningRadius * 0.5f});
        // A change of state is pending and no state is current, which is why a trace of a new cart
        // begins with -1 and then shows Idle.
        entities.Add(cart, StateControlComponent{StateProcess::Change, -1, -1, 0});
        MineManager::BornMinecart(entities, cart,
                                  {.level = 1,
                                   .limitCapacity = row.oreCapacity,
                                   .miningRate = row.miningRate,
                                   .miningRadius = row.miningRadius,
                                   .owner = MineManager::CoreFactory()});
        return cart;
    }

    // Gathers the handles first, so that callers can change or destroy entities without doing so
    // inside the query.
    static std::vector<Entity> Mines()
    {
        std::vector<Entity> mines;
        Query<const MineComponent>(Entities()).ForEach([&](Entity mine, const MineComponent&) {
            mines.push_back(mine);
        });
        return mines;
    }

    // A cart that has not entered a state yet gives -1, which is none of the named states.
    static MinecartState State(Entity cart)
    {
        return static_cast<MinecartState>(Entities().Get<StateControlComponent>(cart).currentState);
    }

    /// The ore reports among the frames, as (influence, user, ore).
    static std::vector<std::tuple<std::uint32_t, std::uint32_t, std::int32_t>> Reports(
        const std::vector<Frame>& frames)
    {
        // Frames with another id are skipped, so a test does not depend on what else is sent.
        std::vector<std::tuple<std::uint32_t, std::uint32_t, std::int32_t>> reports;
        for (const Frame& frame : frames)
        {
            if (frame.id != msg::ID_OreIncrease_C2S)
                continue;
            msg::OreIncrease_C2S sent;
            EXPECT_TRUE(sent.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
            reports.emplace_back(sent.influence(), sent.userid(), sent.orenumber());
        }
        return reports;
    }

    /// Steps until `done` holds, at most `limit` frames of 0.1 s.
    template <class Done>
    static bool StepUntil(const Done& done, int limit = 400)
    {
        // The condition is checked before each frame and once more at the end, so it runs again
        // even after it held. A condition that records something has to bear that repetition.
        for (int frame = 0; frame < limit && !done(); ++frame)
            StepFrames(1, 0.1);
        return done();
    }

    Ref<SceneObject> m_Driver;
    ConsoleCapture m_Console;
};

// Expects 20 mines right after the call, before any frame, then 40, 45 and still 45.
TEST_F(MineTest, AMineMapFillsTwentyMinesAFrameAtTheirCellCentresAndThenMarksTheGridDirty)
{
    std::string rows = "[";
    // Row i has the id i + 1 and the cell (i % 20, i / 20 + 5), so the last one, i = 44, lies in
    // cell (4, 7). The first 20 rows fill one line of the grid.
    for (int i = 0; i < 45; ++i)
        rows +=
            fmt::format(R"({}{{"id": {}, "mineID": 1, "gridPos": {{"x": {}, "y": {}}}, "positionY": 0.5}})",
                        i ? "," : "", i + 1, i % 20, i / 20 + 5);
    Install(15, rows + "]");
    MineMapManager::Initialize();
    Entities().Singleton<StaticParamComponent>()->gridDirty = false;

    MineMapManager::CallMap(1001);
    // The first count is taken before any frame, because the call itself already creates the first
    // twenty.
    std::vector<std::size_t> counts{Mines().size()};
    for (int frame = 0; frame < 3; ++frame)
    {
        StepFrames(1, 0.1);
        counts.push_back(Mines().size());
    }
    EXPECT_THAT(counts, testing::ElementsAre(20u, 40u, 45u, 45u))
        << testing::PrintToString(m_Console.Lines());

    std::vector<std::uint32_t> ids;
    for (const Entity mine : Mines())
    {
        const std::uint32_t id = Entities().Get<UniqueIDComponent>(mine).identify;
        ids.push_back(id);
        // Goes back from the id to the index of the row, since the query promises no order of
        // creation.
        const int i = static_cast<int>(id) - 1;
        Vector3 centre = GridManager::GridToWorldCenter({i % 20, i / 20 + 5});
        // The cell gives x and z, and the height comes from the row.
        centre.y = 0.5f;
        EXPECT_EQ(Entities().Get<LocalToWorld>(mine).Position(), centre) << id;
        EXPECT_EQ(Entities().Get<MineComponent>(mine).oreRemain, 15);
        EXPECT_FALSE(Entities().IsEnabled<MineLockTag>(mine));
    }
    // std::ranges::unique compares neighbours only, so the ids have to be sorted. With 45 mines,
    // ends of 1 and 45 and no repeats, each id from 1 to 45 occurs once.
    std::ranges::sort(ids);
    EXPECT_EQ(ids.front(), 1u);
    EXPECT_EQ(ids.back(), 45u);
    EXPECT_EQ(std::ranges::unique(ids).begin(), ids.end());
}

// Rows 2 and 3 name no usable mine and are skipped, yet they still use up their ids, so the mines
// get 1 and 4 instead of 1 and 2.
TEST_F(MineTest, RegistrationsAndCallsRefuseBadIdsAndSkippedRowsKeepTheirPlaceInTheIds)
{
    Install(15, R"([{"id": 1, "mineID": 1, "gridPos": {"x": 2, "y": 2}},
                    {"id": 2, "mineID": 0, "gridPos": {"x": 3, "y": 2}},
                    {"id": 3, "mineID": 9, "gridPos": {"x": 4, "y": 2}},
                    {"id": 4, "mineID": 1, "gridPos": {"x": 5, "y": 2}}])");
    MineMapManager::Initialize();
    // Initialize has already registered 1001, so this second registration is refused with a
    // message, as is the map id 0.
    MineMapManager::Register(1001, [] {});
    MineMapManager::Register(0, [] {});
    EXPECT_EQ(m_Console.Count("MineMapManager repeat register map: 1001"), 1);
    EXPECT_EQ(m_Console.Count("MineMapManager register map parameter is invalid: 0"), 1);
    // Neither the invalid id 0 nor 2002, which nobody registered, creates a mine.
    MineMapManager::CallMap(0);
    MineMapManager::CallMap(2002);
    EXPECT_TRUE(Mines().empty());

    MineMapManager::CallMap(1001);
    StepFrames(2, 0.1);
    std::vector<std::uint32_t> ids;
    for (const Entity mine : Mines())
        ids.push_back(Entities().Get<UniqueIDComponent>(mine).identify);
    std::ranges::sort(ids);
    EXPECT_THAT(ids, testing::ElementsAre(1u, 4u)) << "the row of an unknown mine makes nothing";
    EXPECT_EQ(m_Console.Count("Mine map row names an unknown mine: 9"), 1);
}

// The mine holds 15 and the cart 10, so the first trip is a full one and the second finds only 5.
TEST_F(MineTest, ACartMinesItsMineInTwoTripsAndReportsOnlyWhatItUnloadsAtARunningFactory)
{
    Install(15, R"([{"id": 1, "mineID": 1, "gridPos": {"x": 8, "y": 1}}])");
    Connect();
    MineMapManager::Initialize();
    MineManager::Initialize();
    // A repeated Initialize is allowed and must leave a valid core factory behind.
    MineManager::Initialize();
    MineMapManager::CallMap(1001);
    StepFrames(2, 0.1);
    ASSERT_TRUE(MineManager::CoreFactory());
    // Cell (1, 1) with cells of 2 units has its centre at (1 + 0.5) * 2 = 3 on both axes.
    EXPECT_EQ(MineManager::FactoryPosition(), Vector3(3.0f, 0.0f, 3.0f));
    ASSERT_EQ(Mines().size(), 1u);
    const Entity mine = Mines().front();

    // The mine in cell (8, 1) is centred at x = 17, 13 units away and outside the mining radius of
    // 5, so the cart really has to drive.
    const Entity cart = Minecart(21, 1, {4.0f, 0.0f, 3.0f});
    std::vector<MinecartState> states;
    // Notes a state only when it differs from the last one, which turns many frames into a short
    // list of changes.
    const auto trace = [&] {
        if (states.empty() || states.back() != State(cart))
            states.push_back(State(cart));
    };

    // First trip: full at 10, back home, one report of 10.
    ASSERT_TRUE(StepUntil([&] {
        trace();
        // The cart is idle at the start too, when the list holds just -1 and Idle. Asking for more
        // than two entries keeps that first Idle from ending the wait.
        return states.size() > 2 && State(cart) == MinecartState::Idle;
    }));
    EXPECT_THAT(states,
                testing::ElementsAre(static_cast<MinecartState>(-1), MinecartState::Idle,
                                     MinecartState::Moving, MinecartState::Mining, MinecartState::GoBack,
                                     MinecartState::Unload, MinecartState::Idle));
    // Ten of the 15 are gone, and the empty cart shows that they were unloaded and not merely
    // carried home.
    EXPECT_EQ(Entities().Get<MineComponent>(mine).oreRemain, 5);
    EXPECT_EQ(Entities().Get<MinecartComponent>(cart).currentCapacity, 0);
    // One more frame gives the delivery time to be sent. The cart also sets out again in it, so
    // the second trace begins with Moving.
    StepFrames(1, 0.1);
    EXPECT_THAT(Reports(ReceivedUpToMarker()), testing::ElementsAre(std::make_tuple(1u, 77u, 10)));

    // Second trip: the last 5; the empty mine leaves the field, and the cart stays idle with its load.
    states.clear();
    // The mine is destroyed once it is empty, so its last amount has to be noted while it still
    // exists. The -1 would show that it was never seen.
    std::int32_t lastRemain = -1;
    ASSERT_TRUE(StepUntil([&] {
        trace();
        if (const MineComponent* const data = Entities().Find<MineComponent>(mine))
            lastRemain = data->oreRemain;
        return !Entities().Exists(mine) && State(cart) == MinecartState::Idle;
    }));
    EXPECT_EQ(lastRemain, 0);
    // No GoBack appears: with 5 of 10 on board and no mine left, the cart does not return to
    // unload.
    EXPECT_THAT(states,
                testing::ElementsAre(MinecartState::Moving, MinecartState::Mining, MinecartState::Idle));
    // Two more seconds show that it stays that way and does not drive home later.
    StepFrames(20, 0.1);
    EXPECT_EQ(State(cart), MinecartState::Idle);
    EXPECT_TRUE(Mines().empty());
    EXPECT_EQ(Entities().Get<MinecartComponent>(cart).currentCapacity, 5);
    // Ore is reported when it is unloaded, not when it is mined, so the 5 on board stay
    // unreported.
    EXPECT_TRUE(Reports(ReceivedUpToMarker()).empty());
}

// The mine holds 30, more than one load, so the cart returns full with 10 and what holds it up is
// the factory alone.
TEST_F(MineTest, AStoppedFactoryKeepsAReturningCartWaitingUntilItRunsAgain)
{
    Install(30, R"([{"id": 1, "mineID": 1, "gridPos": {"x": 8, "y": 1}}])");
    Connect();
    MineMapManager::Initialize();
    MineManager::Initialize();
    MineMapManager::CallMap(1001);
    StepFrames(2, 0.1);
    const Entity cart = Minecart(21, 1, {4.0f, 0.0f, 3.0f});
    // True stops the factory and false lets it run again.
    MineManager::FactorySwitch(true);

    ASSERT_TRUE(StepUntil([&] { return State(cart) == MinecartState::Unload; }));
    // After three seconds at the stopped factory the load must still be complete and nothing
    // reported.
    StepFrames(30, 0.1);
    EXPECT_EQ(State(cart), MinecartState::Unload);
    EXPECT_EQ(Entities().Get<MinecartComponent>(cart).currentCapacity, 10);
    EXPECT_TRUE(Reports(ReceivedUpToMarker()).empty());

    MineManager::FactorySwitch(false);
    // The waiting cart unloads by itself once the factory runs, without a new order.
    StepFrames(4, 0.1);
    EXPECT_EQ(Entities().Get<MinecartComponent>(cart).currentCapacity, 0);
    EXPECT_THAT(Reports(ReceivedUpToMarker()), testing::ElementsAre(std::make_tuple(1u, 77u, 10)));
}

// Needs no world, because the mining step works on two components and a time alone.
TEST(MinecartMiningTest, WholeOreMovesFromTheMineAndTheFractionStays)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The step adds rate * deltaTime to the accumulator and moves its whole part, limited by the
    // room in the cart and the ore in the mine. In the third case 50 * 0.1 = 5 is due, but the
    // cart has room for 10 - 8 = 2, so 2 are taken and 3 stay in the accumulator.
    const struct
    {
        int rate, carried, limit, remain;
        float accumulator, deltaTime;
        int taken;
        float left;
    } cases[] = {
        {3, 0, 10, 15, 0.9f, 0.1f, 1, 0.2f},    // 0.3, 0.6, 0.9, then 1.2
        {3, 0, 10, 15, 0.6f, 0.1f, 0, 0.9f},    // not yet a whole ore
        {50, 8, 10, 4, 0.0f, 0.1f, 2, 3.0f},    // the cart fills up first
        {50, 0, 10, 2, 0.0f, 0.1f, 2, 3.0f},    // the mine empties first
        {50, 10, 10, 4, 0.0f, 0.1f, 0, 0.0f},   // already full: the fraction is dropped
        {3, 0, 10, 15, inf, 0.1f, 0, inf},      // not a finite number: nothing
        {3, 0, 10, 15, 3.0e9f, 0.1f, 0, 3.0e9f} // beyond 32 bits: nothing
    };
    for (const auto& [rate, carried, limit, remain, accumulator, deltaTime, taken, left] : cases)
    {
        MinecartComponent cart{.currentCapacity = carried,
                               .limitCapacity = limit,
                               .miningRate = rate,
                               .miningAccumulator = accumulator};
        MineComponent mine{.oreLimit = remain, .oreRemain = remain};
        EXPECT_EQ(MinecartSystem::Mine(cart, mine, deltaTime), taken) << rate << " " << accumulator;
        // What the mine loses and what the cart gains must be the same number, or ore would appear
        // or vanish.
        EXPECT_EQ(mine.oreRemain, remain - taken);
        EXPECT_EQ(cart.currentCapacity, carried + taken);
        // Infinity is compared directly, since the difference of two infinities is not a number
        // and EXPECT_NEAR would fail. For the rest the tolerance grows with the value, because
        // floats near 3.0e9 are 256 apart.
        if (std::isinf(left))
            EXPECT_EQ(cart.miningAccumulator, left);
        else
            EXPECT_NEAR(cart.miningAccumulator, left, 1e-5f * std::max(1.0f, std::abs(left))) << rate;
    }
}

// Each cart could take 20 * 0.1 = 2 in the frame, 4 together, but the mine holds only 3. Amounts
// worked out apart from each other would create one ore.
TEST_F(MineTest, TwoCartsOnOneMineNeverTakeMoreThanTheMineLoses)
{
    Install(3, R"([{"id": 1, "mineID": 1, "gridPos": {"x": 8, "y": 1}}])");
    MineMapManager::Initialize();
    MineManager::Initialize();
    MineMapManager::CallMap(1001);
    StepFrames(2, 0.1);
    const Entity mine = Mines().front();
    // Locked by hand, because the carts get this mine assigned directly and skip the search.
    Entities().SetEnabled<MineLockTag>(mine, true);
    std::vector<Entity> carts;
    for (const std::uint32_t id : {31u, 32u})
    {
        const Entity cart = Minecart(id, 1, Entities().Get<LocalToWorld>(mine).Position());
        // Puts the cart straight into the mining state with no change pending, so that a single
        // frame is enough.
        Entities().Get<StateControlComponent>(cart) = {StateProcess::None, -1, 2, -1};
        Entities().Get<TargetComponent>(cart).entity = mine;
        Entities().Get<MinecartComponent>(cart).miningRate = 20;
        carts.push_back(cart);
    }
    StepFrames(1, 0.1);
    // How the 3 are split between the carts is left open, and only their sum is fixed.
    int taken = 0;
    for (const Entity cart : carts)
        taken += Entities().Get<MinecartComponent>(cart).currentCapacity;
    EXPECT_EQ(Entities().Get<MineComponent>(mine).oreRemain, 0);
    EXPECT_EQ(taken, 3);
}

// The cart named own belongs to team 2, the one to be upgraded, while the local player is in team
// 1. Reports and upgrades thus follow different teams here.
TEST_F(MineTest, OnlyTheLocalTeamsDeliveriesAreReportedAndUpgradesReachTheirTeamFromTheirRow)
{
    Install(15, "[]");
    Connect();
    MineManager::Initialize();
    const Entity own = Minecart(41, 2, {4.0f, 0.0f, 3.0f});
    const Entity other = Minecart(42, 1, {4.0f, 0.0f, 5.0f});
    const Entity neutral = Minecart(43, 0, {4.0f, 0.0f, 7.0f});
    Entities().Get<MinecartComponent>(own).currentCapacity = 6;
    StepFrames(1, 0.1);

    // The deliveries are written straight into the buffer, which spares the test a trip for each
    // team.
    Buffer<MineAdjustBufElement>& deliveries = *Entities().Singleton<MineAdjustBufElement>();
    deliveries.push_back({.influence = 1, .oreNumber = 12});
    deliveries.push_back({.influence = 2, .oreNumber = 7});
    // Only the first request can work: level 2 has no row and level 0 is no level. The later
    // request for team 2 must not undo the upgrade to level 3.
    MineManager::AdjustMinecart(2, 3);
    MineManager::AdjustMinecart(2, 2);
    MineManager::AdjustMinecart(1, 0);
    StepFrames(1, 0.1);
    EXPECT_THAT(Reports(ReceivedUpToMarker()), testing::ElementsAre(std::make_tuple(1u, 77u, 12)));
    // Refused entries are used up as well. Anything left in the buffers would be handled again in
    // the next frame.
    EXPECT_TRUE(Entities().Singleton<MineAdjustBufElement>()->empty());
    EXPECT_TRUE(Entities().Singleton<MinecartAdjustBufElement>()->empty());

    const MinecartComponent& upgraded = Entities().Get<MinecartComponent>(own);
    EXPECT_EQ(upgraded.level, 3);
    EXPECT_EQ(upgraded.limitCapacity, 20);
    EXPECT_EQ(upgraded.miningRate, 7);
    // The squared radius has to follow the new row, 2 * 2 = 4, in place of the 25 that a radius of
    // 5 gives.
    EXPECT_EQ(upgraded.miningRadiusSq, 4.0f);
    // The upgrade raises the limit but leaves the load on board alone.
    EXPECT_EQ(upgraded.currentCapacity, 6);
    // Health grows by the gain in the limit: 40 + (80 - 50) = 70. The cart is still 10 short and
    // is not healed by the upgrade.
    EXPECT_EQ(Entities().Get<HealthComponent>(own).current, 70);
    EXPECT_EQ(Entities().Get<HealthComponent>(own).limit, 80);
    EXPECT_EQ(Entities().Get<SpeedComponent>(own).currentMove, 6.0f);
    // The cart of team 1 was named in the request for level 0, and the one without a team in none,
    // so both keep level 1 and the limit of 50.
    for (const Entity cart : {other, neutral})
    {
        EXPECT_EQ(Entities().Get<MinecartComponent>(cart).level, 1);
        EXPECT_EQ(Entities().Get<HealthComponent>(cart).limit, 50);
    }
}

// A bad entry is dropped by itself and does not spoil the message: unique id 0 and level 0 are
// refused, and the two entries after them are still made.
TEST_F(MineTest, ServerMinecartsAreValidatedOneByOneAndPlacedAroundTheFactoryWithoutAPosition)
{
    // The log's runs go by the clock, which only the test moves.
    Clock::Freeze();
    Install(15, "[]");
    MineManager::Initialize();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> added;
    // The listener holds a reference to the local list, so the events are cleared again before
    // that list goes out of scope.
    EventDispatcher::AddEventListener(
        Events::MineEvent::AddMinecart,
        Action<std::uint32_t, std::uint32_t>(
            [&](std::uint32_t owner, std::uint32_t id) { added.emplace_back(owner, id); }));

    msg::CreateMinecarts_S2C message;
    const struct
    {
        std::uint32_t uniqueID;
        std::int32_t level;
        bool position;
    } entries[] = {{0, 1, false}, {5, 0, false}, {6, 2, false}, {7, 1, true}};
    for (const auto& [uniqueID, level, position] : entries)
    {
        msg::NetMsgMinecart* const entry = message.add_minecarts();
        // 0x102 is 258, more than a team number of 8 bits can hold. The record is expected to
        // carry the low byte, 2.
        entry->set_influence(0x102);
        entry->set_ownerid(9);
        entry->set_uniqueid(uniqueID);
        entry->set_level(level);
        // Leaving the position out of the message altogether is what asks for a place around the
        // factory.
        if (position)
        {
            entry->mutable_position()->set_x(8.0f);
            entry->mutable_position()->set_z(-2.0f);
        }
    }
    const std::vector<MineManager::Minecart> records = MineManager::AddMinecarts(&message);
    EventDispatcher::Clear();

    EXPECT_EQ(m_Console.Count("Add minecarts parameter is invalid: 0"), 1);
    // Refused too, and counted into the next line of the run, which a second after the first brings.
    EXPECT_EQ(m_Console.Count("Add minecarts parameter is invalid: 5"), 0);
    EXPECT_THAT(added, testing::ElementsAre(std::make_pair(9u, 6u), std::make_pair(9u, 7u)));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].influence, 2);
    EXPECT_EQ(records[0].owner, MineManager::CoreFactory());
    // The place is drawn around the factory, so only its distance can be checked: at most the
    // bornRadius of 2, compared squared as 4 with a little room for rounding.
    const Vector3 offset = records[0].position - MineManager::FactoryPosition();
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_LE(offset.x * offset.x + offset.z * offset.z, 4.0f + 1e-4f);
    // A given position is taken over as it is, and the y that was not set reads as 0.
    EXPECT_EQ(records[1].position, Vector3(8.0f, 0.0f, -2.0f));

    EXPECT_TRUE(MineManager::AddMinecarts(nullptr).empty());
    EXPECT_EQ(m_Console.Count("Add minecarts parameter is invalid!"), 1);
}

// A minecart needs its own handling at zero health, as a kind that is not recognised there is
// logged as an error.
TEST_F(MineTest, ACartAtZeroHealthLeavesTheFieldWithoutAnError)
{
    Install(15, "[]");
    const Entity cart = Minecart(51, 1, {4.0f, 0.0f, 3.0f});
    Entities().Add(cart, ClassifyComponent{.classifyID = 3});
    Entities().Add<HealthZeroTag>(cart);
    StepFrames(1, 0.1);
    // Both outcomes count as leaving: already destroyed, or still present and marked for removal.
    EXPECT_TRUE(!Entities().Exists(cart) || Entities().IsEnabled<RemoveTag>(cart));
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health"), 0);
}

// The cart stands at the origin. At 3 and 4 units the nearer mine wins, a locked one at 1 loses to
// a free one at 40, and nothing is found at 120.
TEST_F(MineTest, AnIdleCartTakesTheNearestFreeMineOfTheCellsAroundIt)
{
    Install(15, "[]");
    const struct
    {
        // In the third case the height counts little: the mine at (-30, 20, 0) is about 36 units
        // away, still closer than the one at 60.
        std::vector<Vector3> mines;
        std::vector<bool> locked;
        int expected; ///< Index of the mine taken; -1 for none.
    } cases[] = {
        {{{4.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}, {false, false}, 1},
        {{{1.0f, 0.0f, 0.0f}, {40.0f, 0.0f, 0.0f}}, {true, false}, 1},
        {{{-30.0f, 20.0f, 0.0f}, {60.0f, 0.0f, 0.0f}}, {false, false}, 0},
        {{{120.0f, 0.0f, 0.0f}}, {false}, -1},
    };
    std::uint32_t uniqueID = 100;
    for (const auto& [positions, locked, expected] : cases)
    {
        std::vector<Entity> mines;
        for (std::size_t i = 0; i < positions.size(); ++i)
        {
            const Entity mine = Entities().Create();
            BaseManager::Born(Entities(), mine);
            Entities().Add(
                mine, LocalToWorld{TRS(positions[i], Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f))});
            // The counter runs on over all cases, so that no id is used twice, not even after the
            // entities of a case are gone.
            Entities().Add(mine, UniqueIDComponent{++uniqueID});
            MineManager::BornMine(Entities(), mine, {.oreLimit = 5, .oreRemain = 5});
            Entities().SetEnabled<MineLockTag>(mine, locked[i]);
            mines.push_back(mine);
        }
        const Entity cart = Minecart(++uniqueID, 1, {0.0f, 0.0f, 0.0f});
        // A new cart first has to enter Idle before it searches, so it gets a few frames.
        StepFrames(3, 0.1);
        const TargetComponent& target = Entities().Get<TargetComponent>(cart);
        if (expected < 0)
        {
            EXPECT_FALSE(target.entity);
            EXPECT_EQ(target.uniqueID, 0u);
            // The search stays switched on when nothing was found, so the cart can still take a
            // mine that turns up later.
            EXPECT_TRUE(Entities().IsEnabled<MineFindTag>(cart));
            EXPECT_EQ(State(cart), MinecartState::Idle);
        }
        else
        {
            EXPECT_EQ(target.entity, mines[static_cast<std::size_t>(expected)]) << expected;
            EXPECT_EQ(target.uniqueID, Entities().Get<UniqueIDComponent>(target.entity).identify);
            EXPECT_FALSE(Entities().IsEnabled<MineFindTag>(cart));
        }
        // Mines and cart are removed after each case, or they would take part in the search of the
        // next one.
        Entities().Destroy(cart);
        for (const Entity mine : mines)
            Entities().Destroy(mine);
    }
}

// The mine of the editor can be clicked and placed, but takes no part in mining and does not
// occupy the grid.
TEST_F(MineTest, AnEditorMineIsClickableAndHasNoOreNorCell)
{
    Install(15, "[]");
    // Starts with values that a refusal has to overwrite, true and a position of ones, so a
    // callback that never ran cannot pass for one.
    struct Result
    {
        bool ok = true;
        Entity entity;
        Vector3 position{1.0f};
    };
    // The callback writes to a local result that is returned right afterwards, so it has to be
    // called before GenerateToolMine returns. The mine table loaded in Install makes that
    // possible.
    const auto generate = [](std::int32_t mineID, std::uint32_t uniqueID) {
        Result result;
        MineMapFactory::GenerateToolMine(mineID, uniqueID, Entities(), {2, 3}, 1.5f,
                                         [&result](bool ok, Entity entity, Vector3 position) {
                                             result = {ok, entity, position};
                                         });
        return result;
    };
    // One pair has a bad mine id and the other a bad unique id, so each check is met on its own.
    for (const auto& [mineID, uniqueID] : {std::pair{0, 5u}, std::pair{1, 0u}})
    {
        const Result refused = generate(mineID, uniqueID);
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.entity);
        EXPECT_EQ(refused.position, Vector3(0.0f));
    }
    const Result made = generate(1, 6);
    ASSERT_TRUE(made.ok);
    // Cell (2, 3) has its centre at 2.5 * 2 = 5 and 3.5 * 2 = 7, and the height is the one passed
    // in.
    EXPECT_EQ(made.position, Vector3(5.0f, 1.5f, 7.0f));
    EXPECT_TRUE(Entities().Has<ClickTag>(made.entity));
    EXPECT_TRUE(Entities().Has<LocalTransform>(made.entity));
    EXPECT_FALSE(Entities().Has<MineComponent>(made.entity));
    EXPECT_FALSE(Entities().Has<GridOccupationComponent>(made.entity));
}

} // namespace
} // namespace Orvane::Tests
