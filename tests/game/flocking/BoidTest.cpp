/*
 * Exercises flocking by placing groups, lone boids and obstacles in a test world, running frames
 * of a chosen length and reading the components back. Tests that need the systems call BoidWorld()
 * first, because it registers them and runs a frame of zero length. The group tests follow one
 * group entity as it turns into cells, while the lone-boid tests skip that stage and attach a
 * target or a path directly. Where a random draw would blur a result, the range has equal ends or
 * the check uses bounds. The smoothing test works on state that BoidUtils keeps between calls, so
 * it clears that state when it ends.
 */
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "game/data/MapObjectTables.h"
#include "game/flocking/BoidManager.h"
#include "game/flocking/BoidSystems.h"
#include "game/flocking/BoidUtils.h"
#include "game/ground/IdentityComponents.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class BoidTest : public GameWorldTest
{
protected:
    /// The world with the cell systems and the steering systems of every mode.
    static World& BoidWorld()
    {
        World& world = CoreWorld();
        world.GetOrCreateSystem<BoidGroupSystem>();
        world.GetOrCreateSystem<BoidAssistSystem>();
        world.GetOrCreateSystem<OtherCellSystem>();
        world.GetOrCreateSystem<FocusBoidSystem>();
        world.GetOrCreateSystem<FocusFastBoidSystem>();
        world.GetOrCreateSystem<ScatterBoidSystem>();
        world.GetOrCreateSystem<ScatterFastBoidSystem>();
        // A frame of zero length lets the newly added systems run once before a test creates its
        // entities, without advancing time.
        Frame(0.0);
        return world;
    }

    // Sets both rates to 1 so that a boid moves at its full speed from the first frame. Expected
    // distances are then simply move times step, with no easing in of the speed to account for.
    static SpeedComponent Speed(float move, float turn)
    {
        SpeedComponent speed = SpeedComponent::Birth(move, turn);
        speed.currentRate = 1.0f;
        speed.obstacleRate = 1.0f;
        return speed;
    }

    /// A lone boid at the origin facing +z.
    template <class ModeTag>
    static Entity LoneBoid(const BoidComponent& school, const SpeedComponent& speed)
    {
        // The default transform puts the boid at the origin with no rotation. The mode tag is
        // added afterwards as a separate step because it is a template argument, and it decides
        // which steering system picks the boid up.
        const Entity boid =
            Entities().Create(LocalTransform{}, LocalToWorld{}, school, speed, CellComponent{});
        Entities().Add<ModeTag>(boid);
        return boid;
    }

    static Vector3 Position(Entity entity) { return Entities().Get<LocalTransform>(entity).position; }

    // Compares each axis on its own, so a failure shows which coordinate is off, and `what` names
    // the case inside a loop.
    static void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    }
};

