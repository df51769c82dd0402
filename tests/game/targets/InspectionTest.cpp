/*
 * Checks how inspection centres sort targets into inside and outside, and how finders then pick
 * among the inside ones. The fixture builds a battle world with the inspection system, and each
 * test adds the finding system it needs, places entities and runs frames. A finder's mode decides
 * which system serves it. Separate tests cover the player finder, the debug drawing, and equal
 * results whatever the thread count.
 */
#include "engine/ecs/Parallel.h"
#include "engine/render/Graphics.h"
#include "game/ground/GameGroups.h"
#include "game/ground/GhostTag.h"
#include "game/targets/InspectionDebugSystem.h"
#include "game/targets/InspectionManager.h"
#include "game/targets/InspectionSystem.h"
#include "game/targets/PlayerTargetFindSystem.h"
#include "game/targets/QuadrantMatchingSystem.h"
#include "game/targets/TargetManager.h"
#include "tests/game/targets/TargetWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class InspectionTest : public TargetWorldTest
{
protected:
    // The axis pair chooses which coordinates count as distance. No finding system is added here,
    // so a finder stays without a target until the test creates the system for its mode.
    static World& InspectionWorld(AxisPair axis = AxisPair::XY)
    {
        World& world = BattleWorld(axis);
        world.GetOrCreateSystem<InspectionSystem>();
        return world;
    }

    // The id is part of the setup because a finder stores the target's unique id next to the
    // entity. The result stays `Unknown` until a frame has run with a centre in the world.
    static Entity Inspected(const Vector3& position, std::uint32_t id)
    {
        const Entity entity = Place(position, UniqueIDComponent{id});
        InspectionManager::InspectionDest(Entities(), entity);
        return entity;
    }

    // The last argument switches the mode on from the start. A test that wants an idle finder has
    // to turn it off afterwards.
    static Entity Finder(const Vector3& position, InspectionMode mode)
    {
        const Entity entity = Place(position);
        TargetManager::Born(Entities(), entity);
        InspectionManager::Born(Entities(), entity, mode, true);
        return entity;
    }

    static InspectionResult Result(Entity entity)
    {
        return Entities().Get<InspectionResultComponent>(entity).result;
    }
};

TEST_F(InspectionTest, CentresMarkTargetsAndUniqueFindersTakeThemOneEach)
{
    World& world = InspectionWorld();
    world.GetOrCreateSystem<TargetUniqueMatchingSystem>();
    const Entity centre = Place(Vector3(0.0f));
    // With radius 10 the target at 3 is inside, the one at exactly 10 is still inside, and the one
    // at 11 is outside.
    InspectionManager::InspectionSrc(Entities(), centre, 10.0f);
    const Entity near = Inspected({3.0f, 0.0f, 0.0f}, 1);
    const Entity rim = Inspected({10.0f, 0.0f, 0.0f}, 2);
    const Entity beyond = Inspected({11.0f, 0.0f, 0.0f}, 3);
    EXPECT_EQ(Result(near), InspectionResult::Unknown);
    // The first finder is 1 from `near`. The second is 1.5 from `near` and 5.5 from `rim`, yet
    // must settle for `rim` because `near` is taken. The third is closest to `beyond`, which is
    // outside, so it is left with nothing this frame.
    const Entity first = Finder({2.0f, 0.0f, 0.0f}, InspectionMode::TargetUniqueMatching);
    const Entity second = Finder({4.5f, 0.0f, 0.0f}, InspectionMode::TargetUniqueMatching);
    const Entity third = Finder({20.0f, 0.0f, 0.0f}, InspectionMode::TargetUniqueMatching);
    // Stands exactly on `near`, so only its switched-off mode can keep it from taking that target.
    const Entity idle = Finder({3.0f, 0.0f, 0.0f}, InspectionMode::TargetUniqueMatching);
    InspectionManager::InspectionOff(Entities(), idle, InspectionMode::TargetUniqueMatching);
    const Entity standing = Place(Vector3(0.0f));
    // Set beforehand to show that matching writes the found entity and leaves the primary target
    // alone.
    Target(first).primary = standing;

    Frame();
    EXPECT_EQ(Result(near), InspectionResult::Inside);
    EXPECT_EQ(Result(rim), InspectionResult::Inside);
    EXPECT_EQ(Result(beyond), InspectionResult::Outside);
    EXPECT_EQ(Target(first).entity, near);
    EXPECT_EQ(Target(first).primary, standing);
    EXPECT_EQ(Target(second).entity, rim);
    EXPECT_EQ(Target(second).uniqueID, 2u);
    EXPECT_EQ(Target(third).entity, Entity{});
    EXPECT_EQ(Target(idle).entity, Entity{});

    // The first two finders already hold targets and sit this round out, which frees their targets
    // for others. The third now takes `rim`, 10 away, over `near`, 17 away.
    Frame();
    EXPECT_EQ(Target(third).entity, rim) << "finders that hold a target are left out";
    EXPECT_EQ(Target(first).entity, near);

    Entities().Destroy(centre);
    Frame();
    EXPECT_EQ(Result(beyond), InspectionResult::Outside) << "without centres the results stay";
    EXPECT_EQ(Result(near), InspectionResult::Inside);
}

