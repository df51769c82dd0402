/*
 * Runs buildings through frames of a test world and checks what they notice around them and what
 * follows: behaviour calls, owner panel events, turret aim, removal and queued creation. The
 * BuildingTest fixture installs small JSON tables, listens for the panel event, registers a
 * recording behaviour and adds the battle systems, so a test places units, runs frames and
 * compares what was recorded. A view change found in one frame reaches the behaviour in the next,
 * which is why many tests step once before they compare the calls of a second Step. Step empties
 * the shared m_Calls before its frame, whereas m_Panels grows for the whole test. The last three
 * tests need no world and check the team rule, the layer mask and the order of event records
 * directly.
 */
#include "engine/ecs/Transforms.h"
#include "engine/math/Random.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildingBehaviorManager.h"
#include "game/buildings/BuildingManager.h"
#include "game/buildings/BuildingSystems.h"
#include "game/buildings/EntityBuildingGridAttacher.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/grid/GridManager.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/combat/HealthComponents.h"
#include "game/ground/targets/TargetComponents.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/game/ecs/GarrisonSample.h"
#include "tests/game/ecs/TeamUnit.h"
#include "tests/support/ConsoleCapture.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// (call, building, target) of a behaviour call.
using Call = std::tuple<std::string, std::uint32_t, std::uint32_t>;
/// (show, building, owner, position) of an owner panel event.
using Panel = std::tuple<bool, std::uint32_t, std::uint32_t, Vector3>;

/// Records what the view events make of it; a target id of 99 makes it throw, and the first call for
/// target 77 queues one more request for target 78 while the mailbox is being drained.
class RecordingBehavior final : public BuildingBehaviorBase
{
public:
    // Holds a reference to the fixture's list, so it must not be called once the fixture is gone.
    // It registers as Alarm, the kind that "behavior": 1 in the fixture's table selects, so
    // requests for config 12 end up here.
    explicit RecordingBehavior(std::vector<Call>& calls)
        : BuildingBehaviorBase(BuildingBehavior::Alarm), m_Calls(calls)
    {
    }

    void Begin(const BuildingSOData&, const BuildingLevelSOData&, std::uint32_t building,
               std::uint32_t target, Entity, Vector3) override
    {
        Record("Begin", building, target);
    }
    void Tick(const BuildingSOData&, const BuildingLevelSOData&, std::uint32_t building, std::uint32_t target,
              Entity, Vector3) override
    {
        Record("Tick", building, target);
    }
    void End(const BuildingSOData&, const BuildingLevelSOData&, std::uint32_t building, std::uint32_t target,
             Entity, Vector3) override
    {
        Record("End", building, target);
    }

private:
    void Record(std::string call, std::uint32_t building, std::uint32_t target)
    {
        // Thrown before the call is stored, so a refused call leaves nothing in m_Calls and can be
        // seen in the console output alone.
        if (target == 99)
            throw std::runtime_error("refused");
        m_Calls.emplace_back(std::move(call), building, target);
        // The request is a ViewStay, so it comes back as a Tick. It names target 78 and not 77, so
        // handling it queues nothing further and the drain comes to an end.
        if (target == 77)
            EntityWorldManager::TryGetSystem<BuildingSystem>()->Behavior(BuildingEventType::ViewStay, 12, 1,
                                                                         building, 78, {}, Vector3(0.0f));
    }

    std::vector<Call>& m_Calls;
};

// Tables, dispatcher, behaviour factory, creator and user id are reached through static calls and
// outlive a single test, so whatever a test changes there has to be put back by the destructor.
class BuildingTest : public GameWorldTest
{
protected:
    BuildingTest()
    {
        // Levels count from 1 into the "levels" list: level 1 of config 12 is row 120, level 2 is
        // row 121, and level 3 has no row. The demolish offset of row 120 is what lifts the owner
        // panel by 2 in the panel test.
        TestTables()
            .Table<BuildingSOConfig>(R"([{"id": 12, "behavior": 1, "levels": [120, 121]}])")
            .Table<BuildingLevelSOConfig>(
                R"([{"id": 120, "demolishOffset": {"x": 0, "y": 2, "z": 0}}, {"id": 121}])")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 20, "height": 20, "cellSize": 1}])")
            .Install(m_Content.Path());
        // The dispatch fetches the building table; once cached it answers within the call.
        DataSOManager::Get<BuildingSOConfig>();
        DataSOManager::Get<GridSOConfig>();
        EventDispatcher::Initialize();
        // The listener captures the fixture, so the event must not be raised after the fixture has
        // died; the destructor shuts the dispatcher down while m_Panels still exists.
        EventDispatcher::AddEventListener(
            Events::BuildingEvent::OwnerPanel,
            Action<bool, std::uint32_t, std::uint32_t, Vector3>(
                [this](bool show, std::uint32_t building, std::uint32_t owner, const Vector3& position) {
                    m_Panels.emplace_back(show, building, owner, position);
                }));
        // Kept in a member because the destructor has to hand the same object back to
        // UnregisterBehavior.
        m_Behavior = std::make_shared<RecordingBehavior>(m_Calls);
        BuildingBehaviors::Factory::Instance().RegisterBehavior(m_Behavior);
        // The world has to exist before the battle systems can be added to it.
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    ~BuildingTest() override
    {
        BuildingBehaviors::Factory::Instance().UnregisterBehavior(m_Behavior);
        // Set if the test called UseCreator; otherwise the creator in place was not touched and
        // there is nothing to restore.
        if (m_Installed)
            BuildingManager::SetCreator(std::move(*m_Installed));
        PlayerSelfDatabase::SyncUserID(0);
        EventDispatcher::Exit();
    }

    // A building is an ordinary team unit first, with the building's own id and team, and Born
    // then adds the building part. It therefore stands among the units that other buildings search
    // through.
    static Entity Building(const BuildingManager::Parameter& parameter, const Vector3& position)
    {
        const Entity entity = TeamUnit(Entities(), parameter.influence, parameter.uniqueID, position);
        BuildingManager::Born(Entities(), entity, parameter);
        return entity;
    }

    /// A watchtower of team 1 that sees opponents between 1 and 5.
    static BuildingManager::Parameter Tower(std::uint32_t uniqueID)
    {
        // Owner 4 is the player the panel test gives to its owner unit. Config 12 at level 1 leads
        // to the recording behaviour through row 120. Tests copy this parameter and change single
        // fields, so a new default here affects nearly the whole fixture.
        return {.influence = 1,
                .ownerID = 4,
                .uniqueID = uniqueID,
                .configID = 12,
                .level = 1,
                .triggerMode = BuildingTriggerMode::Opponent,
                .viewRadius = 5.0f,
                .viewBlind = 1.0f};
    }

    // Writes the matrix along with the local transform, so a system that reads the world matrix
    // finds the new place in the next frame without depending on a transform pass having run
    // before it.
    static void Move(Entity entity, const Vector3& position)
    {
        Entities().Get<LocalTransform>(entity).position = position;
        Entities().Get<LocalToWorld>(entity) =
            LocalToWorld{Entities().Get<LocalTransform>(entity).ToMatrix()};
    }

    /// The behaviour calls of the frame.
    std::vector<Call> Step(double seconds = 1.0 / 60.0)
    {
        // Emptied before the frame, so calls of earlier frames do not count. The list is returned
        // as a copy, and a result that a test keeps is not changed by the next Step.
        m_Calls.clear();
        Frame(seconds);
        return m_Calls;
    }

    // Copies the target list as it is now, which runs a frame ahead of the behaviour calls. The
    // result of Find is dereferenced without a test, so the entity must be a living building that
    // has been through Born.
    static std::vector<BuildingTargetBufElement> InView(Entity building)
    {
        const auto& list = *Entities().Find<BuildingTargetBufElement>(building);
        return {list.begin(), list.end()};
    }

    /// Makes buildings with the test's own creator, in the summoning's place until the test ends.
    void UseCreator(BuildingManager::Creator creator)
    {
        BuildingManager::Creator replaced = BuildingManager::SetCreator(std::move(creator));
        // Keeps just the first creator replaced. On a second call the replaced one is the test's
        // own, and restoring that would leave a lambda behind that refers to locals of a finished
        // test.
        if (!m_Installed)
            m_Installed = std::move(replaced);
    }

    std::vector<Call> m_Calls;
    // Not emptied by Step: a test that compares the whole list sees the panel events since its
    // start.
    std::vector<Panel> m_Panels;
    std::shared_ptr<RecordingBehavior> m_Behavior;
    std::optional<BuildingManager::Creator> m_Installed;
};