TEST_F(BoidTest, GeneratorAndHashFollowTheirFormulas)
{
    // One xorshift step from the seed, then the mantissa draw.
    std::uint32_t state = BoidRandom::Seed(0);
    EXPECT_EQ(state, 167160769u);
    // The three shifts are repeated here by hand so that the expected draw does not depend on the
    // generator under test. Their order matters, since each one works on the result of the one
    // before.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    BoidRandom random(BoidRandom::Seed(0));
    // The top 23 bits fill the mantissa of 1.0f, which gives a value in [1, 2). Subtracting 1
    // moves it to [0, 1), so a draw can be 0 but never 1.
    EXPECT_FLOAT_EQ(random.Next(), std::bit_cast<float>(0x3F800000u | (state >> 9)) - 1.0f);
    EXPECT_EQ(BoidRandom::Seed(0xFFFFFFFFu), 0u) << "seeds wrap";

    EXPECT_EQ(BoidUtils::CellKey(Vector3(0.0f), 1.0f), 0xD21D0945u);
    // The position 1.5 falls in cell 1 on x, so the first multiplier is added once to the constant
    // that the origin hashes to. Rounding to the nearest cell would give 2 and a different key.
    EXPECT_EQ(BoidUtils::CellKey(Vector3(1.5f, 0.0f, 0.0f), 1.0f), 0x4C7F6DD1u + 0xD21D0945u);
    // A zero neighbour distance and positions that do not fit an int32 hash as the lowest int32.
    const std::uint32_t lowest = 0x80000000u;
    // Unsigned arithmetic wraps, and 0x80000000 times an odd number is 0x80000000 again. The three
    // products therefore add up to 0x80000000, and the whole key is 0x521D0945.
    const std::uint32_t allLowest =
        lowest * 0x4C7F6DD1u + lowest * 0x4822A3E9u + lowest * 0xAAC3C25Du + 0xD21D0945u;
    // The second argument is a reciprocal, so a distance of 0 arrives as infinity. Zero times
    // infinity is NaN, which has no integer value, and the key must still be the same on each run.
    EXPECT_EQ(BoidUtils::CellKey(Vector3(0.0f), std::numeric_limits<float>::infinity()), allLowest);
    EXPECT_EQ(BoidUtils::CellKey(Vector3(std::nanf(""), 1e30f, -1e30f), 1.0f), allLowest);
}

TEST_F(BoidTest, BornMakesABoidFromItsRowAndTheSameIndexGivesTheSameBoid)
{
    // Row 3 asks for a start on a radius of 2 with a scale drawn from 0.5 to 1.5. Row 4 carries a
    // mode number that matches none of the tags, to reach the branch that adds no tag.
    TestTables()
        .Table<BoidSOConfig>(R"([{"id": 3, "boidMode": 2, "initDirection": 1, "initRadius": 2,
            "neighbourDistance": 1.5, "followSpeed": 4, "boidScale": {"x": 0.5, "y": 1.5},
            "moveTimeLimit": {"x": 10, "y": 20}},
            {"id": 4, "boidMode": 7, "initDirection": 0, "boidScale": {"x": 2, "y": 3}}])")
        .Install(m_Content.Path());
    BoidWorld();
    const Vector3 centre(5.0f, 0.0f, 5.0f);

    const Entity boid = Entities().Create(LocalTransform{});
    BoidManager::Born(Entities(), boid, {.boidID = 3, .classify = 9, .initPosition = centre});
    EXPECT_TRUE(Entities().Has<BoidScatterTag>(boid));
    const LocalTransform placed = Entities().Get<LocalTransform>(boid);
    // The random part is only the direction from the centre; the distance is the row's initRadius,
    // here 2, up to float error.
    EXPECT_NEAR(Distance(placed.position, centre), 2.0f, 1e-4f);
    EXPECT_GT(Dot(placed.Forward(), Normalized(placed.position - centre)), 0.9999f) << "faces away";
    const CellComponent cell = Entities().Get<CellComponent>(boid);
    EXPECT_EQ(placed.scale, cell.scale);
    // The upper end is exclusive because the underlying draw never reaches 1.
    EXPECT_TRUE(cell.scale >= 0.5f && cell.scale < 1.5f);
    const BoidComponent school = Entities().Get<BoidComponent>(boid);
    // The classify value comes from the arguments of Born, whereas followSpeed on the next line
    // comes from the table row.
    EXPECT_EQ(school.classify, 9);
    EXPECT_EQ(school.followSpeed, 4.0f);
    EXPECT_EQ(school.initialPosition, centre);

    // Recorded through a command buffer for an entity of the same index, the boid is the same.
    Entities().Destroy(boid);
    const Entity again = Entities().Create(LocalTransform{});
    // The rest of the comparison rests on the freed index being handed out again, because the
    // random draws follow the entity's index. If the index differed, the checks below would mean
    // nothing, so the test stops here.
    ASSERT_EQ(again.index, boid.index);
    CommandBuffer commands;
    BoidManager::Born(commands, again, {.boidID = 3, .classify = 9, .initPosition = centre});
    // Recorded changes reach the entity only at playback, so the components must not be read
    // before this line.
    commands.Playback(Entities());
    EXPECT_EQ(Entities().Get<LocalTransform>(again), placed);
    EXPECT_EQ(Entities().Get<CellComponent>(again).animOffset, cell.animOffset);

    // A mode out of range gives no tag; `Default` leaves the transform and keeps the scale in the cell only.
    const Entity plain = Entities().Create(LocalTransform{.position = Vector3(1.0f)});
    BoidManager::Born(Entities(), plain, {.boidID = 4, .classify = 1, .initPosition = centre});
    EXPECT_FALSE(Entities().Has<BoidFocusTag>(plain) || Entities().Has<BoidFocusFastTag>(plain) ||
                 Entities().Has<BoidScatterTag>(plain) || Entities().Has<BoidScatterFastTag>(plain));
    EXPECT_EQ(Entities().Get<LocalTransform>(plain), LocalTransform{.position = Vector3(1.0f)});
    // Row 4 draws its scale from 2 to 3. The transform above still has its default scale, so the
    // drawn value can be found in the cell alone.
    EXPECT_GE(Entities().Get<CellComponent>(plain).scale, 2.0f);

    // An unknown row writes nothing.
    const Entity unknown = Entities().Create(LocalTransform{});
    BoidManager::Born(Entities(), unknown, {.boidID = 99});
    EXPECT_FALSE(Entities().Has<CellComponent>(unknown));
    EXPECT_FALSE(Entities().Has<BoidComponent>(unknown));
}

