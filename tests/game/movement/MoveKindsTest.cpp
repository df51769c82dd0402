/*
 * Runs the ECS movement systems through whole frames and compares entity positions and rotations
 * with values worked out by hand. A test registers the systems, runs an empty frame, gives
 * entities their movement through the managers or by adding components, and then advances time in
 * fixed steps. The entities share one world and one axis setting, which picks the plane for planar
 * movement. Since the steps are fixed, an expected value is mostly speed times step, and a change
 * in the order of systems can show up as a result that is one frame off.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "game/ground/AnimComponents.h"
#include "game/ground/GameGroups.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/movement/MoveManager.h"
#include "game/movement/MoveSystems.h"
#include "game/movement/OscillationManager.h"
#include "game/movement/OscillationSystems.h"
#include "game/movement/SpeedManager.h"
#include "kernel/core/runtime/PauseState.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <cmath>
#include <numbers>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class MoveKindsTest : public GameWorldTest
{
protected:
    /// The battle mode's members, and the movements that the game-logic module adds.
    static void MoveWorld()
    {
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        world.AddSystem<MoveFlightSystem, PreTransformGroup>();
        world.AddSystem<MoveBounceSystem, PreTransformGroup>();
        world.AddSystem<MoveGuideSystem, PreTransformGroup>();
        world.AddSystem<MoveOrbitSystem, PreTransformGroup>();
        world.AddSystem<MoveSinusoidalSystem, PreTransformGroup>();
        world.AddSystem<MoveRandomLinearSystem, PreTransformGroup>();
        world.AddSystem<MoveRandomPointSystem, PreTransformGroup>();
    }

    /// An orthographic camera of size 5 at z = -10 over a square screen: it sees x and y from -5 to 5.
    static void SquareCamera()
    {
        // Equal width and height make the half width the same as the orthographic size, 5. The
        // limits in the bounce and wanderer tests rest on this.
        Screen::SetResolution(800, 800);
        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->SetTag(std::string(Camera::mc_MainTag));
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        const Ref<Camera> camera = object->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
    }

    // Dereferences the singleton, so it must already exist. The tests call this after MoveWorld
    // and the first frame.
    static void SetAxis(AxisPair axis) { Entities().Singleton<StaticParamComponent>()->axis = axis; }

    /// With a world matrix, and speed without the request buffers, so that the speed stays as born.
    static Entity Mover(const Vector3& position, float moveSpeed = 0.0f, float turnSpeed = 0.0f)
    {
        const Entity entity =
            Entities().Create(LocalTransform{.position = position}, LocalToWorld{}, RemoveTag{});
        // An enabled tag marks the entity for removal, so it has to be switched off at birth.
        // Tests later read the enabled state, not the presence of the tag.
        Entities().SetEnabled<RemoveTag>(entity, false);
        SpeedManager::SimpleBorn(Entities(), entity, {moveSpeed, turnSpeed});
        return entity;
    }

    static Vector3 Position(Entity entity) { return Entities().Get<LocalTransform>(entity).position; }
    // Read from the matrix, so it follows a change of LocalTransform only once a frame has
    // recomputed the matrix.
    static Vector3 WorldPosition(Entity entity) { return Entities().Get<LocalToWorld>(entity).Position(); }
    static Quaternion Rotation(Entity entity) { return Entities().Get<LocalTransform>(entity).rotation; }

    static void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    }
};

TEST_F(MoveKindsTest, TargetMoverWalksInThePlaneOnceMovableAndStopsWithinReach)
{
    MoveWorld();
    Frame(0.0);
    SetAxis(AxisPair::XY);
    const Entity target = Mover({10.0f, 0.0f, 5.0f});
    const Entity mover = Mover(Vector3(0.0f), 2.0f);
    MoveManager::Born(Entities(), mover);
    MoveManager::BornTarget(Entities(), mover, 2.0f, false, true);
    Entities().Add(mover, TargetComponent{.entity = target});

    Frame(0.5);
    EXPECT_EQ(Position(mover), Vector3(0.0f)) << "not movable yet";
    MoveManager::MovableOn(mover);
    // Each frame walks 2 * 0.5 = 1 unit. At x = 8 the target is 2 units away in the plane, which
    // is the reach, so steps 9 and 10 stay there. The target's z of 5 counts neither for the
    // distance nor for the heading.
    for (int step = 1; step <= 10; ++step)
    {
        Frame(0.5);
        const Vector3 expected(static_cast<float>(std::min(step, 8)), 0.0f, 0.0f);
        ExpectNear(Position(mover), expected, "step " + std::to_string(step));
        ExpectNear(WorldPosition(mover), expected, "world matrix, step " + std::to_string(step));
    }

    Entities().Add<PathMoveTag>(mover);
    Entities().SetEnabled<PathMoveTag>(mover, false);
    // The reach is stored squared. At zero the mover has the last 2 units to walk again; it takes
    // one of them and keeps one, so that the stops below come from the tag and the lost target and
    // not from arriving.
    Entities().Get<MoveTargetComponent>(mover).reachedDistanceSq = 0.0f;
    Frame(0.5);
    EXPECT_NEAR(Position(mover).x, 9.0f, 1e-4f) << "a path tag that is off does not stop it";
    Entities().SetEnabled<PathMoveTag>(mover, true);
    Frame(0.5);
    EXPECT_NEAR(Position(mover).x, 9.0f, 1e-4f) << "walking a grid path";
    // With the tag off again, the destroyed target is the only reason left to stand still.
    Entities().SetEnabled<PathMoveTag>(mover, false);
    Entities().Destroy(target);
    Frame(0.5);
    EXPECT_NEAR(Position(mover).x, 9.0f, 1e-4f) << "a destroyed target stops it";
}

TEST_F(MoveKindsTest, FlightLandsAndThenBouncesInsideTheScreen)
{
    SquareCamera();
    MoveWorld();
    Frame(0.0);
    const Entity entity = Mover(Vector3(0.0f));
    MoveManager::BornFlight(Entities(), entity, 2.0f, 1.0f, Vector3(0.0f), Vector3(4.0f, 0.0f, 0.0f));
    MoveManager::BornBounce(Entities(), entity, Vector2(0.0f), Vector3(2.0f, 0.0f, 0.0f), true);

    // The flight takes one second and peaks at 2, so x = 4t and y = 8t(1 - t). At t = 0.25 that is
    // 1 and 1.5, at t = 0.5 it is 2 and 2.
    const Vector3 flight[] = {{1.0f, 1.5f, 0.0f}, {2.0f, 2.0f, 0.0f}, {3.0f, 1.5f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    for (const Vector3& expected : flight)
    {
        Frame(0.25);
        ExpectNear(Position(entity), expected, "flight");
    }
    EXPECT_FALSE(Entities().Has<MoveFlightTag>(entity)) << "landed in frame 4";

    // The bounce was added together with the flight but waits for the landing. Its first frame
    // only works out the limits from the camera, so the entity doesn't move and the limits can be
    // read afterwards.
    Frame(0.25);
    ExpectNear(Position(entity), {4.0f, 0.0f, 0.0f}, "locating frame");
    const MoveBounceComponent& bounce = Entities().Get<MoveBounceComponent>(entity);
    EXPECT_NEAR(bounce.boundaryX.x, -5.0f, 1e-4f);
    EXPECT_NEAR(bounce.boundaryX.y, 5.0f, 1e-4f);
    // Steps of 2 * 0.25 = 0.5 reach the right edge at 5 in the second frame, and the direction is
    // reversed from there.
    const float xs[] = {4.5f, 5.0f, 4.5f, 4.0f};
    for (const float x : xs)
    {
        Frame(0.25);
        EXPECT_NEAR(Position(entity).x, x, 1e-4f);
    }
}

TEST_F(MoveKindsTest, LeaderFliesItsPathAndFollowersTrailIt)
{
    MoveWorld();
    Frame(0.0);
    const Entity leader = Mover(Vector3(0.0f));
    MoveManager::BornLeader(Entities(), leader,
                            {.mode = MovePathMode::Linear, .speed = 5.0f, .endPos = {3.0f, 4.0f, 0.0f}});
    const Entity follower = Mover(Vector3(0.0f));
    MoveManager::BornFollower(Entities(), follower, leader, Vector3(1.0f, 0.0f, 0.0f));
    // The tag doesn't hold up a leader on its path: the positions below are those of an unhindered
    // flight.
    Entities().Add<IgnoreMoveTag>(leader);

    const Vector3 path[] = {{0.75f, 1.0f, 0.0f}, {1.5f, 2.0f, 0.0f}, {2.25f, 3.0f, 0.0f}};
    // Holds the leader's place of the frame before. It starts at the leader's birth place, so the
    // follower is first expected at the bare offset (1, 0, 0).
    Vector3 previous(0.0f);
    for (const Vector3& expected : path)
    {
        Frame(0.25);
        ExpectNear(Position(leader), expected, "leader");
        ExpectNear(Position(follower), previous + Vector3(1.0f, 0.0f, 0.0f), "one frame behind");
        previous = expected;
    }
    // The path is 5 units long at speed 5, so the fourth quarter second ends it. The leader is
    // marked for removal in that frame instead of being put on the end point (3, 4, 0).
    Frame(0.25);
    ASSERT_TRUE(Entities().Exists(leader));
    EXPECT_TRUE(Entities().IsEnabled<RemoveTag>(leader)) << "its time is up";
    ExpectNear(Position(leader), path[2], "not moved in its last frame");
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(follower));

    // The removal chain destroys the leader; the follower goes once the leader has no world matrix.
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.25);
    EXPECT_FALSE(Entities().Exists(leader));
    // Accepts both outcomes, a follower already destroyed or one only marked, so the test doesn't
    // depend on the exact frame of its removal.
    EXPECT_TRUE(!Entities().Exists(follower) || Entities().IsEnabled<RemoveTag>(follower));
}

TEST_F(MoveKindsTest, OscillationTurnsAtEachEndAndResetsToItsStart)
{
    MoveWorld();
    Frame(0.0);
    const Entity block = Mover(Vector3(0.0f), 3.0f);
    Entities().Add(block, TransformInitialComponent{Vector3(0.0f)});
    OscillationManager::Born(Entities(), block, {.radius = 1.0f, .direction = {1.0f, 0.0f, 0.0f}});
    const Entity none = Mover(Vector3(0.0f), 3.0f);
    // Neither a zero radius nor a missing direction gives an oscillation, so both calls leave the
    // entity without the component.
    OscillationManager::Born(Entities(), none, {.radius = 0.0f, .direction = {1.0f, 0.0f, 0.0f}});
    OscillationManager::Born(Entities(), none, {.radius = 1.0f});
    EXPECT_FALSE(Entities().Has<OscillationComponent>(none));

    Frame(0.25);
    EXPECT_EQ(Position(block), Vector3(0.0f)) << "rests until set going";
    OscillationManager::Oscillating();
    // Steps of 3 * 0.25 = 0.75 pass the end at 1 and turn only afterwards. The position isn't
    // clamped to the radius, hence 1.5 and then back through 0.75.
    const float xs[] = {0.75f, 1.5f, 0.75f, 0.0f, -0.75f, -1.5f, -0.75f};
    for (const float x : xs)
    {
        Frame(0.25);
        EXPECT_NEAR(Position(block).x, x, 1e-5f);
    }

    // From -0.75 on its way back the block would reach 0 in this frame by its step alone. The
    // cleared state, the missing tags and the further frame at rest are what show the reset.
    OscillationManager::Reset();
    Frame(0.25);
    EXPECT_EQ(Position(block), Vector3(0.0f)) << "the reset comes after the step of its frame";
    EXPECT_EQ(Entities().Get<OscillationComponent>(block).current, 0);
    EXPECT_FALSE(Entities().Has<OscillationTag>(block));
    EXPECT_FALSE(Entities().Has<OscillationResetTag>(block));
    Frame(0.25);
    EXPECT_EQ(Position(block), Vector3(0.0f));
}

TEST_F(MoveKindsTest, OscillationDoesNotJitterAcrossAnEndWithLongSteps)
{
    MoveWorld();
    Frame(0.0);
    const Entity block = Mover(Vector3(0.0f), 2.0f);
    OscillationManager::Born(Entities(), block, {.radius = 1.0f, .direction = {1.0f, 0.0f, 0.0f}});
    OscillationManager::Oscillating();
    // Steps of 2 * 0.35 = 0.7 jump over the ends without hitting them: 0.7, 1.4, then back towards
    // -1.4. A block that kept turning around the positive end would leave this near 0.
    float lowest = 0.0f;
    for (int frame = 0; frame < 20; ++frame)
    {
        Frame(0.35);
        lowest = std::min(lowest, Position(block).x);
    }
    EXPECT_LT(lowest, -0.9f) << "it reaches the other end";
}

TEST_F(MoveKindsTest, WandererIdlesWhereBornThenWalksInsideTheRange)
{
    SquareCamera();
    MoveWorld();
    Frame(0.0);
    const Entity wanderer = Mover({3.0f, 2.0f, 0.0f}, 2.0f, 1.0f);
    // Animation requests are collected in this buffer, which the test reads to see when walking
    // and idling begin.
    Entities().Add<AnimBufElement>(wanderer);
    MoveManager::BornRandomLinear(Entities(), wanderer,
                                  {.findAxis = MovementAxis::XY,
                                   .idleAnimID = 1,
                                   .moveAnimID = 2,
                                   .idleInterval = 1.0f,
                                   .turnInterval = 0.6f,
                                   .locateWH = {0.1f, 0.1f},
                                   .move = true});

    Frame(0.25); // locates the range
    EXPECT_TRUE(Entities().IsEnabled<MoveRandomLinearTag>(wanderer));
    // Four frames use up the idle interval of one second. The destination is chosen by the end of
    // the last one, so it can be read right after the loop.
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame(0.25);
        EXPECT_EQ(Position(wanderer), Vector3(3.0f, 2.0f, 0.0f)) << "idles where it was born";
    }
    const MoveRandomLinearComponent& walk = Entities().Get<MoveRandomLinearComponent>(wanderer);
    const Vector3 destination = walk.destination;
    // A tenth of the 10-unit view is kept free on each side, which leaves -5 + 1 = -4 up to, but
    // not including, 5 - 1 = 4.
    EXPECT_GE(destination.x, -4.0f);
    EXPECT_LT(destination.x, 4.0f);
    EXPECT_GE(destination.y, -4.0f);
    EXPECT_LT(destination.y, 4.0f);
    const float length = Engine::Distance(destination, Vector3(3.0f, 2.0f, 0.0f));
    EXPECT_NEAR(walk.estimatedTime, length / 2.0f, 1e-4f);

    // These two frames make 0.5 s of the 0.6 s turn interval. The third passes it and already
    // walks a full step of 2 * 0.25 = 0.5.
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Position(wanderer), Vector3(3.0f, 2.0f, 0.0f)) << "turns before it walks";
    EXPECT_TRUE(Entities().Get<Buffer<AnimBufElement>>(wanderer).empty());
    Frame(0.25);
    EXPECT_NEAR(Engine::Distance(Position(wanderer), Vector3(3.0f, 2.0f, 0.0f)), 0.5f, 1e-4f)
        << "2 units per second";
    // One walking frame has already run, so the loop goes one frame beyond the arrival. An
    // estimate of 1.1 s gives 5 walking frames, and 5 more are run after the first. The new idle
    // lasts a second, so no second walk can add to the buffer yet.
    const int walkFrames = static_cast<int>(std::ceil(walk.estimatedTime / 0.25f));
    for (int frame = 1; frame < walkFrames + 1; ++frame)
        Frame(0.25);
    const Buffer<AnimBufElement>& anims = Entities().Get<Buffer<AnimBufElement>>(wanderer);
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[0].animID, 2);
    EXPECT_EQ(anims[1].animID, 1);
}

TEST_F(MoveKindsTest, RotationsSwingTurnAndFaceThePlanarDirection)
{
    MoveWorld();
    Frame(0.0);
    SetAxis(AxisPair::XY);
    const Entity swinging = Mover(Vector3(0.0f));
    // The angle would grow to 0.9 + 0.5 * 0.4 = 1.1, is 0.1 past the limit of 1 and is reflected
    // to 0.9. It looks unmoved, so only the changed sign of the speed shows the turn. Quaternions
    // take w first, so the last value is the identity.
    Entities().Add(swinging, MoveSwingComponent{0.9f, -1.0f, 0.5f, Quaternion(1.0f, 0.0f, 0.0f, 0.0f)});
    const Entity facing = Mover(Vector3(0.0f));
    // Starts turned away, so that a direction along +x has to set the rotation back to the
    // identity and can't pass by doing nothing.
    Entities().Get<LocalTransform>(facing).rotation = Engine::AngleAxis(45.0f, Vector3(0.0f, 0.0f, 1.0f));
    MoveManager::BornDirection(Entities(), facing, Vector2(1.0f, 0.0f));
    Entities().Add<Move2DTurnTag>(facing);
    const Entity up = Mover(Vector3(0.0f));
    // The direction isn't of unit length; only its angle of -90 degrees matters for the turn.
    MoveManager::BornDirection(Entities(), up, Vector2(0.0f, -3.0f));
    Entities().Add<Move2DTurnTag>(up);
    // An unrotated entity faces +z, so +x is a quarter turn about y. Turn speed 2 over 0.4 s gives
    // the factor 0.8 used below.
    const Entity turning = Mover(Vector3(0.0f), 0.0f, 2.0f);
    Entities().Add(turning, MoveTurnComponent{{1.0f, 0.0f, 0.0f}});

    Frame(0.4);
    const MoveSwingComponent& swing = Entities().Get<MoveSwingComponent>(swinging);
    EXPECT_NEAR(swing.currentAngle, 0.9f, 1e-5f) << "reflected at the limit";
    EXPECT_FLOAT_EQ(swing.speed, -0.5f);
    EXPECT_NEAR(Rotation(swinging).z, std::sin(0.45f), 1e-5f);
    EXPECT_TRUE(Engine::NearlyEqual(Rotation(facing), Quaternion(1.0f, 0.0f, 0.0f, 0.0f)))
        << "the unturned direction turns it back";
    // The turn is done once: the tag is switched off after use, not removed.
    EXPECT_FALSE(Entities().IsEnabled<Move2DTurnTag>(facing));
    EXPECT_TRUE(Engine::NearlyEqual(Rotation(up), Engine::AngleAxis(-90.0f, Vector3(0.0f, 0.0f, 1.0f))));
    // Factor 0.8 of the way from the identity to the quarter turn about y.
    EXPECT_TRUE(Engine::NearlyEqual(Rotation(turning), Engine::AngleAxis(72.0f, Vector3(0.0f, 1.0f, 0.0f))));
}

TEST_F(MoveKindsTest, ClosedFormMovementsFollowTheirFormulas)
{
    MoveWorld();
    Frame(0.0);
    SetAxis(AxisPair::XY);
    const Entity arc = Mover(Vector3(0.0f), 1.0f);
    MoveManager::BornArc(Entities(), arc, MoveArcMode::Vertical, 4.0f, 2.0f, Vector3(50.0f),
                         Vector3(10.0f, 0.0f, 0.0f));
    Entities().Add(arc, DieTag{});
    const Entity orbit = Mover(Vector3(0.0f), 0.0f, std::numbers::pi_v<float>);
    MoveManager::BornOrbit(Entities(), orbit, false, 0.0f, 2.0f, Vector3(1.0f, 1.0f, 0.0f));
    const Entity clockwise = Mover(Vector3(0.0f), 0.0f, std::numbers::pi_v<float>);
    MoveManager::BornOrbit(Entities(), clockwise, true, 0.0f, 2.0f, Vector3(1.0f, 1.0f, 0.0f));
    const Entity wave = Mover(Vector3(0.0f));
    MoveManager::BornSinusoidal(Entities(), wave, 2.0f, std::numbers::pi_v<float>, 0.0f, Vector2(1.0f, 0.0f),
                                Vector3(0.0f));
    const Entity guided = Mover(Vector3(0.0f), 2.0f, 0.0f);
    Entities().Add(guided, MoveGuideComponent{});
    Entities().Add(guided, TargetComponent{});
    const Entity planar = Mover(Vector3(0.0f), 10.0f);
    MoveManager::BornDirection(Entities(), planar, Vector2(3.0f, 4.0f));
    MoveManager::BornCommon(Entities(), planar, Vector3(3.0f, 4.0f, 9.0f));

    Frame(0.5);
    // A quarter of the arc's two seconds has passed, so x = 10 * 0.25 = 2.5. The start of (50, 50,
    // 50) handed to BornArc has no effect here.
    ExpectNear(Position(arc), {2.5f, 1.5f, 0.0f}, "the arc starts where the entity is, even dying");
    ExpectNear(Position(orbit), {1.0f, 3.0f, 0.0f}, "a quarter turn counter-clockwise");
    // Both orbits turn by pi * 0.5, a quarter circle of radius 2 about (1, 1), but angle 0
    // differs. Counter-clockwise it lies to the right of the centre, so the end is above it at (1,
    // 3). Clockwise it lies above, so the end is to the right at (3, 1).
    ExpectNear(Position(clockwise), {3.0f, 1.0f, 0.0f}, "a quarter turn clockwise");
    ExpectNear(Position(guided), {0.0f, 0.0f, 1.0f}, "no target: straight on");
    // The z of 9 is dropped before the heading is normalised: 10 * 0.5 = 5 units along (0.6, 0.8)
    // give (3, 4). Otherwise it would shorten the planar step.
    ExpectNear(Position(planar), {3.0f, 4.0f, 0.0f}, "the planar part of the heading, at full speed");

    SetAxis(AxisPair::XZ);
    // The place is computed from the start and the time, not from the last place, so zeroing the
    // time wipes out the first frame. After 0.5 s, x is 0.5 and y is 2 * sin(pi * 0.5) = 2.
    Entities().Get<MoveSinusoidalComponent>(wave).time = 0.0f;
    Frame(0.5);
    ExpectNear(Position(wave), {0.5f, 2.0f, 0.0f}, "the wave is on y");
    PauseState::SetApplicationPause(true);
    Frame(0.5);
    // Must be lifted before the frames below, or the wait for the arc's arrival would run under
    // pause.
    PauseState::SetApplicationPause(false);
    EXPECT_FLOAT_EQ(Entities().Get<MoveSinusoidalComponent>(wave).time, 0.5f) << "paused";
    // Even without the paused frame the arc has now had 2.5 s, more than its two seconds. It must
    // rest exactly on its end point and not run on along the curve.
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.5);
    EXPECT_TRUE(Entities().Get<MoveArcComponent>(arc).arrived);
    EXPECT_EQ(Position(arc), Vector3(10.0f, 0.0f, 0.0f));
}

} // namespace
} // namespace Orvane::Tests
