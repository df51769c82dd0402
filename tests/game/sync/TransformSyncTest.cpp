/*
 * Exercises transforms in both directions between the server and the entities. Received transforms
 * are queued in a singleton buffer, stored by a step as the target of the agent with the same id,
 * and approached from the next step on. Local entities go the other way: a check at an interval
 * queues a changed transform, and a later step sends the queue as one message. BornTeam picks the
 * side by comparing the owner with the local user. The static user id and pause state are put back
 * by the tests that change them.
 */
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/lifecycle/SceneRefreshSystem.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/ground/GameGroups.h"
#include "game/root/scene/SceneRefreshManager.h"
#include "game/sync/EntityTransformManager.h"
#include "game/sync/SyncObjManager.h"
#include "game/sync/TransformSystems.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/sync/SyncWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class TransformSyncTest : public SyncWorldTest
{
protected:
    // The entity has an id and transforms but takes no part in synchronization until one of the
    // Born calls of EntityTransformManager is made for it.
    static Entity Networked(std::uint32_t uniqueID, const LocalTransform& transform)
    {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID}, transform, LocalToWorld{});
        ReleaseManager::Born(Entities(), entity);
        return entity;
    }

    // The agent starts at the origin. currentMove times the step length is the fraction of the
    // remaining way covered in a step: at 0.1, a value of 5 covers half of it and 10 covers all of
    // it.
    static Entity Agent(std::uint32_t uniqueID, float currentMove)
    {
        const Entity entity = Networked(uniqueID, LocalTransform{});
        Entities().Add(entity, SpeedComponent{.currentMove = currentMove});
        EntityTransformManager::BornAgent(Entities(), entity, Vector3(0.0f), Quaternion(1, 0, 0, 0), 1.0f);
        return entity;
    }

    static Vector3 PositionOf(Entity entity) { return Entities().Get<LocalTransform>(entity).position; }

    static msg::SyncTransforms_C2S Transforms(const Frame& frame)
    {
        msg::SyncTransforms_C2S message;
        EXPECT_TRUE(message.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
        return message;
    }
};

