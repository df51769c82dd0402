/*
 * Checks how joystick input, an entity's own heading and the registered ranges decide where
 * steerable entities end up. A test calls SteerWorld, creates entities with Steerable, sends stick
 * input as an event and steps time with Frame. Input counts for one step only, so a held stick has
 * to be sent again before each Frame. Ranges are added and removed through SteerManager and live
 * in buffers on the static entity. With speed 4 and steps of 0.25 s, a free entity moves exactly 1
 * unit per step.
 */
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/ground/GameGroups.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/movement/DizzinessTags.h"
#include "game/movement/JoystickSteer.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/SteerManager.h"
#include "game/movement/SteerSystems.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Range = ObstacleManager::Range;

class SteerTest : public GameWorldTest
{
protected:
    // The event dispatcher is global, so each test starts it before sending anything and shuts it
    // down afterwards. No listener can then reach into the next test.
    SteerTest() { EventDispatcher::Initialize(); }
    ~SteerTest() override { EventDispatcher::Exit(); }

    static constexpr double mc_Frame = 0.25;

    /// The battle world with the detection buffers on the static entity and the detection system created.
    static World& SteerWorld()
    {
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        const Entity staticEntity = Entities().SingletonEntity<StaticSteerComponent>();
        // Ranges and pending removals are kept in these two buffers, which have to be on the
        // static entity before SteerManager can store anything there.
        Entities().Add<DetectionSteerBufElement, DetectionRemoveBufElement>(staticEntity);
        world.AddSystem<SteerDetectionSystem, FirstSystemGroup>();
        SceneObject::Create("Joystick")->AddComponent<JoystickSteer>();
        // Runs the new system and the joystick component once with no time passing, before a test
        // sends its first event.
        Frame(0.0);
        return world;
    }

    static Entity Steerable(float moveSpeed)
    {
        const Entity entity = Entities().Create(Engine::LocalTransform{});
        SpeedManager::Born(Entities(), entity, {moveSpeed, 0.0f});
        SteerManager::Born(Entities(), entity);
        return entity;
    }

    static void Joystick(const Vector3& direction)
    {
        EventDispatcher::TriggerEvent(Events::JoystickEvent::Movement, direction);
    }

    static Vector3 Position(Entity entity) { return Entities().Get<Engine::LocalTransform>(entity).position; }

    // The size is the full width around a centre at the origin, so a width of 5 allows positions
    // from -2.5 to 2.5.
    static Range Rectangle(const Vector3& size) { return {RangeType::Rectangle, 0.0f, Vector3(0.0f), size}; }

    static std::vector<int> DetectionIDs()
    {
        std::vector<int> ids;
        for (const DetectionSteerBufElement& element : *Entities().Singleton<DetectionSteerBufElement>())
            ids.push_back(element.id);
        return ids;
    }
};

// The first two steps are free, the third is cut from 3 to the border at 2.5, and the fourth stays
// there. The stick vector has length 3 but the step is still 1, so only its direction counts.
TEST_F(SteerTest, HeldJoystickMovesInsideTheRangeUntilTheRangeIsRemoved)
{
    SteerWorld();
    const Entity entity = Steerable(4.0f);
    SteerManager::AddDetection(5, Rectangle({5.0f, 5.0f, 0.0f}));

    for (const float x : {1.0f, 2.0f, 2.5f, 2.5f})
    {
        Joystick({3.0f, 0.0f, 0.0f});
        Frame(mc_Frame);
        EXPECT_FLOAT_EQ(Position(entity).x, x);
    }
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Position(entity).x, 2.5f) << "a frame without input moves nothing";

    SteerManager::RemoveDetection(5);
    Joystick({3.0f, 0.0f, 0.0f});
    Frame(mc_Frame);
    // The removal takes effect before the movement of the same step, so the entity goes from 2.5
    // to 3.5 without being stopped once more.
    EXPECT_FLOAT_EQ(Position(entity).x, 3.5f);
}

TEST_F(SteerTest, HeldJoystickMovesNoDizzyEntityUntilItsDizzinessEnds)
{
    SteerWorld();
    const Entity entity = Steerable(4.0f);
    Entities().Add<DizzyingTag>(entity);
    Entities().SetEnabled<DizzyingTag>(entity, true);

    for (int frame = 0; frame < 3; ++frame)
    {
        Joystick({3.0f, 0.0f, 0.0f});
        Frame(mc_Frame);
        EXPECT_FLOAT_EQ(Position(entity).x, 0.0f) << "frame " << frame;
    }
    Entities().SetEnabled<DizzyingTag>(entity, false);
    Joystick({3.0f, 0.0f, 0.0f});
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Position(entity).x, 1.0f);
}