// Follows one pair through its life. The walker stands at distance 5, exactly on the view radius,
// which counts as inside.
TEST_F(BuildingTest, AnOpponentInTheRingBeginsTicksAndEndsTheBehaviourOneFrameLate)
{
    Building(Tower(11), Vector3(0.0f));
    const Entity walker = TeamUnit(Entities(), 2, 30, Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_THAT(Step(), IsEmpty()) << "the enter waits in the mailbox for a frame";
    EXPECT_THAT(Step(), ElementsAre(Call{"Begin", 11, 30}));
    EXPECT_THAT(Step(), ElementsAre(Call{"Tick", 11, 30}));
    // The step after the move still delivers the stay queued by the frame before. That same step
    // finds distance 9 beyond 5 and queues the exit, which arrives as End one step later.
    Move(walker, Vector3(9.0f, 0.0f, 0.0f));
    EXPECT_THAT(Step(), ElementsAre(Call{"Tick", 11, 30}));
    EXPECT_THAT(Step(), ElementsAre(Call{"End", 11, 30}));
    EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(BuildingTest, TheRingExcludesTheBlindRadiusAndIncludesTheViewRadius)
{
    // Distances are compared squared, with the blind bound strict and the view bound inclusive. At
    // 1.0 the test 1 < 1 fails, 1.001 gives about 1.002 and passes, and 5.0 gives 25 <= 25. The
    // offset (3, 3, 3) gives 27 and is out, so height counts and the ring is really a sphere. Team
    // 0 stays unseen even with ALL, mode None sees nobody, and NAN fails the comparison.
    const struct
    {
        Vector3 offset;
        BuildingTriggerMode mode;
        std::uint8_t team;
        bool seen;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, BuildingTriggerMode::Opponent, 2, false},
        {{1.001f, 0.0f, 0.0f}, BuildingTriggerMode::Opponent, 2, true},
        {{0.0f, 0.0f, 5.0f}, BuildingTriggerMode::Opponent, 2, true},
        {{3.0f, 3.0f, 3.0f}, BuildingTriggerMode::Opponent, 2, false},
        {{3.0f, 0.0f, 0.0f}, BuildingTriggerMode::Opponent, 1, false},
        {{3.0f, 0.0f, 0.0f}, BuildingTriggerMode::Friend, 1, true},
        {{3.0f, 0.0f, 0.0f}, BuildingTriggerMode::ALL, 0, false},
        {{3.0f, 0.0f, 0.0f}, BuildingTriggerMode::None, 2, false},
        {{NAN, 0.0f, 0.0f}, BuildingTriggerMode::ALL, 2, false},
    };
    std::vector<std::uint32_t> expected;
    std::uint32_t uniqueID = 100;
    for (const auto& [offset, mode, team, seen] : cases)
    {
        // Read before the id is raised: the first case has its centre at x = 100, tower 101 and
        // target 1101, the next one 200, 102 and 1102. At 100 apart no ring of radius 5 reaches a
        // neighbouring case.
        const Vector3 center(100.0f * static_cast<float>(uniqueID - 99), 0.0f, 0.0f);
        BuildingManager::Parameter tower = Tower(++uniqueID);
        tower.triggerMode = mode;
        Building(tower, center);
        TeamUnit(Entities(), team, uniqueID + 1000, center + offset);
        if (seen)
            expected.push_back(uniqueID);
    }
    // Queues the enters; the Step in the loop below delivers them.
    Step();
    std::vector<std::uint32_t> begun;
    for (const auto& [call, building, target] : Step())
    {
        EXPECT_EQ(call, "Begin");
        EXPECT_EQ(target, building + 1000) << "a building never sees itself or its neighbours";
        begun.push_back(building);
    }
    // Compares the order too: the seen cases are towers 102, 103 and 106, in the order they were
    // made.
    EXPECT_EQ(begun, expected);
}

TEST_F(BuildingTest, RingsOfEverySizeOverAScatteredFieldSeeExactlyTheTargetsWithinThem)
{
    // Rings of different sizes, far apart and overlapping, one without bound, over targets scattered on both
    // sides of the origin, some exactly on a ring's edge and one nowhere. The towers are made in descending
    // id, so that their order is not that of their ids.
    const struct
    {
        Vector3 center;
        float viewRadius;
        float viewBlind;
    } towers[] = {
        {{0.0f, 0.0f, 0.0f}, 5.0f, 1.0f},     {{-30.0f, 0.0f, 12.0f}, 2.0f, 0.0f},
        {{31.0f, 0.0f, -28.0f}, 11.0f, 3.0f}, {{4.0f, 0.0f, 3.0f}, 0.5f, 0.0f},
        {{-7.5f, 2.0f, -7.5f}, 6.0f, 0.0f},   {{200.0f, 0.0f, 0.0f}, INFINITY, 0.0f},
    };
    std::vector<Vector3> targets;
    targets.reserve(200);
    // A fixed seed gives the same field in each run, so a failure can be repeated.
    Xorshift random(0x51ed5u);
    for (int index = 0; index < 200; ++index)
        targets.emplace_back(random.NextFloat(-40.0f, 40.0f), random.NextFloat(-1.0f, 3.0f),
                             random.NextFloat(-40.0f, 40.0f));
    // Points whose squared distance equals a squared view radius exactly: 25 from the origin for
    // the first three, 4 from the tower at (-30, 0, 12), and 121 from the one at (31, 0, -28). The
    // numbers are whole, so no rounding blurs the edge.
    for (const Vector3& edge :
         {Vector3(5.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, -5.0f), Vector3(3.0f, 0.0f, 4.0f),
          Vector3(-30.0f, 0.0f, 14.0f), Vector3(42.0f, 0.0f, -28.0f)})
        targets.push_back(edge);
    targets.emplace_back(NAN, 0.0f, 0.0f);

    std::vector<Call> expected;
    for (std::uint32_t tower = 0; tower < std::size(towers); ++tower)
    {
        const auto& [center, viewRadius, viewBlind] = towers[tower];
        // Six towers get the ids 6 down to 1. The expected list is filled in the order of making,
        // so the final comparison asks for the towers in that order, with target ids ascending
        // within a tower.
        const auto id = static_cast<std::uint32_t>(std::size(towers)) - tower;
        BuildingManager::Parameter parameter = Tower(id);
        parameter.viewRadius = viewRadius;
        parameter.viewBlind = viewBlind;
        Building(parameter, center);
        for (std::uint32_t target = 0; target < targets.size(); ++target)
        {
            // Tests each pair directly as a reference for what the systems find. INFINITY squared
            // is still INFINITY, so the last tower expects every finite target, while the NAN
            // target fails both comparisons and is expected by none.
            const Vector3 d = targets[target] - center;
            const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
            if (viewBlind * viewBlind < distance && distance <= viewRadius * viewRadius)
                expected.emplace_back("Begin", id, target + 1000);
        }
    }
    // The targets are team 2, opponents of the team 1 towers, and their ids from 1000 up stay
    // clear of the tower ids.
    for (std::uint32_t target = 0; target < targets.size(); ++target)
        TeamUnit(Entities(), 2, target + 1000, targets[target]);
    // The unbounded tower alone contributes 205 entries, the 200 scattered targets and the 5 on
    // edges.
    ASSERT_GT(expected.size(), 200u) << "the unbounded ring sees every finite target";
    Step();
    EXPECT_EQ(Step(), expected);
}

/// Towers made in ascending id, or in descending id so that their order is not that of their ids.
class BuildingOrderTest : public BuildingTest, public testing::WithParamInterface<bool>
{
};

TEST_P(BuildingOrderTest, EachTowerBeginsTicksAndEndsItsTargetsInIdOrderAsTheyComeAndGo)
{
    const bool ascending = GetParam();
    const Vector3 centers[] = {
        {0.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 5.0f}, {30.0f, 0.0f, 0.0f}};
    constexpr std::uint32_t towerCount = std::size(centers);
    // With four towers this gives 1, 2, 3, 4 when ascending and 4, 3, 2, 1 otherwise. The centres
    // stay the same, so the two runs differ in the ids alone.
    const auto idOf = [&](std::uint32_t tower) { return ascending ? tower + 1 : towerCount - tower; };
    for (std::uint32_t tower = 0; tower < towerCount; ++tower)
        Building(Tower(idOf(tower)), centers[tower]);
    std::vector<Vector3> places;
    std::vector<Entity> targets;
    Xorshift random(0x7a11u);
    for (std::uint32_t target = 0; target < 120; ++target)
    {
        places.emplace_back(random.NextFloat(-12.0f, 14.0f), 0.0f, random.NextFloat(-8.0f, 10.0f));
        targets.push_back(TeamUnit(Entities(), 2, 1000 + target, places.back()));
    }
    // The ring rule worked out by hand for the radii 1 and 5 that Tower sets, squared to 1 and 25.
    // It must follow Tower if those radii change.
    const auto sees = [&](std::uint32_t tower, const Vector3& position) {
        const Vector3 d = position - centers[tower];
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        return 1.0f < distance && distance <= 25.0f;
    };

    std::vector<Call> begun;
    for (std::uint32_t tower = 0; tower < towerCount; ++tower)
    {
        for (std::uint32_t target = 0; target < targets.size(); ++target)
        {
            if (sees(tower, places[target]))
                begun.emplace_back("Begin", idOf(tower), 1000 + target);
        }
    }
    // Makes sure that the random field puts enough targets in view for the comparison of order to
    // mean something.
    ASSERT_GT(begun.size(), 40u);
    Step();
    EXPECT_EQ(Step(), begun);

    // Every target moves: some stay in a tower's view, some leave it and some come into it.
    std::vector<Call> ticks;
    // Two lists because of the one-frame delay: the first step after the move still brings a Tick
    // for each pair that was in view before, and the second brings the outcome of comparing the
    // old places with the new.
    std::vector<Call> changes;
    for (std::uint32_t tower = 0; tower < towerCount; ++tower)
    {
        for (std::uint32_t target = 0; target < targets.size(); ++target)
        {
            const Vector3 moved = places[target] + Vector3(2.5f, 0.0f, -1.5f);
            const bool was = sees(tower, places[target]);
            const bool is = sees(tower, moved);
            if (was)
                ticks.emplace_back("Tick", idOf(tower), 1000 + target);
            // Seen before and after is a stay, seen before alone an exit, seen after alone an
            // enter, and a pair never in view adds nothing. The three kinds share one list, so
            // Tick, End and Begin must come mixed by target id rather than grouped by kind.
            if (was || is)
                changes.emplace_back(was && is ? "Tick" : was ? "End" : "Begin", idOf(tower), 1000 + target);
        }
    }
    for (std::uint32_t target = 0; target < targets.size(); ++target)
        Move(targets[target], places[target] + Vector3(2.5f, 0.0f, -1.5f));
    EXPECT_EQ(Step(), ticks);
    EXPECT_EQ(Step(), changes);
    // Without this check a field in which nobody entered or left would pass with Ticks alone.
    for (const char* const kind : {"Tick", "End", "Begin"})
    {
        EXPECT_TRUE(std::ranges::any_of(changes, [&](const Call& call) { return std::get<0>(call) == kind; }))
            << "the move makes some of each: " << kind;
    }
}

// Names the two runs after the order of the ids, so a failure tells which order broke.
INSTANTIATE_TEST_SUITE_P(Ids, BuildingOrderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Ascending" : "Descending";
                         });