TEST_F(InspectionTest, ResultsFollowThePlaneOfTheField)
{
    // The radius is 1.5 and the centre is the origin. The 50 lies on the ignored axis in the XY,
    // XZ and YZ cases, but counts for XYZ. In YZ, (1, 1) is about 1.41 away and inside, while (2,
    // 0) is 2 away and outside.
    const struct
    {
        AxisPair axis;
        Vector3 target;
        InspectionResult result;
    } cases[] = {
        {AxisPair::XY, {0.0f, 0.0f, 50.0f}, InspectionResult::Inside},
        {AxisPair::XYZ, {0.0f, 0.0f, 50.0f}, InspectionResult::Outside},
        {AxisPair::XZ, {0.0f, 50.0f, 1.0f}, InspectionResult::Inside},
        {AxisPair::YZ, {50.0f, 1.0f, 1.0f}, InspectionResult::Inside},
        {AxisPair::YZ, {1.0f, 2.0f, 0.0f}, InspectionResult::Outside},
    };
    for (const auto& [axis, position, result] : cases)
    {
        InspectionWorld(axis);
        const Entity centre = Place(Vector3(0.0f));
        InspectionManager::InspectionSrc(Entities(), centre, 1.5f);
        const Entity target = Inspected(position, 1);
        Frame();
        EXPECT_EQ(Result(target), result) << static_cast<int>(axis);
        // The world and its groups are torn down so that the next case can build a world with
        // another axis pair.
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
    }
}

TEST_F(InspectionTest, ModesAddTheirTagsAndHealingHasNone)
{
    CoreWorld();
    const Entity healer = Entities().Create();
    InspectionManager::Born(Entities(), healer, InspectionMode::HealMatching, true);
    InspectionManager::InspectionOn(Entities(), healer, InspectionMode::HealMatching);
    // The single type is the mode component itself: neither `Born` nor `InspectionOn` adds a tag
    // for healing.
    EXPECT_EQ(Entities().TypesOn(healer).size(), 1u);
    EXPECT_EQ(Entities().Get<InspectionModeComponent>(healer).mode, InspectionMode::HealMatching);

    const Entity finder = Entities().Create();
    // Born switched off: the tag is present but disabled, so switching on later only has to enable
    // it.
    InspectionManager::Born(Entities(), finder, InspectionMode::QuadrantMatching, false);
    EXPECT_TRUE(Entities().Has<QuadrantMatchingTag>(finder));
    EXPECT_FALSE(Entities().IsEnabled<QuadrantMatchingTag>(finder));
    CommandBuffer commands;
    // The parallel overload writes to a command buffer, so the change reaches the entity through
    // the playback below.
    InspectionManager::InspectionOn(commands.Parallel(), 3, finder, InspectionMode::QuadrantMatching);
    commands.Playback(Entities());
    EXPECT_TRUE(Entities().IsEnabled<QuadrantMatchingTag>(finder));
}

