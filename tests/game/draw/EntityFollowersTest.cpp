/*
 * Checks the components that tie scene objects to entities: one rides its entity, others stretch
 * effects and beams to a target, and a trigger holds a timeline until it is told to start. The
 * follower tests place an entity with At, run Frame and then read transforms and active flags.
 * Each of them also destroys the entity while the follower lives on, because the follower then has
 * to stay where it is, or hide and take back its original scale.
 */
#include "game/draw/systems/EntityFollowers.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class EntityFollowersTest : public GameWorldTest
{
protected:
    void SetUp() override { CoreWorld(); }

    /// The world matrix is set at once too: the followers run in the update hooks, before the transforms of
    /// the frame are computed.
    static Entity At(const Vector3& position)
    {
        const LocalTransform transform{.position = position};
        return Entities().Create(transform, LocalToWorld{transform.ToMatrix()});
    }

    // Writes both components, as At does. With the local transform alone, a follower updated in
    // the next frame would still see the old world matrix, since the matrices are recomputed after
    // the update hooks.
    static void MoveTo(Entity entity, const Vector3& position)
    {
        const LocalTransform transform{.position = position};
        Entities().Set(entity, transform);
        Entities().Set(entity, LocalToWorld{transform.ToMatrix()});
    }

    // Compares by distance, so the error of all three axes together has to stay within 1e-4. A
    // failure prints the actual coordinates.
    static void ExpectNear(const Vector3& actual, const Vector3& expected)
    {
        EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
            << actual.x << " " << actual.y << " " << actual.z;
    }
};

TEST_F(EntityFollowersTest, AnAttachedObjectRidesItsEntityAndSnapsToTheCamera)
{
    const Ref<SceneObject> cameraObject = SceneObject::Create("Camera");
    cameraObject->SetTag(std::string(Camera::mc_MainTag));
    // Turned away from the default direction, so that the check of the forward vectors below can't
    // pass for an object that was never rotated.
    cameraObject->GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    const Ref<Camera> camera = cameraObject->AddComponent<Camera>();

    const Entity entity = At({4.0f, 2.0f, 0.0f});
    const Ref<EntityAttacher> attacher = SceneObject::Create("Bar")->AddComponent<EntityAttacher>();
    attacher->Attach(entity);
    attacher->SetOffset({0.0f, 1.5f, -0.1f});
    Frame(0.2);
    Frame(0.2);
    // The offset is added along the world axes: 2 + 1.5 = 3.5 in height and 0 - 0.1 = -0.1 in
    // depth. The camera's turn of 30 degrees doesn't rotate it.
    ExpectNear(attacher->GetTransform().Position(), {4.0f, 3.5f, -0.1f});
    EXPECT_NEAR(glm::dot(attacher->GetTransform().Forward(), camera->GetTransform().Forward()), 1.0f, 1e-5f);

    Entities().Destroy(entity);
    // With the entity gone, the object keeps its last position and doesn't jump back to the
    // origin.
    Frame();
    ExpectNear(attacher->GetTransform().Position(), {4.0f, 3.5f, -0.1f});
}

TEST_F(EntityFollowersTest, AnEffectTrackerStretchesToItsTargetAndHidesWhenItIsGone)
{
    const Ref<SceneObject> effect = SceneObject::Create("Effect");
    const Ref<SceneObject> line = SceneObject::Create("Line", &effect->GetTransform());
    line->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    const Ref<SceneObject> point = SceneObject::Create("Point", &effect->GetTransform());
    // Inactive while the tracker is added and filled in, so that it first becomes active with
    // m_Line and m_Point already set.
    effect->SetActive(false);
    const Ref<EntityEffectTracker> tracker = effect->AddComponent<EntityEffectTracker>();
    tracker->m_Line = line;
    tracker->m_Point = point;
    effect->SetActive(true);

    const Entity target = At({0.0f, 0.0f, 5.0f});
    tracker->target = target;
    Frame();
    // Only z takes the distance of 5; the width of 2 in x and y is kept.
    EXPECT_EQ(line->GetTransform().LocalScale(), Vector3(2.0f, 2.0f, 5.0f));
    ExpectNear(point->GetTransform().Position(), {0.0f, 0.0f, 5.0f});

    Entities().Destroy(target);
    Frame();
    EXPECT_FALSE(effect->IsActiveSelf());
    // The z scale from before the tracking is back, so the next use doesn't start with a stretched
    // line.
    EXPECT_EQ(line->GetTransform().LocalScale(), Vector3(2.0f, 2.0f, 1.0f));
    tracker->OnBorrow();
    EXPECT_TRUE(effect->IsActiveSelf());
}