TEST_F(BuildingTest, TheLayerTestPassesTargetsWithoutLayersAndAsksForEveryBitOfTheOthers)
{
    // The four targets share one place and one team, so the layers alone decide. Target 31 has no
    // layer component and 32 has an empty mask, and both pass. The L2 of 33 lies within L1 | L2.
    // Target 34 has L2 as well, but its L5 is not in the mask, and one such bit is enough to
    // refuse it.
    BuildingManager::Parameter tower = Tower(11);
    tower.targetLayers = TargetLayer::L1 | TargetLayer::L2;
    Building(tower, Vector3(0.0f));
    TeamUnit(Entities(), 2, 31, Vector3(3.0f, 0.0f, 0.0f));
    const Entity none = TeamUnit(Entities(), 2, 32, Vector3(3.0f, 0.0f, 0.0f));
    Entities().Add(none, TargetLayerComponent{TargetLayer::None});
    const Entity inside = TeamUnit(Entities(), 2, 33, Vector3(3.0f, 0.0f, 0.0f));
    Entities().Add(inside, TargetLayerComponent{TargetLayer::L2});
    const Entity outside = TeamUnit(Entities(), 2, 34, Vector3(3.0f, 0.0f, 0.0f));
    Entities().Add(outside, TargetLayerComponent{TargetLayer::L2 | TargetLayer::L5});
    Step();
    EXPECT_THAT(Step(), ElementsAre(Call{"Begin", 11, 31}, Call{"Begin", 11, 32}, Call{"Begin", 11, 33}))
        << "in ascending target id";
}