TEST_F(BoidTest, AGroupBecomesItsCellsInOneFrame)
{
    BoidWorld();
    const Vector3 centre(2.0f, 1.0f, -3.0f);
    BoidGroupProperties properties;
    // Ids and values are parallel arrays, and each must hold at least cellCount entries. Starting
    // at 1001 keeps the ids apart from plain positions in the array, which would run from 0 to 99.
    for (std::uint32_t id = 1001; id <= 1100; ++id)
    {
        properties.identifies.push_back(id);
        properties.values.push_back(0);
    }
    // With no move or turn speed, a cell stays where it was placed although steering already runs
    // in the same frame. The rate starts at 0 so that the later check for 1 proves that steering
    // did run.
    SpeedComponent still = Speed(0.0f, 0.0f);
    still.currentRate = 0.0f;
    const Entity prototype = Entities().Create(
        BoidCellComponent{.initDirection = BoidInitialDirection::Disperse, .scale = Vector2(1.0f)},
        BoidComponent{.neighbourDistance = 1.0f}, still, LocalToWorld{});
    const Entity group = Entities().Create(BoidGroupComponent{.cellCount = 100,
                                                              .overTime = 30.0f,
                                                              .initialRadius = 3.0f,
                                                              .initialPosition = centre,
                                                              .cellEntity = prototype,
                                                              .blob = MakeBlob(properties)},
                                           BoidLeaderComponent{.endPosition = Vector3(50.0f)});

    Frame();

    // The group and its prototype are both used up by the conversion, so neither handle may be
    // used after the frame.
    EXPECT_FALSE(Entities().Exists(group));
    EXPECT_FALSE(Entities().Exists(prototype));
    Query<UniqueIDComponent, CellComponent> cells(Entities());
    ASSERT_EQ(cells.Count(), 100);
    std::vector<std::uint32_t> ids;
    cells.ForEach([&](Entity cell, const UniqueIDComponent& id) {
        ids.push_back(id.identify);
        const LocalTransform& transform = Entities().Get<LocalTransform>(cell);
        EXPECT_NEAR(Distance(transform.position, centre), 3.0f, 1e-4f);
        EXPECT_GT(Dot(transform.Forward(), Normalized(transform.position - centre)), 0.9999f);
        EXPECT_FALSE(Entities().Has<BoidCellComponent>(cell));
        // The leader's end position is copied to each cell as its target, because the group that
        // held it is gone by now.
        EXPECT_EQ(Entities().Get<TargetComponent>(cell).terminus, Vector3(50.0f));
        // Steering has eased the rate in this same frame.
        EXPECT_EQ(Entities().Get<SpeedComponent>(cell).currentRate, 1.0f);
    });
    // Sorting comes first because unique drops only neighbouring duplicates. With 100 cells, 1001
    // at the front, 1100 at the back and no duplicate, each id was used exactly once.
    std::ranges::sort(ids);
    EXPECT_EQ(ids.front(), 1001u);
    EXPECT_EQ(ids.back(), 1100u);
    EXPECT_EQ(std::ranges::unique(ids).begin(), ids.end());
}