TEST_F(InspectionTest, QuadrantMatchingPairsTheClosestFreeTargetsCellByCell)
{
    World& world = InspectionWorld(AxisPair::XZ);
    world.GetOrCreateSystem<QuadrantMatchingSystem>();
    // Two small centres, each covering just the target placed on its own spot; the target at 12 is
    // 2 away from the nearer one and falls outside.
    for (const float x : {10.0f, 40.0f})
        InspectionManager::InspectionSrc(Entities(), Place({x, 0.0f, 10.0f}), 1.0f);
    const Entity a = Inspected({10.0f, 0.0f, 10.0f}, 1);
    const Entity b = Inspected({40.0f, 0.0f, 10.0f}, 2);
    const Entity outside = Inspected({12.0f, 0.0f, 10.0f}, 3);
    // `f1` is 1 from `a` and `f2` is 5 from `b`. `f3` is 15 from both and comes away empty. It is
    // only 13 from `outside`, so a match there would show that results were being ignored.
    const Entity f1 = Finder({11.0f, 0.0f, 10.0f}, InspectionMode::QuadrantMatching);
    const Entity f2 = Finder({35.0f, 0.0f, 10.0f}, InspectionMode::QuadrantMatching);
    const Entity f3 = Finder({25.0f, 0.0f, 10.0f}, InspectionMode::QuadrantMatching);
    const Entity previous = Place(Vector3(0.0f));
    // Filled in so that a finder left alone can be told from one whose target was cleared.
    Target(f3).entity = previous;
    const Entity nextCell = Finder({60.0f, 0.0f, 10.0f}, InspectionMode::QuadrantMatching);
    const Entity farCell = Finder({160.0f, 0.0f, 10.0f}, InspectionMode::QuadrantMatching);
    Frame();
    Frame();
    EXPECT_EQ(Target(f1).entity, a);
    EXPECT_EQ(Target(f2).entity, b);
    EXPECT_EQ(Target(f3).entity, previous) << "no third target: it keeps its own";
    EXPECT_EQ(Target(nextCell).entity, Entity{}) << "the cell with the lower key took both";
    EXPECT_EQ(Target(farCell).entity, Entity{});
    EXPECT_EQ(Result(outside), InspectionResult::Outside);
}

TEST_F(InspectionTest, QuadrantInspectionTakesTheNearestInsideTargetOfTheBlock)
{
    World& world = InspectionWorld(AxisPair::XZ);
    world.GetOrCreateSystem<QuadrantInspectionSystem>();
    const Entity centre = Place(Vector3(0.0f));
    InspectionManager::InspectionSrc(Entities(), centre, 30.0f);
    const Entity inside = Inspected({20.0f, 0.0f, 0.0f}, 1);
    const Entity outside = Inspected({31.0f, 0.0f, 0.0f}, 2);
    // Placed right on top of the outside target, so taking the nearest without looking at results
    // would pick the wrong one.
    const Entity finder = Finder({31.0f, 0.0f, 0.0f}, InspectionMode::QuadrantFind);
    const Entity lonely = Finder({200.0f, 0.0f, 0.0f}, InspectionMode::QuadrantFind);
    const Entity ghost = Inspected({30.0f, 0.0f, 0.0f}, 3);
    Frame();
    // The first frame marked it inside at exactly 30. Moved to 31 it would now be outside, but as
    // a ghost it is not judged again, and at distance 0 it wins.
    Entities().Add<GhostTag>(ghost);
    Entities().Get<LocalTransform>(ghost).position.x = 31.0f;
    Frame();
    EXPECT_EQ(Target(finder).entity, ghost) << "a ghost keeps the result it had";
    // A dying target is passed over, so the finder falls back to the one at 20. Unlike unique
    // matching, this mode searches again while the finder holds a target.
    Entities().SetEnabled<DieTag>(ghost, true);
    Frame();
    EXPECT_EQ(Target(finder).entity, inside);
    EXPECT_EQ(Target(lonely).entity, Entity{});
    EXPECT_EQ(Result(outside), InspectionResult::Outside);
}

