/*
 * Checks how entities travel: along a set heading, along their own rotation, along timed paths,
 * and inside ranges cut from the camera's view. The first two tests build entities with a fixed
 * speed, run frames of a chosen length and compare the resulting positions or base speeds. The
 * others read the stored components after the Born calls or call the path, formation and boundary
 * calculations directly. Random results are checked by range and by generator state, so no test
 * depends on a particular drawn number.
 */
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/core/camera/EntityCameraManager.h"
#include "game/draw/render/CameraMainSystem.h"
#include "game/ground/GameGroups.h"
#include "game/movement/MoveManager.h"
#include "game/movement/MoveSystems.h"
#include "game/movement/MoveUtils.h"
#include "game/movement/SpeedManager.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class MoveTest : public GameWorldTest
{
protected:
    // Builds the world first, since the battle systems and then MoveLinearSystem are added to it.
    // Tests call this before creating any entity.
    static void MoveWorld()
    {
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        world.AddSystem<MoveLinearSystem, PreTransformGroup>();
    }

    /// Speed given without the request buffers, so that the pipeline leaves the current speed as born.
    static Entity Mover(float moveSpeed, const Engine::LocalTransform& transform = {})
    {
        const Entity entity = Entities().Create(transform);
        SpeedManager::SimpleBorn(Entities(), entity, {moveSpeed, 0.0f});
        return entity;
    }

    static Vector3 Position(Entity entity) { return Entities().Get<Engine::LocalTransform>(entity).position; }
};

TEST_F(MoveTest, DirectionMoveFollowsTheCommonHeadingWhenPresent)
{
    MoveWorld();
    const Entity plain = Mover(2.0f);
    // BornDirection stores a unit heading: the length 3 is dropped, so this entity covers 2 * 0.5
    // = 1 in the half second frame.
    MoveManager::BornDirection(Entities(), plain, Vector3(0.0f, 3.0f, 0.0f));
    const Entity doubled = Mover(2.0f);
    // Added directly, the direction keeps its length of 2 and acts as a multiplier: 2 * 2 * 0.5 =
    // 2.
    Entities().Add(doubled, MoveDirectionComponent{{2.0f, 0.0f, 0.0f}});
    const Entity stopped = Mover(2.0f);
    MoveManager::BornDirection(Entities(), stopped, Vector3(1.0f, 0.0f, 0.0f));
    // A common heading takes precedence over the entity's own direction, even when it is zero, so
    // this one stays put.
    MoveManager::BornCommon(Entities(), stopped, Vector3(0.0f));
    // A negative speed does not reverse the motion; the entity stays where it is.
    const Entity backwards = Mover(-2.0f);
    MoveManager::BornDirection(Entities(), backwards, Vector3(1.0f, 0.0f, 0.0f));
    const Entity ignored = Mover(2.0f);
    MoveManager::BornDirection(Entities(), ignored, Vector3(1.0f, 0.0f, 0.0f));
    Entities().Add<IgnoreMoveTag>(ignored);

    // This frame has no elapsed time and moves nothing, so the expected distances come from the
    // half second that follows.
    Frame(0.0);
    Frame(0.5);
    EXPECT_EQ(Position(plain), Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Position(doubled), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(Position(stopped), Vector3(0.0f));
    EXPECT_EQ(Position(backwards), Vector3(0.0f));
    EXPECT_EQ(Position(ignored), Vector3(0.0f));
}

TEST_F(MoveTest, ForwardAndLinearMovesFollowTheRotation)
{
    MoveWorld();
    const Entity forward = Mover(4.0f);
    Entities().Add<MoveForwardTag>(forward);
    Engine::LocalTransform turned;
    // A quarter turn about y carries the forward axis from +z to +x, which is why the linear mover
    // is checked on x.
    turned.rotation = AngleAxis(90.0f, Vector3(0.0f, 1.0f, 0.0f));
    const Entity linear = Mover(2.0f, turned);
    Entities().Add(linear, MoveLinearComponent{0.5f});
    // Steps down by 1 from 2.5 to 1.5 and 0.5, then holds, because another step would go below
    // zero.
    const Entity slowing = Mover(2.5f);
    Entities().Add(slowing, MoveLinearComponent{-1.0f});

    Frame(0.25);
    EXPECT_EQ(Position(forward), Vector3(0.0f, 0.0f, 1.0f));
    // 2 * 0.25 = 0.5, so this frame still moves at the starting speed; with the 0.5 gain included
    // it would be 0.625.
    EXPECT_NEAR(Position(linear).x, 0.5f, 1e-6f);
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.1);
    // Four frames of unequal length add 0.5 each: 2 + 4 * 0.5 = 4.
    EXPECT_FLOAT_EQ(Entities().Get<SpeedComponent>(linear).baseMove, 4.0f) << "per step, not per second";
    EXPECT_FLOAT_EQ(Entities().Get<SpeedComponent>(slowing).baseMove, 0.5f);
    // A frame without elapsed time is not a step, so the base speed must not grow here.
    Frame(0.0);
    EXPECT_FLOAT_EQ(Entities().Get<SpeedComponent>(linear).baseMove, 4.0f);
}