TEST_F(BuildingTest, EventsComeInAscendingTargetIdWhateverOrderTheTargetsAreFoundIn)
{
    // Targets made out of id order, some in another archetype, so that the frame finds them in neither.
    BuildingManager::Parameter tower = Tower(11);
    tower.targetLayers = TargetLayer::L1 | TargetLayer::L2;
    Building(tower, Vector3(0.0f));
    std::uint32_t made = 0;
    for (const std::uint32_t id : {47U, 12U, 90U, 33U, 5U, 61U})
    {
        const Entity target =
            TeamUnit(Entities(), 2, id, Vector3(2.0f + 0.1f * static_cast<float>(made), 0.0f, 0.0f));
        // The counter picks the first, third and fifth made, so 47, 90 and 5 get the extra
        // component while 12, 33 and 61 stay as they were. The places run from x = 2.0 to 2.5,
        // well inside the ring.
        if (made++ % 2 == 0)
            Entities().Add(target, TargetLayerComponent{TargetLayer::L2});
    }
    const auto calls = [](std::string_view call, std::initializer_list<std::uint32_t> targets) {
        std::vector<Call> expected;
        for (const std::uint32_t target : targets)
            expected.emplace_back(std::string(call), 11, target);
        return expected;
    };
    Step();
    EXPECT_EQ(Step(), calls("Begin", {5, 12, 33, 47, 61, 90}));

    // Two targets of one id: the second is a pair of its own, merged after the first.
    TeamUnit(Entities(), 2, 33, Vector3(3.0f, 0.0f, 1.0f));
    // The expected calls once the second 33 is noticed: its Begin stands between the Tick of the
    // first 33 and that of 47, so sorting by id must also hold across kinds of event.
    std::vector<Call> expected = calls("Tick", {5, 12, 33});
    expected.emplace_back("Begin", 11, 33);
    for (const Call& call : calls("Tick", {47, 61, 90}))
        expected.push_back(call);
    // Still brings the six stays queued before the second 33 existed. The next step carries its
    // Begin, and the one after that a Tick for both, so equal ids are not folded into one.
    EXPECT_EQ(Step(), calls("Tick", {5, 12, 33, 47, 61, 90}));
    EXPECT_EQ(Step(), expected);
    EXPECT_EQ(Step(), calls("Tick", {5, 12, 33, 33, 47, 61, 90}));
}

TEST_F(BuildingTest, ABuildingThatSeesSeveralTeamsMeetsTheirTargetsInOneOrderOfIds)
{
    // The ids are those of the first tower; the later ones add 100 and 200. The towers are team 1,
    // so Friend leaves 43 and 46 and Opponent the other five. Target 48 is neutral and is missing
    // even from the ALL case.
    const struct
    {
        BuildingTriggerMode mode;
        std::vector<std::uint32_t> seen;
    } cases[] = {
        {BuildingTriggerMode::ALL, {41, 42, 43, 44, 45, 46, 47}},
        {BuildingTriggerMode::Friend, {43, 46}},
        {BuildingTriggerMode::Opponent, {41, 42, 44, 45, 47}},
    };
    // Teams by target: 2, 3, 1, 2, 3, 1, 2 and a neutral 0, interleaved in id.
    const std::uint8_t teams[] = {2, 3, 1, 2, 3, 1, 2, 0};
    for (std::uint32_t tower = 0; tower < std::size(cases); ++tower)
    {
        BuildingManager::Parameter parameter = Tower(11 + tower);
        parameter.triggerMode = cases[tower].mode;
        const Vector3 center(100.0f * static_cast<float>(tower), 0.0f, 0.0f);
        Building(parameter, center);
        // Ids go up with the index while the teams alternate, so finding targets team by team
        // would give 41, 44, 47, 42 and so on. The z offsets end at 0.7, which keeps the eight
        // targets inside the ring.
        for (std::uint32_t target = 0; target < std::size(teams); ++target)
            TeamUnit(Entities(), teams[target], 100 * tower + 41 + target,
                     center + Vector3(2.0f, 0.0f, 0.1f * target));
    }
    Step();
    std::vector<Call> expected;
    for (std::uint32_t tower = 0; tower < std::size(cases); ++tower)
    {
        for (const std::uint32_t target : cases[tower].seen)
            expected.emplace_back("Begin", 11 + tower, 100 * tower + target);
    }
    EXPECT_EQ(Step(), expected);
}