TEST_F(BoidTest, BadGroupsMakeNoCellsAndAreStillConsumed)
{
    BoidWorld();
    // Two ids and two values serve all the cases: a count of 3 asks for too many, and a count of 2
    // fits, so that the last case can fail only for its absent prototype.
    const BoidGroupProperties two{{1, 2}, {0, 0}};
    const struct
    {
        const char* what;
        std::int32_t count;
        bool prototype;
        std::string error;
    } cases[] = {
        {"negative count", -1, true, "Boid group is invalid: cell count -1 with 2 ids and 2 values"},
        {"arrays shorter than the count", 3, true,
         "Boid group is invalid: cell count 3 with 2 ids and 2 values"},
        {"no prototype", 2, false, "Boid group has no cell prototype"},
    };
    for (const auto& [what, count, withPrototype, error] : cases)
    {
        // Clearing the console per case makes the count of 1 below refer to this case's message
        // alone.
        m_Console.Clear();
        const Entity prototype =
            withPrototype ? Entities().Create(BoidCellComponent{}, BoidComponent{}, Speed(1.0f, 1.0f))
                          : Entity{};
        const Entity group = Entities().Create(
            BoidGroupComponent{.cellCount = count, .cellEntity = prototype, .blob = MakeBlob(two)},
            BoidLeaderComponent{});
        Frame();
        EXPECT_FALSE(Entities().Exists(group)) << what;
        // The last case has a null prototype, so the test asks whether it exists only when there
        // is one.
        EXPECT_FALSE(prototype && Entities().Exists(prototype)) << what;
        EXPECT_EQ(Query<CellComponent>(Entities()).Count(), 0) << what;
        EXPECT_EQ(m_Console.Count(error), 1) << what;
    }

    // A vanished lead entity counts as none; a prototype without ranges makes focus cells at the centre.
    const Entity lead = Entities().Create(LocalTransform{});
    // The handle stays in use after its entity is destroyed, which leaves a stale reference for
    // the group to detect.
    Entities().Destroy(lead);
    const Entity prototype = Entities().Create(BoidComponent{}, Speed(0.0f, 0.0f));
    Entities().Create(
        BoidGroupComponent{
            .cellCount = 2, .initialPosition = Vector3(4.0f), .cellEntity = prototype, .blob = MakeBlob(two)},
        BoidLeaderComponent{.leadEntity = lead});
    Frame();
    Query<BoidFocusTag, TargetComponent> cells(Entities());
    ASSERT_EQ(cells.Count(), 2);
    cells.ForEach([&](Entity cell, const TargetComponent& target) {
        // The stale lead is stored as a null entity rather than passed on, so steering falls back
        // to the end position.
        EXPECT_FALSE(target.entity);
        EXPECT_EQ(Position(cell), Vector3(4.0f));
    });
}