TEST_F(MoveTest, BornOperationsStoreTheirStartingValues)
{
    CoreWorld();
    const Entity entity = Entities().Create();
    // The signs of x and y go into the direction and the magnitudes into the velocity, so (-3, 2,
    // -1) splits into (-1, 1) and (3, 2, 1).
    MoveManager::BornBounce(Entities(), entity, Vector2(0.1f, 0.2f), Vector3(-3.0f, 2.0f, -1.0f), false);
    const MoveBounceComponent& bounce = Entities().Get<MoveBounceComponent>(entity);
    EXPECT_EQ(bounce.direction, Vector2(-1.0f, 1.0f));
    EXPECT_EQ(bounce.velocity, Vector3(3.0f, 2.0f, 1.0f));
    EXPECT_FALSE(Entities().IsEnabled<MoveLocationRangeTag>(entity));
    EXPECT_FALSE(Entities().Has<MoveBounceTag>(entity)) << "bounces at once only when asked to";

    // A swing of zero degrees adds no component at all; otherwise the limit given in degrees is
    // stored in radians.
    MoveManager::BornSwing(Entities(), entity, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0.0f);
    EXPECT_FALSE(Entities().Has<MoveSwingComponent>(entity));
    MoveManager::BornSwing(Entities(), entity, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 180.0f);
    EXPECT_NEAR(Entities().Get<MoveSwingComponent>(entity).limitAngle, 3.14159265f, 1e-5f);

    // The length of (6, 8, 0) is 10, which at speed 2 takes 5 seconds. A NaN hover start falls
    // back to 1 and a negative hover duration to 0.
    MoveManager::BornLeader(Entities(), entity,
                            {.speed = 2.0f,
                             .hoverStartTime = std::nanf(""),
                             .hoverDuration = -1.0f,
                             .endPos = Vector3(6.0f, 8.0f, 0.0f)});
    const MovePathComponent& path = Entities().Get<MovePathComponent>(entity);
    EXPECT_FLOAT_EQ(path.totalTime, 5.0f);
    EXPECT_FLOAT_EQ(path.hoverStartTime, 1.0f);
    EXPECT_FLOAT_EQ(path.hoverDuration, 0.0f);
    EXPECT_TRUE(Entities().Has<MoveLeaderTag>(entity));

    MoveManager::Born(Entities(), entity);
    // Switching movement on or resetting it is queued, so the flag changes with the next frame and
    // not at the call.
    MoveManager::MovableOn(entity);
    EXPECT_FALSE(Entities().Get<MovableComponent>(entity).movable);
    Frame();
    EXPECT_TRUE(Entities().Get<MovableComponent>(entity).movable);
    MoveManager::Reset(entity);
    Frame();
    EXPECT_FALSE(Entities().Get<MovableComponent>(entity).movable);

    // A follower needs a leader: with a null entity nothing is added.
    MoveManager::BornFollower(Entities(), entity, Entity{}, Vector3(1.0f));
    EXPECT_FALSE(Entities().Has<MoveFollowComponent>(entity));
    // The reach distance is stored squared, 3 * 3 = 9.
    MoveManager::BornTarget(Entities(), entity, 3.0f, true, true);
    EXPECT_FLOAT_EQ(Entities().Get<MoveTargetComponent>(entity).reachedDistanceSq, 9.0f);
    EXPECT_TRUE(Entities().IsEnabled<MoveTargetTag>(entity));
    // Too short to normalise, as its square underflows to zero in a float; the stored heading is
    // zero instead of NaN or infinity.
    MoveManager::BornDirection(Entities(), entity, Vector3(1e-30f, 0.0f, 0.0f));
    EXPECT_EQ(Entities().Get<MoveDirectionComponent>(entity).direction, Vector3(0.0f));
}