TEST_F(TransformSyncTest, AnAgentGlidesTowardTheReceivedTransformFromTheNextStep)
{
    const Entity agent = Agent(3, 5.0f);
    const Entity other = Agent(4, 5.0f);
    Entities().Add(agent, BaseTag{});
    SyncObjManager::Born(Entities(), agent, {3, SyncDirection::EtoO, SyncObjectMode::Position});
    const Ref<SceneObject> shown = SceneObject::Create("Shown");
    SyncObjManager::AddLinker(3, shown);
    // Only the first call names an agent. Ids 0 and 99 match none, so they must move nobody, and
    // they must not stay queued either.
    EntityTransformManager::SyncTransform(3, {10.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.0f);
    EntityTransformManager::SyncTransform(0, {20.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.0f);
    EntityTransformManager::SyncTransform(99, {20.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.0f);

    std::vector<Vector3> positions;
    std::vector<Vector3> shownAt;
    for (int step = 0; step < 3; ++step)
    {
        StepFrames(1, 0.1);
        positions.push_back(PositionOf(agent));
        shownAt.push_back(shown->GetTransform().Position());
    }
    // The first step only stores the target. After that each step covers 5 * 0.1 = 0.5 of what is
    // left: 0 + 10 * 0.5 = 5, then 5 + 5 * 0.5 = 7.5.
    EXPECT_EQ(positions, (std::vector<Vector3>{{0, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}}));
    // The object shows the entity's position within the same step, so the copy to it has to run
    // after the glide.
    EXPECT_EQ(shownAt, positions);
    EXPECT_EQ(PositionOf(other), Vector3(0.0f));
    EXPECT_TRUE(Entities().Singleton<TransformBufElement>()->empty());

    // With no time passed the fraction is 0, and the agent stays where it is.
    StepFrames(1, 0.0);
    EXPECT_EQ(PositionOf(agent), Vector3(7.5f, 0, 0));
}

TEST_F(TransformSyncTest, TransformsForAFieldWithoutAgentsWaitForTheFirstAgent)
{
    // With no agent in the world the queue is not drained. It grows by one a frame, to 1, 2 and 3,
    // although all the entries carry the same id.
    for (int frame = 0; frame < 3; ++frame)
    {
        EntityTransformManager::SyncTransform(21, {1.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.0f);
        StepFrames(1, 0.1);
        EXPECT_EQ(Entities().Singleton<TransformBufElement>()->size(), static_cast<std::size_t>(frame + 1))
            << "frame " << frame;
    }
    // The first agent lets all three entries be consumed. This step stores the target, and the
    // next one, at 10 * 0.1 = 1, covers the whole way.
    const Entity agent = Agent(21, 10.0f);
    StepFrames(1, 0.1);
    EXPECT_TRUE(Entities().Singleton<TransformBufElement>()->empty());
    EXPECT_EQ(Entities().Get<TransformSyncComponent>(agent).position, Vector3(1.0f, 0.0f, 0.0f));
    StepFrames(1, 0.1);
    EXPECT_EQ(PositionOf(agent), Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(TransformSyncTest, TheLastOfTwoTransformsForOneAgentWins)
{
    const Entity agent = Agent(3, 10.0f);
    EntityTransformManager::SyncTransform(3, {10.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.0f);
    EntityTransformManager::SyncTransform(3, {0.0f, 4.0f, 0.0f}, Quaternion(1, 0, 0, 0), 2.0f);
    // The first step takes both entries in order, so the later one overwrites the target; the
    // second step reaches it in full, scale included, and nothing of x = 10 remains.
    StepFrames(2, 0.1);
    EXPECT_EQ(PositionOf(agent), Vector3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(Entities().Get<LocalTransform>(agent).scale, 2.0f);
}

TEST_F(TransformSyncTest, BornTeamReportsTheLocalUsersEntitiesAndMakesAgentsOfAllOthers)
{
    PlayerSelfDatabase::SyncUserID(21);
    const Vector3 position{1.0f, 2.0f, 3.0f};
    const Quaternion rotation(0, 0, 1, 0);
    // The owner decides the outcome: 21 equals the local user and gets the check, while 22 and the
    // ownerless 0 become agents.
    const struct
    {
        std::uint32_t ownerID;
        bool reports;
    } cases[] = {{21, true}, {22, false}, {0, false}};
    for (const auto& [ownerID, reports] : cases)
    {
        const Entity entity = Networked(1, LocalTransform{});
        EntityTransformManager::BornTeam(Entities(), entity, ownerID, 0.5f, position, rotation, 2.0f);
        EXPECT_EQ(Entities().Has<TransformCheckComponent>(entity), reports) << "owner " << ownerID;
        EXPECT_EQ(Entities().Has<TransformAgentTag>(entity), !reports) << "owner " << ownerID;
        if (reports)
            EXPECT_EQ(Entities().Get<TransformCheckComponent>(entity).interval, 0.5f);
        else
        {
            // The transform given at birth becomes the agent's target, so it has one before any
            // message arrives.
            const TransformSyncComponent& sync = Entities().Get<TransformSyncComponent>(entity);
            EXPECT_EQ(sync.position, position);
            EXPECT_EQ(sync.rotation, rotation);
            EXPECT_EQ(sync.scale, 2.0f);
        }
    }

    // Now the owner and the local user are both 0, and plain equality would make the entity local.
    // It has to become an agent all the same.
    PlayerSelfDatabase::SyncUserID(0);
    const Entity unowned = Networked(2, LocalTransform{});
    // Through a command buffer the same choice is only recorded and takes effect at Playback,
    // hence the look at the tag before and after it.
    CommandBuffer commands;
    EntityTransformManager::BornTeam(commands, unowned, 0, 0.5f, position, rotation, 1.0f);
    EXPECT_FALSE(Entities().Has<TransformAgentTag>(unowned));
    commands.Playback(Entities());
    EXPECT_TRUE(Entities().Has<TransformAgentTag>(unowned));
    EXPECT_FALSE(Entities().Has<TransformCheckComponent>(unowned));
}

TEST_F(TransformSyncTest, ALocalEntityIsReportedOnceWhileItStandsStill)
{
    Connect();
    PlayerSelfDatabase::SyncUserID(21);
    const Entity local = Networked(9, LocalTransform{{1.0f, 2.0f, 3.0f}, Quaternion(1, 0, 0, 0), 1.0f});
    // The zero position passed here does not replace that of a local entity: the report carries
    // its own (1, 2, 3).
    EntityTransformManager::BornTeam(Entities(), local, 21, 0.5f, Vector3(0.0f), Quaternion(1, 0, 0, 0),
                                     1.0f);
    // Clearing the user after the birth does not stop the report, since the entity's side was
    // settled by the component it got then.
    PlayerSelfDatabase::SyncUserID(0);
    // Twenty steps of 0.1 make 2 seconds, several times the interval of 0.5, yet the unchanged
    // transform is sent just once.
    StepFrames(20, 0.1);

    const std::vector<Frame> frames = ReceivedUpToMarker();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, msg::ID_SyncTransforms_C2S);
    const msg::SyncTransforms_C2S message = Transforms(frames[0]);
    ASSERT_EQ(message.transforms_size(), 1);
    const msg::NetTransform& sent = message.transforms(0);
    EXPECT_EQ(sent.uniqueid(), 9u);
    EXPECT_EQ(Vector3(sent.position().x(), sent.position().y(), sent.position().z()), Vector3(1, 2, 3));
    EXPECT_EQ(sent.rotation().w(), 1.0f);
    EXPECT_EQ(sent.scale(), 1.0f);
}

TEST_F(TransformSyncTest, ReportsWaitOutAPauseAndGoInOneBatch)
{
    Connect();
    const Entity first = Networked(9, LocalTransform{{1.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.0f});
    // An interval of 0 lets every step check, so the two paused steps can each queue an entry.
    EntityTransformManager::BornCheck(Entities(), first, 0.0f);
    PauseState::SetApplicationPause(true);
    StepFrames(1, 0.1);
    // The move between the steps is what brings the second entry; an entity standing still would
    // be queued once.
    Entities().Get<LocalTransform>(first).position.x = 2.0f;
    StepFrames(1, 0.1);
    EXPECT_EQ(Entities().Singleton<TransformSendBufElement>()->size(), 2u);

    // Both entries leave in one message, oldest first, so the server sees x go from 1 to 2.
    PauseState::SetApplicationPause(false);
    StepFrames(1, 0.1);
    const std::vector<Frame> frames = ReceivedUpToMarker();
    ASSERT_EQ(frames.size(), 1u);
    const msg::SyncTransforms_C2S message = Transforms(frames[0]);
    ASSERT_EQ(message.transforms_size(), 2);
    EXPECT_EQ(message.transforms(0).position().x(), 1.0f);
    EXPECT_EQ(message.transforms(1).position().x(), 2.0f);
    EXPECT_TRUE(Entities().Singleton<TransformSendBufElement>()->empty());
}

TEST_F(TransformSyncTest, AResetPutsTheEntityBackAfterTheFramesMovement)
{
    const Entity entity = Networked(5, LocalTransform{{4.0f, 0.0f, 0.0f}, Quaternion(0, 0, 1, 0), 2.0f});
    // Born stores the position to return to but does not move the entity, which stays at 4 until
    // the reset tag is enabled.
    EntityTransformManager::Born(Entities(), entity, {.position = {1.0f, 1.0f, 1.0f}});
    StepFrames(1, 0.1);
    EXPECT_EQ(PositionOf(entity), Vector3(4.0f, 0.0f, 0.0f));

    Entities().SetEnabled<TransformResetTag>(entity, true);
    StepFrames(1, 0.1);
    EXPECT_EQ(PositionOf(entity), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).scale, 2.0f);
    // The step that does the reset also disables the tag, so enabling it once gives one reset.
    EXPECT_FALSE(Entities().IsEnabled<TransformResetTag>(entity));

    // Starts at 9 so that both outcomes show: success writes the entity's position, and failure
    // writes zero instead of keeping the old value.
    Vector3 position{9.0f};
    EXPECT_TRUE(TransformManageSystem::FindPosition(entity, position));
    EXPECT_EQ(position, Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(TransformManageSystem::FindPosition(Entity{}, position));
    EXPECT_EQ(position, Vector3(0.0f));
}

TEST_F(TransformSyncTest, TransformsAreStillSentAfterASceneClearAndANewStaticEntity)
{
    Connect();
    SceneRefreshManager::Clear();
    World& world = EntityWorldManager::GetWorld();
    // The existing system has to be destroyed first, because GetOrCreateSystem would otherwise
    // hand it back instead of making a new one.
    world.DestroySystem(*world.FindSystem<StaticManageSystem>());
    world.GetOrCreateSystem<StaticManageSystem>();
    // The singleton lookup relies on exactly one entity holding the send buffer. The clear and the
    // new system must neither lose it nor add a second.
    EXPECT_EQ(Entities().CountWith(ComponentType::Of<TransformSendBufElement>()), 1);

    const Entity local = Networked(9, LocalTransform{{1.0f, 2.0f, 3.0f}, Quaternion(1, 0, 0, 0), 1.0f});
    EntityTransformManager::BornCheck(Entities(), local, 0.0f);
    // Queued at the end of one step's simulation, sent in the next.
    StepFrames(2, 0.1);
    const std::vector<Frame> frames = ReceivedUpToMarker();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Transforms(frames[0]).transforms(0).uniqueid(), 9u);
}

} // namespace
} // namespace Orvane::Tests