TEST_F(BoidTest, LoneFocusBoidStepsAtMostAFrameOfTwentiethOfASecond)
{
    BoidWorld();
    const struct
    {
        const char* mode;
        bool fast;
        Vector3 expected;
    } cases[] = {
        {"careful", false, Vector3(0.0707107f, 0.0f, 0.0707107f)},
        {"fast", true, Vector3(0.0052559f, 0.0f, 0.0998618f)},
    };
    for (const auto& [mode, fast, expected] : cases)
    {
        const BoidComponent school{.classify = fast ? 2 : 1, .neighbourDistance = 1.0f};
        const Entity boid = fast ? LoneBoid<BoidFocusFastTag>(school, Speed(2.0f, 10.0f))
                                 : LoneBoid<BoidFocusTag>(school, Speed(2.0f, 10.0f));
        Entities().Add(boid, TargetComponent{.terminus = Vector3(10.0f, 0.0f, 0.0f)});
        Frame(0.2);
        ExpectNear(Position(boid), expected, 1e-5f, mode);
        Entities().Destroy(boid);
    }
}

TEST_F(BoidTest, FocusSchoolFollowsItsLeadAndThenItsEndPoint)
{
    BoidWorld();
    const Entity lead =
        Entities().Create(LocalTransform{.position = Vector3(10.0f, 0.0f, 0.0f)}, LocalToWorld{});
    const BoidComponent school{.classify = 1, .neighbourDistance = 1.0f};
    const Entity boid = LoneBoid<BoidFocusTag>(school, Speed(4.0f, 20.0f));
    // The lead and the end point lie on opposite sides of the origin, so the sign of the movement
    // on x tells which of the two the boid is following.
    Entities().Add(boid, TargetComponent{.entity = lead, .terminus = Vector3(-10.0f, 0.0f, 0.0f)});

    for (int frame = 0; frame < 10; ++frame)
        Frame(0.05);
    const float towardsLead = Position(boid).x;
    // Ten frames of 0.05 seconds at speed 4 cover at most 2 units, and part of that goes into the
    // turn from +z, hence the lower bound of 1.
    EXPECT_GT(towardsLead, 1.0f);

    // The lead moves to the other side; the school turns after it.
    Entities().Get<LocalTransform>(lead).position = Vector3(0.0f, 0.0f, 10.0f);
    for (int frame = 0; frame < 10; ++frame)
        Frame(0.05);
    EXPECT_GT(Position(boid).z, 1.0f);

    // Once the lead is gone the target component still names it, and steering has to notice this
    // and use the terminus instead.
    Entities().Destroy(lead);
    const float before = Position(boid).x;
    for (int frame = 0; frame < 20; ++frame)
        Frame(0.05);
    EXPECT_LT(Position(boid).x, before - 1.0f) << "heads for the end point";
}

TEST_F(BoidTest, ObstaclesPushOnlyTheSchoolsTheyName)
{
    BoidWorld();
    const struct
    {
        const char* what;
        std::vector<std::int32_t> ids;
        Vector3 cache;
    } cases[] = {
        {"names the school", {3, 7}, Vector3(5.0f, 0.0f, 0.0f)},
        {"names others", {3}, Vector3(0.0f)},
    };
    for (const auto& [what, ids, cache] : cases)
    {
        const Entity obstacle = Entities().Create(
            LocalTransform{}, LocalToWorld{},
            BoidObstacleComponent{BoidObstacleType::Sphere, Vector3(3.0f), MakeBlob(ObstacleIDBlob{ids})});
        Entities().Add<BoidObstacleTag>(obstacle);
        const BoidComponent school{.classify = 7, .obstacleForce = 5.0f, .neighbourDistance = 1.0f};
        const Entity boid = LoneBoid<BoidFocusTag>(school, Speed(1.0f, 1.0f));
        Entities().Get<LocalTransform>(boid).position = Vector3(1.0f, 0.0f, 0.0f);
        // The target lies straight ahead of the boid along +z, so following it adds no sideways
        // pull.
        Entities().Add(boid, TargetComponent{.terminus = Vector3(1.0f, 0.0f, 10.0f)});
        Frame(0.05);
        ExpectNear(Entities().Get<CellComponent>(boid).avoidanceCache, cache, 1e-6f, what);
        // Both entities go before the next case, otherwise the first obstacle would still push the
        // second boid.
        Entities().Destroy(boid);
        Entities().Destroy(obstacle);
    }
}