TEST_F(InspectionTest, PlayerFindersTakeTheNearestCandidateWithinTheirRadius)
{
    World& world = BattleWorld();
    world.GetOrCreateSystem<PlayerTargetFindSystem>();
    const Entity rim = Place({5.0f, 0.0f, 0.0f}, PlayerTargetTag{}, UniqueIDComponent{1});
    const Entity tie = Place({-5.0f, 0.0f, 0.0f}, PlayerTargetTag{}, UniqueIDComponent{2});
    const Entity ghost = Place({1.0f, 0.0f, 0.0f}, PlayerTargetTag{}, UniqueIDComponent{3}, GhostTag{});
    // The candidate at 5 has a squared distance of 25, so 25 reaches it and 24.9 does not. A
    // radius of 0 or below finds nothing here, as no candidate stands at the origin.
    const struct
    {
        float radiusSq;
        Entity found;
    } cases[] = {{25.0f, rim}, {24.9f, {}}, {-1.0f, {}}, {0.0f, {}}};
    std::vector<Entity> finders;
    for (const auto& item : cases)
        finders.push_back(
            Place(Vector3(0.0f), PlayerTargetFindComponent{100.0f, item.radiusSq}, TargetComponent{}));
    // A finder that is also a candidate finds itself at distance 0, which shows that the limit is
    // inclusive even for a radius of 0.
    const Entity self = Place({7.0f, 0.0f, 0.0f}, PlayerTargetFindComponent{0.0f, 0.0f}, TargetComponent{},
                              PlayerTargetTag{}, UniqueIDComponent{4});
    Frame();
    for (std::size_t i = 0; i < finders.size(); ++i)
        EXPECT_EQ(Target(finders[i]).entity, cases[i].found) << "case " << i;
    EXPECT_EQ(Target(self).entity, self);
    // The tie is just as far away on the other side, and the ghost is nearer but does not count.
    EXPECT_NE(Target(finders[0]).entity, tie);
    EXPECT_NE(Target(finders[0]).entity, ghost);

    // Now 95 from `rim`, far beyond its radius of 5; a search that finds nothing leaves the old
    // target in place.
    MoveTo(finders[0], {100.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(Target(finders[0]).entity, rim) << "out of range keeps the last target";
}

TEST_F(InspectionTest, DebugViewDrawsEachCentreAsAPolygon)
{
    World& world = BattleWorld();
    world.GetOrCreateSystem<DebugLogicGroup>().Add<InspectionDebugSystem>();
    const Entity centre = Place({1.0f, 2.0f, 3.0f});
    InspectionManager::InspectionSrc(Entities(), centre, 2.0f);
    // Two frames are run, yet the count below is that of one centre drawn once, so lines do not
    // pile up.
    Frame();
    Frame();
    EXPECT_EQ(Graphics::LastDebugLines().size(), 12u);
}

TEST_F(InspectionTest, FindersGetTheSameTargetsOnOneThreadAsOnEight)
{
    // Builds a world from nothing, runs one frame and returns the finders' targets. The results
    // are compared as entity handles, so both runs must create the same entities in the same
    // order.
    const auto run = [](int threads) {
        Parallel::SetThreadCount(threads);
        World& world = InspectionWorld(AxisPair::XZ);
        world.GetOrCreateSystem<QuadrantMatchingSystem>();
        world.GetOrCreateSystem<TargetUniqueMatchingSystem>();
        world.GetOrCreateSystem<QuadrantInspectionSystem>();
        InspectionManager::InspectionSrc(Entities(), Place(Vector3(0.0f)), 150.0f);
        std::vector<Entity> finders;
        // Local to the run, so each run starts from the same seed and gets the same positions.
        std::uint32_t state = 12345;
        const auto next = [&state] {
            // Unsigned arithmetic wraps, which is well defined. Dropping 8 bits leaves 24, which a
            // float holds exactly, so the division gives a value from 0 up to but not including 1,
            // and the result lies from -200 up to 200.
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / 16777216.0f * 400.0f - 200.0f;
        };
        const InspectionMode modes[] = {InspectionMode::QuadrantMatching,
                                        InspectionMode::TargetUniqueMatching, InspectionMode::QuadrantFind};
        for (int i = 0; i < 600; ++i)
        {
            // Whole units, so that many pairs tie.
            const Vector3 position(std::round(next()), 0.0f, std::round(next()));
            // Even steps make 300 targets and odd steps 300 finders. The odd values of `i` go
            // through the remainders 1, 0, 2, so each mode gets 100 finders.
            if (i % 2 == 0)
                Inspected(position, static_cast<std::uint32_t>(i));
            else
                finders.push_back(Finder(position, modes[i % 3]));
        }
        Frame();
        std::vector<Entity> found;
        found.reserve(finders.size());
        for (const Entity finder : finders)
            found.push_back(Target(finder).entity);
        // The targets are copied out first, since the lookup needs the world that ends here.
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
        return found;
    };
    const std::vector<Entity> single = run(1);
    const std::vector<Entity> eight = run(8);
    // Puts the thread count back to its maximum so that later tests do not inherit this one's
    // setting.
    Parallel::SetThreadCount(Parallel::MaxThreads);
    EXPECT_EQ(single, eight);
    // Guards against an empty success: two runs in which no finder found a target would also be
    // equal.
    EXPECT_GT(std::ranges::count_if(single, [](Entity entity) { return bool(entity); }), 100);
}

} // namespace
} // namespace Orvane::Tests