TEST_F(BuildingTest, TheDispatchReadsTheRowsOfTheTablesCachedNow)
{
    Building(Tower(11), Vector3(0.0f));
    TeamUnit(Entities(), 2, 30, Vector3(3.0f, 0.0f, 0.0f));
    Step();
    EXPECT_THAT(Step(), ElementsAre(Call{"Begin", 11, 30}));

    // The tables are given back and loaded anew with the building kind's levels.
    const auto reload = [&](std::string_view levels) {
        // The cached tables have to go first, or the new rows would not be read. The doubled
        // braces in the format string stand for literal ones, and the single pair takes the list
        // of levels. The final Get caches the building table again before the next frame asks for
        // it.
        DataSOManager::Exit();
        TestTables()
            .Table<BuildingSOConfig>(fmt::format(R"([{{"id": 12, "behavior": 1, "levels": {}}}])", levels))
            .Table<BuildingLevelSOConfig>(R"([{"id": 120}])")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 20, "height": 20, "cellSize": 1}])")
            .Install(m_Content.Path());
        return DataSOManager::Get<BuildingSOConfig>() != nullptr;
    };
    // Now the kind has no level 1.
    ASSERT_TRUE(reload("[]"));
    // The stay queued by the frame before asks for level 1, finds no row and is dropped rather
    // than kept: after the next reload there is one Tick, not two.
    EXPECT_THAT(Step(), IsEmpty());

    ASSERT_TRUE(reload("[120]"));
    EXPECT_THAT(Step(), ElementsAre(Call{"Tick", 11, 30}));
}

TEST_F(BuildingTest, TargetsComeAndGoFromTheListAtOnceAndTheDyingLeave)
{
    const Entity tower = Building(Tower(11), Vector3(0.0f));
    const Entity near = TeamUnit(Entities(), 2, 40, Vector3(2.0f, 0.0f, 0.0f));
    const Entity far = TeamUnit(Entities(), 2, 41, Vector3(4.0f, 0.0f, 0.0f));
    Step();
    // The list is full after a single step, although no Begin has been called yet.
    EXPECT_EQ(InView(tower).size(), 2u);
    // The dying target leaves the list in the next frame and its End follows a frame later, just
    // as if it had walked out of the ring.
    Entities().SetEnabled<DieTag>(near, true);
    Step();
    ASSERT_EQ(InView(tower).size(), 1u);
    EXPECT_EQ(InView(tower)[0].entity, far);
    EXPECT_THAT(Step(), ElementsAre(Call{"End", 11, 40}, Call{"Tick", 11, 41}));

    // The target walks out at the moment the building is removed, which would otherwise raise an
    // exit. The first step is not compared, since the stay of target 41 queued earlier may still
    // come out in it.
    Entities().SetEnabled<RemoveTag>(tower, true);
    Move(far, Vector3(9.0f, 0.0f, 0.0f));
    Step();
    EXPECT_THAT(Step(), IsEmpty()) << "a removed building raises no exits";
}

TEST_F(BuildingTest, APausedWorldKeepsTheRequestsAndATimelessFrameComputesNothing)
{
    Building(Tower(11), Vector3(0.0f));
    const Entity walker = TeamUnit(Entities(), 2, 30, Vector3(3.0f, 0.0f, 0.0f));
    Step();
    PauseState::SetApplicationPause(true);
    EXPECT_THAT(Step(), IsEmpty());
    EXPECT_THAT(Step(), IsEmpty());
    PauseState::SetApplicationPause(false);
    // The enter was queued before the pause and a stay by each of the two paused frames, so three
    // calls arrive in one frame.
    EXPECT_THAT(Step(), ElementsAre(Call{"Begin", 11, 30}, Call{"Tick", 11, 30}, Call{"Tick", 11, 30}))
        << "the detection went on; what it queued comes out in order";

    // The first frame without time still empties the mailbox, which holds the stay found by the
    // frame before. It does not compare places, so the move goes unnoticed until a frame with time
    // queues the exit.
    Move(walker, Vector3(9.0f, 0.0f, 0.0f));
    EXPECT_THAT(Step(0.0), ElementsAre(Call{"Tick", 11, 30})) << "the last frame's stay";
    EXPECT_THAT(Step(0.0), IsEmpty()) << "no time: nothing is compared";
    Step();
    EXPECT_THAT(Step(), ElementsAre(Call{"End", 11, 30}));
}

TEST_F(BuildingTest, TheDispatchTakesWhatBehavioursQueueAndSurvivesOneThatThrows)
{
    const ConsoleCapture console;
    // No building is made in this test, so the detection finds nothing and the calls come from the
    // requests queued by hand.
    TeamUnit(Entities(), 2, 77, Vector3(50.0f, 0.0f, 0.0f));
    TeamUnit(Entities(), 2, 99, Vector3(60.0f, 0.0f, 0.0f));
    TeamUnit(Entities(), 2, 31, Vector3(70.0f, 0.0f, 0.0f));
    const BuildingSystem* const system = EntityWorldManager::TryGetSystem<BuildingSystem>();
    // Five requests in one pass. The first throws and is reported without stopping the others, 77
    // begins and queues 78, and 31 ends. The last two carry a config id of 0 and a building id of
    // 0 and are dropped.
    system->Behavior(BuildingEventType::ViewEnter, 12, 1, 11, 99, {}, Vector3(0.0f));
    system->Behavior(BuildingEventType::ViewEnter, 12, 1, 11, 77, {}, Vector3(0.0f));
    system->Behavior(BuildingEventType::ViewExit, 12, 1, 11, 31, {}, Vector3(0.0f));
    system->Behavior(BuildingEventType::ViewEnter, 0, 1, 11, 31, {}, Vector3(0.0f));
    system->Behavior(BuildingEventType::ViewEnter, 12, 1, 0, 31, {}, Vector3(0.0f));
    EXPECT_THAT(Step(), ElementsAre(Call{"Begin", 11, 77}, Call{"End", 11, 31}, Call{"Tick", 11, 78}))
        << "the request queued during the pass comes last, in the same pass";
    EXPECT_EQ(console.Count("refused"), 1);
    EXPECT_TRUE(Entities().Singleton<BuildingEventBufElement>()->empty());

    // The manager takes the event type as a number, and 2 comes out as Tick. Of the three calls
    // the second names a target that no unit has, and the third asks for level 3, for which kind
    // 12 has no row.
    BuildingManager::Behavior(2, 12, 1, 11, 31);
    BuildingManager::Behavior(2, 12, 1, 11, 555);
    BuildingManager::Behavior(2, 12, 3, 11, 31);
    EXPECT_THAT(Step(), ElementsAre(Call{"Tick", 11, 31}))
        << "an unknown target or a level without a row is dropped";
}