TEST_F(BoidTest, ScatterPathPointsAdvanceWithRealTime)
{
    BoidWorld();
    // The path has two legs of 4 units each. At speed 2, six frames of 0.5 seconds cover 6 units:
    // all of the first leg and 2 units of the second, which is (4, 0, 2) on the leg with index 1.
    const Blob<LinearPointBlob> path =
        MakeBlob(LinearPointBlob{{Vector3(0.0f), Vector3(4.0f, 0.0f, 0.0f), Vector3(4.0f, 0.0f, 4.0f)}});
    const struct
    {
        const char* mode;
        bool fast;
    } cases[] = {{"careful", false}, {"fast", true}};
    for (const auto& [mode, fast] : cases)
    {
        const BoidComponent school{.classify = fast ? 2 : 1, .neighbourDistance = 1.0f};
        const Entity boid = fast ? LoneBoid<BoidScatterFastTag>(school, Speed(2.0f, 1.0f))
                                 : LoneBoid<BoidScatterTag>(school, Speed(2.0f, 1.0f));
        // The start time is read from the unscaled clock just before the frames, since the point's
        // place on the path is worked out from the time passed since then.
        const float start = FrameTime::UnscaledNow();
        Entities().Add(boid, BoidLinearComponent{.time = start, .blob = path});
        for (int frame = 0; frame < 6; ++frame)
            Frame(0.5);
        const BoidLinearComponent& linear = Entities().Get<BoidLinearComponent>(boid);
        ExpectNear(linear.position, Vector3(4.0f, 0.0f, 2.0f), 1e-4f, mode);
        EXPECT_EQ(linear.index, 1) << mode;
        // The boid moves with the capped step, so it lags behind its point.
        EXPECT_LT(Length(Position(boid)), 6.0f * 2.0f * 0.05f + 1e-4f) << mode;
        Entities().Destroy(boid);
    }
}

TEST_F(BoidTest, AGroupPathGoesAfterItsLastHolder)
{
    BoidWorld();
    auto path =
        std::make_shared<const LinearPointBlob>(LinearPointBlob{{Vector3(0.0f), Vector3(4.0f, 0.0f, 0.0f)}});
    // A weak pointer watches the path without keeping it alive. The test's own strong reference is
    // dropped before the first frame, so only the components decide how long the path lives.
    const std::weak_ptr<const LinearPointBlob> watch = path;
    const Entity prototype = Entities().Create(BoidCellComponent{.boidMode = BoidMode::ScatterTarget},
                                               BoidComponent{.neighbourDistance = 1.0f}, Speed(1.0f, 1.0f));
    Entities().Create(BoidGroupComponent{.cellCount = 3,
                                         .cellEntity = prototype,
                                         .blob = MakeBlob(BoidGroupProperties{{1, 2, 3}, {0, 0, 0}})},
                      BoidLeaderComponent{.blob = path});
    path.reset();
    Frame();
    Frame();

    // The entities are copied into a list first, because the loop destroys them and runs frames in
    // between.
    const std::vector<Entity> cells = Query<BoidScatterTag, BoidLinearComponent>(Entities()).ToEntities();
    ASSERT_EQ(cells.size(), 3u);
    for (const Entity cell : cells)
    {
        // Checked before each removal, so the path must outlive the first and the second cell and
        // may go only with the third.
        EXPECT_FALSE(watch.expired());
        Entities().Destroy(cell);
        Frame();
        Frame();
    }
    EXPECT_TRUE(watch.expired());
}