TEST_F(MoveTest, PathsHoverAndFormationsEnterOutsideTheirBounds)
{
    // Hover times are fractions of the total: it starts at 0.2 * 10 = 2 seconds and lasts 5. The
    // remaining 8 units are covered in the last 3 seconds, so at 8.5 seconds x is 2 + 8 * 0.5 = 6.
    MovePathComponent path{.mode = MovePathMode::HoverLinear,
                           .totalTime = 10.0f,
                           .hoverStartTime = 0.2f,
                           .hoverDuration = 0.5f,
                           .endPos = {10.0f, 0.0f, 0.0f}};
    const struct
    {
        float elapsed;
        float x;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f},  {5.0f, 2.0f},
                 {7.0f, 2.0f}, {8.5f, 6.0f}, {10.0f, 10.0f}};
    for (const auto& [elapsed, x] : cases)
        EXPECT_NEAR(MoveUtils::CalculatePathPosition(path, elapsed).x, x, 1e-5f) << elapsed;
    path.mode = MovePathMode::HoverSinusoidal;
    path.amplitude = 2.0f;
    // The wave takes elapsed seconds times this frequency as its angle, so one second gives 2 *
    // sin(pi / 2) = 2.
    path.frequency = 3.14159265f / 2.0f;
    EXPECT_NEAR(MoveUtils::CalculatePathPosition(path, 1.0f).y, 2.0f, 1e-5f);

    const MoveUtils::Formation formation{
        .topBound = 5.0f, .bottomBound = -5.0f, .leftBound = -8.0f, .rightBound = 8.0f, .offset = 1.0f};
    Engine::Xorshift random(7);
    // The offset pushes the point past the bound, 8 + 1 = 9, while y is drawn between the bottom
    // and top bounds.
    const Vector3 entry = MoveUtils::CalculateEntryPosition(random, formation, MoveEntryDirection::Right);
    EXPECT_FLOAT_EQ(entry.x, 9.0f);
    EXPECT_TRUE(entry.y >= -5.0f && entry.y < 5.0f);
    const Vector3 exit = MoveUtils::CalculateExitPosition(random, formation, MoveExitDirection::Bottom);
    EXPECT_FLOAT_EQ(exit.y, -6.0f);
    const std::uint32_t state = random.State();
    EXPECT_EQ(MoveUtils::CalculateExitPosition(random, formation, static_cast<MoveExitDirection>(9)),
              Vector3(0.0f));
    EXPECT_EQ(random.State(), state) << "an unknown side draws nothing";
    EXPECT_EQ(formation.Log(), "bound( top=5 bottom=-5 left=-8 right=8 ) offset( 1 )");
}