TEST_F(BuildingTest, TheOwnersPlayerOpensAndClosesThePanelAtTheDemolishPoint)
{
    BuildingManager::Parameter tower = Tower(11);
    // The tower's other fields stay as they are, and both units are of its own team, so the view
    // ring plays no part here. The stranger stands right on the tower but is player 5, not the
    // owner 4.
    tower.ownerRadius = 2.0f;
    Building(tower, Vector3(1.0f, 0.0f, 0.0f));
    const Entity owner = TeamUnit(Entities(), 1, 50, Vector3(9.0f, 0.0f, 0.0f));
    Entities().Add(owner, PlayerIDComponent{4});
    const Entity stranger = TeamUnit(Entities(), 1, 51, Vector3(1.0f, 0.0f, 0.0f));
    Entities().Add(stranger, PlayerIDComponent{5});
    Step();
    Step();
    EXPECT_THAT(m_Panels, IsEmpty());
    // Now exactly 2 from the tower, and the edge counts as inside. Two steps are needed because
    // the panel event is found in one frame and raised in the next. Its position is the tower's
    // (1, 0, 0) plus the demolish offset (0, 2, 0).
    Move(owner, Vector3(3.0f, 0.0f, 0.0f));
    Step();
    Step();
    EXPECT_THAT(m_Panels, ElementsAre(Panel{true, 11, 4, Vector3(1.0f, 2.0f, 0.0f)}));
    Step();
    EXPECT_EQ(m_Panels.size(), 1u) << "standing there raises nothing";
    // At 2.5 from the tower the owner is outside again, and the closing event repeats the owner
    // and the position of the opening one.
    Move(owner, Vector3(3.5f, 0.0f, 0.0f));
    Step();
    Step();
    EXPECT_THAT(m_Panels, ElementsAre(Panel{true, 11, 4, Vector3(1.0f, 2.0f, 0.0f)},
                                      Panel{false, 11, 4, Vector3(1.0f, 2.0f, 0.0f)}));
}

TEST_F(BuildingTest, AServerRemovalQueuesEveryIdClosesThePanelsAndLowersTheCount)
{
    Building(Tower(11), Vector3(0.0f));
    BuildingManager::Increase(2);
    // Just id 11 belongs to a building here. The ids 12 and 13 are queued and raise a closing
    // event all the same, with owner 0 and a zero position. No frame runs, so all of this happens
    // within the call.
    msg::DestroyBuildings_S2C message;
    message.add_buildings(11);
    message.add_buildings(12);
    message.add_buildings(13);
    BuildingManager::RemoveBuildings(&message);
    EXPECT_EQ(BuildingManager::BuildingCount(), 0) << "the count never falls below 0";
    std::vector<std::uint32_t> queued;
    for (const BuildingRemoveBufElement& element : *Entities().Singleton<BuildingRemoveBufElement>())
        queued.push_back(element.uniqueID);
    EXPECT_THAT(queued, ElementsAre(11u, 12u, 13u));
    ASSERT_EQ(m_Panels.size(), 3u);
    EXPECT_EQ(m_Panels[0], (Panel{false, 11, 0, Vector3(0.0f)}));

    const ConsoleCapture console;
    // A null message is reported with one console line and then ignored.
    BuildingManager::RemoveBuildings(nullptr);
    EXPECT_EQ(console.Count("Remove buildings parameter is invalid!"), 1);
}

TEST_F(BuildingTest, ABuildingAtZeroHealthIsRemoved)
{
    const Entity tower = Building(Tower(11), Vector3(0.0f));
    Entities().Add(tower, ClassifyComponent{12});
    Entities().Add(tower, HealthZeroTag{});
    BuildingManager::Increase(1);
    Step();
    EXPECT_EQ(BuildingManager::BuildingCount(), 0);
    // Both outcomes count as removed: the entity may be destroyed by the end of the frame or just
    // marked for it. The closing panel event has the same form as for a server removal, with owner
    // 0 and a zero position.
    EXPECT_TRUE(!Entities().Exists(tower) || Entities().IsEnabled<RemoveTag>(tower));
    EXPECT_THAT(m_Panels, ElementsAre(Panel{false, 11, 0, Vector3(0.0f)}));
}

TEST_F(BuildingTest, TheTurretAimsAtTheNearestValidTargetAndResetsOnceWhenNoneIsLeft)
{
    const Entity tower = Building(Tower(11), Vector3(0.0f));
    Entities().Add(tower, BulletTargetComponent{});
    Entities().Add(tower, BulletUnitTag{});
    Entities().Add(tower, BulletUnitResetTag{});
    // Both tags are present but switched off, so finding one enabled later shows that a frame has
    // switched it on.
    Entities().SetEnabled<BulletUnitTag>(tower, false);
    Entities().SetEnabled<BulletUnitResetTag>(tower, false);
    const Entity far = TeamUnit(Entities(), 2, 40, Vector3(4.0f, 0.0f, 0.0f));
    // Straight above the tower at distance 3, against 4 for the other, so the aim measures height
    // as well. The nearer one has the higher id, which rules out a choice by id.
    const Entity near = TeamUnit(Entities(), 2, 41, Vector3(0.0f, 3.0f, 0.0f));
    Step();
    Step();
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(tower).target, near);
    EXPECT_TRUE(Entities().IsEnabled<BulletUnitTag>(tower));

    // Switched off by hand so that the next check proves a new signal for the new target.
    Entities().SetEnabled<BulletUnitTag>(tower, false);
    Entities().SetEnabled<DieTag>(near, true);
    Step();
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(tower).target, far) << "it takes the other";
    EXPECT_TRUE(Entities().IsEnabled<BulletUnitTag>(tower));

    // With both targets gone the aim falls back to the empty entity and the reset tag is raised.
    // The test then switches the tag off, and one more frame without a target must leave it off.
    Entities().Destroy(far);
    Step();
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(tower).target, Entity{});
    EXPECT_TRUE(Entities().IsEnabled<BulletUnitResetTag>(tower));
    Entities().SetEnabled<BulletUnitResetTag>(tower, false);
    Step();
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitResetTag>(tower)) << "once";
}