TEST_F(BoidTest, OtherCellsKeepTheirLooksAndLeaveTheirSchools)
{
    BoidWorld();
    // Both ranges have equal ends, so the results are exact: the scale is 2, and the time offset
    // of 1 takes the life time from 10 to 9.
    const Entity other = Entities().Create(
        LocalTransform{}, TimeToLiveComponent{.overTime = 10.0f}, BoidComponent{.neighbourDistance = 1.0f},
        BoidCellComponent{.scale = Vector2(2.0f, 2.0f), .timeOffset = Vector2(1.0f, 1.0f)});
    Entities().Add<OtherCellTag>(other);
    // This one has no BoidCellComponent to take its looks from, yet it must still lose its
    // BoidComponent and must not gain a cell.
    const Entity bare = Entities().Create(BoidComponent{});
    Entities().Add<OtherCellTag>(bare);
    Frame();
    EXPECT_EQ(Entities().Get<LocalTransform>(other).scale, 2.0f);
    EXPECT_EQ(Entities().Get<TimeToLiveComponent>(other).overTime, 9.0f);
    EXPECT_EQ(Entities().Get<CellComponent>(other).scale, 2.0f);
    EXPECT_FALSE(Entities().Has<BoidCellComponent>(other));
    EXPECT_FALSE(Entities().Has<BoidComponent>(other));
    EXPECT_FALSE(Entities().Has<BoidComponent>(bare));
    EXPECT_FALSE(Entities().Has<CellComponent>(bare));
}

TEST_F(BoidTest, SmoothDistanceEasesFromATenthWithAQuickeningStep)
{
    BoidWorld();
    Frame(0.5);
    // The step is read back instead of being assumed to equal the frame length, so the expected
    // values follow whatever delta the clock reports.
    const float t = FrameTime::Delta();
    ASSERT_GT(t, 0.0f);
    const BoidComponent school{.neighbourDistance = 2.0f};
    const BoidComponent other{.neighbourDistance = 2.0f, .followSpeed = 1.0f};

    float real = 0.1f;
    float rate = 10.0f;
    // Mirrors one call of GetSmoothDistance: the distance moves towards 2 by t / rate, then the
    // divisor shrinks towards 1, which makes the next step larger. With t = 0.5 the distance would
    // go from 0.1 to 0.195, the divisor from 10 to 5.5, and the second call would give about
    // 0.359.
    const auto ease = [&] {
        real += (2.0f - real) * std::clamp(t / rate, 0.0f, 1.0f);
        rate += std::clamp(t, 0.0f, 1.0f) * (1.0f - rate);
        return real;
    };
    EXPECT_FLOAT_EQ(BoidUtils::GetSmoothDistance(school), ease());
    // No frame runs between the two calls, so it is each call, not each frame, that advances the
    // easing.
    EXPECT_FLOAT_EQ(BoidUtils::GetSmoothDistance(school), ease());
    // Another key eases on its own; leaving starts again from a tenth with the divisor reached.
    EXPECT_FLOAT_EQ(BoidUtils::GetSmoothDistance(other), 0.1f + 1.9f * std::clamp(t / 10.0f, 0.0f, 1.0f));
    BoidUtils::ExitSmoothDistance(school);
    // Only the distance goes back in the mirror; `rate` keeps its value, because leaving does not
    // restore the divisor.
    real = 0.1f;
    EXPECT_FLOAT_EQ(BoidUtils::GetSmoothDistance(school), ease());
    BoidUtils::Reset();
    real = 0.1f;
    EXPECT_FLOAT_EQ(BoidUtils::GetSmoothDistance(school), ease());
    BoidUtils::Clear();
    // Clear, unlike Reset, also puts the divisor back to 10, so the result is that of a very first
    // call.
    EXPECT_FLOAT_EQ(BoidUtils::GetSmoothDistance(school), 0.1f + 1.9f * std::clamp(t / 10.0f, 0.0f, 1.0f));
    // The smoothing state is static and outlives the test, so it is emptied for whatever runs next
    // in the process.
    BoidUtils::Clear();
}

} // namespace

} // namespace Orvane::Tests