// The flag in DirectionalSteerComponent marks a heading as one-shot. Stick input overrides both
// kinds of heading for that step, but afterwards only the one-shot heading is erased.
TEST_F(SteerTest, OwnHeadingStepsWhereTheJoystickIsSilent)
{
    SteerWorld();
    const Entity once = Steerable(4.0f);
    Entities().Get<DirectionalSteerComponent>(once) = {true, {0.0f, 1.0f, 0.0f}};
    const Entity held = Steerable(4.0f);
    Entities().Get<DirectionalSteerComponent>(held) = {false, {0.0f, 1.0f, 0.0f}};
    const Entity ignored = Steerable(4.0f);
    Entities().Add<IgnoreMoveTag>(ignored);

    Joystick({-1.0f, 0.0f, 0.0f});
    Frame(mc_Frame);
    EXPECT_EQ(Position(once), Vector3(-1.0f, 0.0f, 0.0f))
        << "the joystick wins and the one-shot heading goes";
    EXPECT_EQ(Entities().Get<DirectionalSteerComponent>(once).direction, Vector3(0.0f));
    EXPECT_EQ(Position(ignored), Vector3(0.0f));

    // A step of zero length moves nothing, so the held heading accounts for exactly one unit of y
    // in the step that follows.
    Frame(0.0);
    Frame(mc_Frame);
    EXPECT_EQ(Position(once), Vector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Position(held), Vector3(-1.0f, 1.0f, 0.0f));
}

// A zero vector neither cancels stick input sent earlier in the same step nor counts as input
// itself. The first step therefore follows the stick, and the second falls back to the entity's
// own heading.
TEST_F(SteerTest, AZeroStickVectorIsNotForwarded)
{
    SteerWorld();
    const Entity entity = Steerable(4.0f);
    Entities().Get<DirectionalSteerComponent>(entity) = {false, {0.0f, 1.0f, 0.0f}};
    Joystick({1.0f, 0.0f, 0.0f});
    Joystick({0.0f, 0.0f, 0.0f});
    Frame(mc_Frame);
    EXPECT_EQ(Position(entity), Vector3(1.0f, 0.0f, 0.0f));
    Joystick({0.0f, 0.0f, 0.0f});
    Frame(mc_Frame);
    EXPECT_EQ(Position(entity), Vector3(1.0f, 1.0f, 0.0f)) << "its own heading, without joystick input";
}

TEST_F(SteerTest, OnlyTheFirstViolatedRangeCorrects)
{
    SteerWorld();
    const Entity entity = Steerable(0.0f);
    Entities().Get<Engine::LocalTransform>(entity).position = {4.0f, 0.0f, 0.0f};
    // The Mesh range comes first but corrects nothing, so the search goes on to the circle. The
    // circle pulls the entity from 4 to its radius of 3. The rectangle would allow only 1, so
    // reading 3 shows that it was not applied on top.
    SteerManager::AddDetection(1, {RangeType::Mesh, 0.0f, Vector3(0.0f), Vector3(0.0f)});
    SteerManager::AddDetection(2, {RangeType::Circle, 3.0f, Vector3(0.0f), Vector3(0.0f)});
    SteerManager::AddDetection(3, Rectangle({2.0f, 2.0f, 0.0f}));

    Joystick({0.0f, 1.0f, 0.0f});
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Position(entity).x, 3.0f) << "even at speed 0 the circle takes it back";
}

// RemoveDetection only notes an id. The next step with elapsed time drops every range with that
// id, including one added after the call, and keeps the order of the rest. Id -1 cannot be removed
// this way, and an unknown id such as 0 does nothing.
TEST_F(SteerTest, RemovalsWaitForTheNextUpdateAndSpareTheMapRange)
{
    SteerWorld();
    SteerManager::AddDetection(-1, Rectangle({9.0f, 9.0f, 0.0f}));
    SteerManager::AddDetection(5, Rectangle({1.0f, 1.0f, 0.0f}));
    SteerManager::AddDetection(7, Rectangle({2.0f, 2.0f, 0.0f}));
    SteerManager::RemoveDetection(5);
    SteerManager::AddDetection(5, Rectangle({3.0f, 3.0f, 0.0f}));
    SteerManager::RemoveDetection(-1);
    SteerManager::RemoveDetection(0);
    EXPECT_EQ(DetectionIDs(), (std::vector{-1, 5, 7, 5}));

    Frame(0.0);
    EXPECT_EQ(DetectionIDs(), (std::vector{-1, 5, 7, 5})) << "no time, no removal";
    Frame(mc_Frame);
    EXPECT_EQ(DetectionIDs(), (std::vector{-1, 7}));

    SteerManager::RemoveDetection(7);
    SteerManager::ClearDetection();
    SteerManager::AddDetection(7, Rectangle({2.0f, 2.0f, 0.0f}));
    Frame(mc_Frame);
    // ClearDetection takes the range with id -1 as well, unlike RemoveDetection. The 7 added after
    // both calls is gone too once the step has run.
    EXPECT_TRUE(DetectionIDs().empty());
}

// The buffers exist here but SteerDetectionSystem does not. AddDetection must then store nothing,
// since no system would ever process the entry.
TEST_F(SteerTest, RangeCallsAreDroppedWithoutTheDetectionSystem)
{
    CoreWorld();
    const Entity staticEntity = Entities().SingletonEntity<StaticSteerComponent>();
    Entities().Add<DetectionSteerBufElement, DetectionRemoveBufElement>(staticEntity);
    SteerManager::AddDetection(5, Rectangle({1.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(DetectionIDs().empty());
}

} // namespace
} // namespace Orvane::Tests