TEST_F(MoveTest, EligibleDestinationRetriesAndLeavesTheComponentAlone)
{
    // A squared distance of 1e6 means 1000 units, which no x between 0 and 1 can reach, so each
    // attempt fails and the retries run out.
    MoveRandomLinearComponent walker{.findAxis = MovementAxis::X,
                                     .locateCount = 2,
                                     .distanceSq = 1e6f,
                                     .findRangeX = {0.0f, 1.0f},
                                     .destination = {5.0f, 6.0f, 7.0f}};
    Engine::Xorshift random(11);
    // A twin generator with the same seed is advanced by hand to show how many numbers the search
    // consumed.
    Engine::Xorshift expected(11);
    for (int draw = 0; draw < 3; ++draw)
        expected.NextFloat();
    const Vector3 candidate = walker.LocateEligibleDestination(random);
    EXPECT_EQ(random.State(), expected.State()) << "locateCount + 1 draws when none is far enough";
    EXPECT_EQ(walker.destination, Vector3(5.0f, 6.0f, 7.0f));
    // With X as the search axis, y is carried over from the current destination.
    EXPECT_FLOAT_EQ(candidate.y, 6.0f);
    EXPECT_TRUE(candidate.x >= 0.0f && candidate.x < 1.0f);

    // The distance 5 at speed 2 gives 2.5 seconds.
    walker.SyncDestination(Vector3(0.0f), Vector3(3.0f, 4.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(walker.estimatedTime, 2.5f);
    EXPECT_EQ(walker.origin, Vector3(0.0f));
    // With no speed there is nothing to divide by, so the earlier estimate stays.
    walker.SyncDestination(Vector3(1.0f), Vector3(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(walker.estimatedTime, 2.5f);
}

TEST_F(MoveTest, BounceAndWalkRangesAreTheCamerasViewLessTheirInsets)
{
    // 1200 by 800 pixels through an orthographic camera of size 5 at z = -10: x from -7.5 to 7.5, y from -5
    // to 5.
    Screen::SetResolution(1200, 800);
    const Ref<SceneObject> object = SceneObject::Create("Camera");
    object->SetTag(std::string(Camera::mc_MainTag));
    object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    const Ref<Camera> camera = object->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    CoreWorld();
    Frame();
    CameraComponent view;
    // Asserted, because every boundary below is computed from this view.
    ASSERT_TRUE(EntityCameraManager::TryGetCameraData(view));

    const Vector3 screenCenter(600.0f, 400.0f, 0.0f);
    // The insets are shares of the full view, taken off each side: 15 * 0.1 = 1.5 leaves 6, and 10
    // * 0.25 = 2.5 leaves 2.5.
    MoveBounceComponent bounce{.percentWH = {0.1f, 0.25f}};
    bounce.LocateBoundary(view, screenCenter, 3.0f);
    EXPECT_NEAR(bounce.boundaryX.x, -6.0f, 1e-4f);
    EXPECT_NEAR(bounce.boundaryX.y, 6.0f, 1e-4f);
    EXPECT_NEAR(bounce.boundaryY.x, -2.5f, 1e-4f);
    EXPECT_NEAR(bounce.boundaryY.y, 2.5f, 1e-4f);

    // An inset of 0.9 per side would turn the range inside out. Held at 0.45 it takes 4.5 from
    // each side and leaves -0.5 to 0.5; the z range is not touched.
    MoveRandomLinearComponent walker{.locateWH = {0.0f, 0.9f}, .findRangeZ = {2.0f, 4.0f}};
    walker.LocateBoundary(view, screenCenter);
    EXPECT_NEAR(walker.findRangeX.x, -7.5f, 1e-4f);
    EXPECT_NEAR(walker.findRangeX.y, 7.5f, 1e-4f);
    EXPECT_NEAR(walker.findRangeY.x, -0.5f, 1e-4f) << "the inset stops at 45 %";
    EXPECT_NEAR(walker.findRangeY.y, 0.5f, 1e-4f);
    EXPECT_EQ(walker.findRangeZ, Vector2(2.0f, 4.0f));
}

} // namespace
} // namespace Orvane::Tests