TEST_F(BuildingTest, EqualDistancesKeepTheEarlierEntryAndAListedTargetIsKept)
{
    const Entity tower = Building(Tower(11), Vector3(0.0f));
    Entities().Add(tower, BulletTargetComponent{});
    const Entity first = TeamUnit(Entities(), 2, 40, Vector3(3.0f, 0.0f, 0.0f));
    // Both stand at distance 3 on opposite sides, so neither is nearer and the entry earlier in
    // the list, id 40, wins.
    const Entity second = TeamUnit(Entities(), 2, 41, Vector3(-3.0f, 0.0f, 0.0f));
    Step();
    Step();
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(tower).target, first);
    // Now nearer, 2 against 3, yet the aim does not jump: a new target is sought when the present
    // one is no longer listed.
    Move(second, Vector3(2.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(tower).target, first) << "a listed target is kept";
    // Beyond the radius of 5 but still alive, so leaving the view is what makes the turret let go.
    Move(first, Vector3(8.0f, 0.0f, 0.0f));
    Step();
    Step();
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(tower).target, second)
        << "a living target that left the view is given up";
}

TEST_F(BuildingTest, TheDebugViewDrawsTheRingsOfOwnedBuildingsOnly)
{
    EntityWorldManager::GetWorld().GetOrCreateSystem<BuildingDebugSystem>();
    BuildingManager::Parameter plain = Tower(11);
    // With a blind radius of 0 and no owner radius set, the view ring is the one sphere left to
    // draw.
    plain.viewBlind = 0.0f;
    Building(plain, Vector3(0.0f));
    Step();
    EXPECT_EQ(Graphics::LastDebugLines().size(), 36u) << "one sphere of three circles of 12 lines";

    // This one adds three spheres, for its view, blind and owner radii, which with the first
    // building makes four, or 144 lines. The building with owner 0 adds none.
    BuildingManager::Parameter full = Tower(12);
    full.ownerRadius = 3.0f;
    Building(full, Vector3(20.0f, 0.0f, 0.0f));
    BuildingManager::Parameter unowned = Tower(13);
    unowned.ownerID = 0;
    Building(unowned, Vector3(40.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Graphics::LastDebugLines().size(), 36u * 4);
}

TEST_F(BuildingTest, AQueuedCreationWaitsForTheManagersClock)
{
    std::vector<std::uint32_t> created;
    // Stands in for the real creation and just notes the order of ids. It refers to a local
    // vector, which is harmless as long as no frame runs between the end of the test and the
    // fixture's destructor, where the earlier creator is put back.
    UseCreator([&created](const msg::CreateBuildings_S2C& message,
                          std::span<const PendingCreations::Ticket> tickets) {
        for (int index = 0; index < message.buildings_size(); ++index)
        {
            const std::uint32_t uniqueID = message.buildings(index).uniqueid();
            // Tickets run parallel to the buildings of the message, so a building claims its id
            // with the ticket of the same index.
            BuildingManager::Pending().Claim(uniqueID, tickets[static_cast<std::size_t>(index)]);
            created.push_back(uniqueID);
        }
    });
    const auto message = [](std::uint32_t uniqueID) {
        msg::CreateBuildings_S2C buildings;
        buildings.add_buildings()->set_uniqueid(uniqueID);
        return buildings;
    };
    const msg::CreateBuildings_S2C late = message(3);
    const msg::CreateBuildings_S2C soon = message(1);
    const msg::CreateBuildings_S2C now = message(7);
    // Queued with the latest due first, so coming out in the order of queueing would show as 3
    // before 1.
    BuildingManager::AddQueue(&late, 3.0f);
    BuildingManager::AddQueue(&soon, 1.0f);
    BuildingManager::AddQueue(&now, 0.0f);
    EXPECT_THAT(created, IsEmpty()) << "not even a delay of 0 creates at once";
    // A quarter of a second is exact in binary, so the sums meet the due times exactly: 4 steps
    // make 1.0 and 12 make 3.0.
    const auto steps = [this](int count) {
        for (int step = 0; step < count; ++step)
            Step(0.25);
    };
    steps(1);
    EXPECT_THAT(created, ElementsAre(7u));
    steps(2);
    EXPECT_THAT(created, ElementsAre(7u));
    steps(1);
    EXPECT_THAT(created, ElementsAre(7u, 1u)) << "the earlier due first";
    steps(8);
    EXPECT_THAT(created, ElementsAre(7u, 1u, 3u));
    EXPECT_EQ(BuildingManager::BuildingCount(), 3);

    // Clear must drop this message and set the count to 0. If it stayed queued, a 3 would join the
    // list once its 2 seconds were over.
    BuildingManager::AddQueue(&late, 2.0f);
    BuildingManager::Clear();
    EXPECT_EQ(BuildingManager::BuildingCount(), 0);
    BuildingManager::AddQueue(&soon, 2.0f);
    // Seven steps reach 1.75 and the eighth reaches 2.0, so the message is created on the eighth.
    steps(7);
    EXPECT_THAT(created, ElementsAre(7u, 1u, 3u)) << "the cleared message is gone and the clock starts at 0";
    steps(1);
    EXPECT_THAT(created, ElementsAre(7u, 1u, 3u, 1u));
}

TEST_F(BuildingTest, BornGivesATurretItsUnitOnlyWithAUnitAndASocket)
{
    PlayerSelfDatabase::SyncUserID(4);
    BuildingManager::Parameter turret = Tower(11);
    turret.behavior = BuildingBehavior::Attack;
    // A unit id alone is not enough: with socket 0 the building gets no BulletTargetComponent. The
    // own layer is stored as a TargetLayerComponent regardless.
    turret.unitID = 1;
    turret.socketID = 0;
    turret.selfLayer = TargetLayer::L3;
    const Entity bare = Building(turret, Vector3(0.0f));
    EXPECT_FALSE(Entities().Has<BulletTargetComponent>(bare));
    EXPECT_EQ(Entities().Get<TargetLayerComponent>(bare).layers, TargetLayer::L3);
    const BuildingComponent& building = Entities().Get<BuildingComponent>(bare);
    EXPECT_EQ(building.uniqueID, 11u);
    EXPECT_EQ(building.viewRadius, 5.0f);
    EXPECT_TRUE(InView(bare).empty());
    // Put in by hand without running a frame, so that Reset has something to clear.
    Entities().Append(bare, BuildingTargetBufElement{.uniqueID = 3});
    BuildingManager::Reset(bare);
    EXPECT_TRUE(InView(bare).empty());
}

TEST_F(BuildingTest, AGarrisonIsBornGuardingWithItsTwoSlotsAndItsLimit)
{
    const Entity entity = Entities().Create();
    BuildingManager::BornGarrison(Entities(), entity,
                                  WithSampleSlots(BuildingManager::GarrisonParameter{.garrisonLimit = 9}));
    const BuildingGarrisonComponent& garrison = Entities().Get<BuildingGarrisonComponent>(entity);
    EXPECT_TRUE(garrison.guard);
    EXPECT_EQ(garrison.garrisonLimit, 9);
    EXPECT_EQ(garrison.slotAType, BuildingGarrison::Hero);
    // The eight sample values differ from one another, so two swapped fields would show.
    EXPECT_THAT(SlotsOf(garrison), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

TEST_F(BuildingTest, TheFootprintMarkerCoversTheCellsAndFollowsItsEntity)
{
    GridManager::InitGrid(1);
    const Ref<SceneObject> marker = SceneObject::Create("Marker");
    const Ref<EntityBuildingGridAttacher> attacher = marker->AddComponent<EntityBuildingGridAttacher>();
    // With cells of size 1, Four covers 2 by 2 and Nine covers 3 by 3. The middle of an even side
    // falls between two cells, hence the half-cell offset of 0.5, while an odd side is centred on
    // a cell and needs none. The height of 0.1 stays the same for both.
    attacher->SetOccupation(GridOccupation::Four);
    EXPECT_EQ(marker->GetTransform().LocalScale(), Vector3(2.0f, 1.0f, 2.0f));
    EXPECT_EQ(attacher->Offset(), Vector3(0.5f, 0.1f, 0.5f));
    attacher->SetOccupation(GridOccupation::Nine);
    EXPECT_EQ(marker->GetTransform().LocalScale(), Vector3(3.0f, 1.0f, 3.0f));
    EXPECT_EQ(attacher->Offset(), Vector3(0.0f, 0.1f, 0.0f));
    attacher->SetOccupation(static_cast<GridOccupation>(5));
    EXPECT_EQ(marker->GetTransform().LocalScale(), Vector3(3.0f, 1.0f, 3.0f))
        << "a footprint above 4 is ignored";
    attacher->SetValid(true);

    Step();
    EXPECT_EQ(marker->GetTransform().Position(), Vector3(0.0f)) << "nothing to follow yet";
    const Entity building = TeamUnit(Entities(), 1, 5, Vector3(4.0f, 0.0f, 7.0f));
    // The marker takes the entity's place plus the offset still in force from Nine: (4, 0, 7)
    // becomes (4, 0.1, 7).
    attacher->Attach(building);
    Step();
    EXPECT_EQ(marker->GetTransform().Position(), Vector3(4.0f, 0.1f, 7.0f));
    Entities().Destroy(building);
    Step();
    EXPECT_EQ(marker->GetTransform().Position(), Vector3(4.0f, 0.1f, 7.0f)) << "it stays where it was";
}

TEST(BuildingUtilsTest, TheTeamRuleNeedsTwoTeams)
{
    EXPECT_TRUE(BuildingUtils::CanBehavior(1, 2, BuildingTriggerMode::Opponent));
    EXPECT_FALSE(BuildingUtils::CanBehavior(1, 1, BuildingTriggerMode::Opponent));
    EXPECT_TRUE(BuildingUtils::CanBehavior(1, 1, BuildingTriggerMode::Friend));
    EXPECT_TRUE(BuildingUtils::CanBehavior(3, 1, BuildingTriggerMode::ALL));
    // Team 0 counts as no team, so even ALL refuses it. A mode outside the named ones, here 7,
    // also gives false.
    EXPECT_FALSE(BuildingUtils::CanBehavior(0, 1, BuildingTriggerMode::ALL));
    EXPECT_FALSE(BuildingUtils::CanBehavior(1, 2, static_cast<BuildingTriggerMode>(7)));
}

TEST(BuildingComponentTest, ContainsAsksForEveryBitAndAllForAny)
{
    BuildingComponent building{.targetLayers = TargetLayer::L1 | TargetLayer::L4};
    EXPECT_TRUE(building.Contains(TargetLayer::L4));
    EXPECT_FALSE(building.Contains(TargetLayer::L4 | TargetLayer::L5));
    // None asks for no bits and so is always contained.
    EXPECT_TRUE(building.Contains(TargetLayer::None));
    // ALL is a special case: L1 and L4 are far from every bit, yet the answer is true because at
    // least one is set. After Off has cleared both, the same question gives false.
    EXPECT_TRUE(building.Contains(TargetLayer::ALL));
    building.Off(TargetLayer::L1 | TargetLayer::L4);
    EXPECT_FALSE(building.Contains(TargetLayer::ALL));
    building.On(TargetLayer::L5);
    EXPECT_TRUE(building.Contains(TargetLayer::L5));
}

TEST(EntityBuildingEventTest, RecordsOrderByTheIdsUnsignedThenTheEntitiesAndNothingElse)
{
    const Entity building{.index = 3, .version = 1};
    const Entity remade{.index = 3, .version = 2};
    const EntityBuildingEvent low(5, building, BuildingTarget{.team = 1, .uniqueID = 9});
    // Same ids and entities as the first record but another team and position, and the two still
    // compare as equal.
    const EntityBuildingEvent moved(5, building,
                                    BuildingTarget{.team = 2, .uniqueID = 9, .position = Vector3(3.0f)});
    // As a signed number this id would be negative and sort before 5.
    const EntityBuildingEvent high(0x80000000u, {}, BuildingTarget{.uniqueID = 1});
    EXPECT_EQ(low.CompareTo(moved), 0);
    EXPECT_EQ(low.CompareTo(high), -1);
    EXPECT_EQ(high.CompareTo(low), 1);
    // A building or target made again under the same id is another pair.
    EXPECT_EQ(low.CompareTo(EntityBuildingEvent(5, remade, BuildingTarget{.uniqueID = 9})), -1);
    EXPECT_EQ(low.CompareTo(EntityBuildingEvent(
                  5, building, BuildingTarget{.uniqueID = 9, .entity = Entity{.index = 1, .version = 1}})),
              -1);
    // The same check for owner ids: read as signed, 0xFFFFFFFF would be -1 and come before 1.
    EXPECT_EQ(EntityBuildingOwnerEvent(5, building, {.ownerID = 0xFFFFFFFFu})
                  .CompareTo(EntityBuildingOwnerEvent(5, building, {.ownerID = 1})),
              1);
    // With equal ids the entities decide, and version 2 of the same index comes after version 1.
    EXPECT_EQ(EntityBuildingOwnerEvent(5, remade, {.ownerID = 1})
                  .CompareTo(EntityBuildingOwnerEvent(5, building, {.ownerID = 1})),
              1);
}

} // namespace
} // namespace Orvane::Tests