TEST_F(EntityFollowersTest, ALineTrackerReachesItsTargetInsteadOfGrowingWithoutBound)
{
    const Ref<SceneObject> object = SceneObject::Create("Beam");
    const Ref<LineRenderer> renderer = object->AddComponent<LineRenderer>();
    renderer->worldSpace = false;
    renderer->points = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}};
    const Ref<EntityLineTracker> tracker = object->AddComponent<EntityLineTracker>();

    const Entity target = At({0.0f, 0.0f, 6.0f});
    tracker->Track(target);
    // The line is 2 long in local space and the target is 6 away, so the scale is 6 / 2 = 3.
    // Repeating the frame shows that the stretched length of one frame doesn't feed into the next.
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
        EXPECT_NEAR(object->GetTransform().LocalScale().z, 3.0f, 1e-5f) << frame;
    }
    ExpectNear(object->GetTransform().TransformPoint(renderer->points.back()), {0.0f, 0.0f, 6.0f});

    // The target moves from the z axis to the x axis, so reaching it takes a turn as well as a
    // shorter scale.
    MoveTo(target, {3.0f, 0.0f, 0.0f});
    Frame();
    ExpectNear(object->GetTransform().TransformPoint(renderer->points.back()), {3.0f, 0.0f, 0.0f});

    // The target moves to a new distance as well, so an unchanged scale shows that the update was
    // skipped and not merely repeated.
    renderer->points.clear();
    const Vector3 scale = object->GetTransform().LocalScale();
    MoveTo(target, {0.0f, 0.0f, 9.0f});
    Frame();
    EXPECT_EQ(object->GetTransform().LocalScale(), scale) << "no points, nothing to reach with";

    Entities().Destroy(target);
    Frame();
    EXPECT_FALSE(object->IsActiveSelf());
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(1.0f));
}

TEST_F(EntityFollowersTest, AScaleTrackerAimsItsBeamAndIsIdleBeyondItsRange)
{
    const Ref<SceneObject> object = SceneObject::Create("Laser");
    const Ref<SceneObject> beam = SceneObject::Create("Beam", &object->GetTransform());
    beam->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    const Ref<SceneObject> impact = SceneObject::Create("Impact", &object->GetTransform());
    object->SetActive(false);
    const Ref<EntityScaleTracker> tracker = object->AddComponent<EntityScaleTracker>();
    tracker->m_Nodes = {{.linearFX = &beam->GetTransform(), .impactFX = &impact->GetTransform()}};
    object->SetActive(true);

    const Entity target = At({12.0f, 0.0f, 0.0f});
    tracker->Track(target);
    Frame();
    EXPECT_FLOAT_EQ(tracker->Distance(), 12.0f);
    ExpectNear(beam->GetTransform().LocalScale(), {0.5f, 0.5f, 12.0f});
    // The impact sits half a unit short of the target on the way to it: 12 - 0.5 = 11.5.
    ExpectNear(impact->GetTransform().Position(), {11.5f, 0.0f, 0.0f});

    Entity seen;
    // A target at 12 is beyond the range of 10, so the tracker counts as idle although it still
    // has a target, which is handed back through the second argument.
    EXPECT_TRUE(tracker->IsIdle(10.0f, seen));
    EXPECT_EQ(seen, target);
    MoveTo(target, {8.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_FALSE(tracker->IsIdle(10.0f, seen));

    Entities().Destroy(target);
    Frame();
    // Idle for the other reason: there is no target left. The empty entity lets a caller tell this
    // from a target that is only out of range.
    EXPECT_TRUE(tracker->IsIdle(10.0f, seen));
    EXPECT_EQ(seen, Entity{});
    EXPECT_FALSE(object->IsActiveSelf());
    ExpectNear(beam->GetTransform().LocalScale(), {0.5f, 0.5f, 1.0f});
}

TEST_F(EntityFollowersTest, ATriggerPausesItsTimelineAndStartsItAtTheGivenMoment)
{
    const Ref<Timeline> timeline = Asset::Create<Timeline>();
    timeline->length = 2.0f;
    const Ref<SceneObject> effect = SceneObject::Create("Effect");
    const Ref<TimelinePlayer> player = effect->AddComponent<TimelinePlayer>();
    player->SetTimeline(timeline);
    player->Play();
    // Adding the trigger finds the player on the same object, stops the playback begun above and
    // switches its clock to unscaled time.
    const Ref<InstancedEventTrigger> trigger = effect->AddComponent<InstancedEventTrigger>();
    EXPECT_EQ(trigger->m_Director, player);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->TimeUpdateMode(), TimelineClock::Unscaled);

    // The start moment equals the timeline's length of 2, so nothing is left to play and the
    // player stays stopped.
    trigger->Trigger(2.0f, 2.0f);
    EXPECT_FALSE(player->IsPlaying());
    trigger->Trigger(1.0f, 2.0f);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 1.0);
    // Playback goes on from the given moment: 1 + 0.25 = 1.25. These values are exact in binary,
    // which is why plain equality works.
    Frame(0.25);
    EXPECT_EQ(player->Time(), 1.25);

    // An object without a player accepts the call and logs no error.
    SceneObject::Create("Bare")->AddComponent<InstancedEventTrigger>()->Trigger(0.0f, 1.0f);
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
