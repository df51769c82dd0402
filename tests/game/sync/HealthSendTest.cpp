/*
 * Queues three health events on one entity, steps the world and reads from a loopback server which
 * of them were sent. A paused application holds the reports back; once it resumes, a single frame
 * arrives, the queue is empty and the local health is unchanged.
 */
#include "engine/ecs/Transforms.h"
#include "game/combat/HealthManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/ground/IdentityComponents.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/sync/SyncWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

using HealthSendTest = SyncWorldTest;

TEST_F(HealthSendTest, TheLocalUsersDamageOnAServerOwnedEntityIsReportedOnce)
{
    Connect();
    PlayerSelfDatabase::SyncUserID(77);
    const Entity entity = Entities().Create(UniqueIDComponent{8}, LocalToWorld{});
    HealthManager::Born(Entities(), entity, {.limit = 100});
    HealthManager::BornSend(Entities(), entity);
    Buffer<HealthEventBufElement>& events = Entities().Get<HealthEventBufElement>(entity);
    // Of the three only this one is reported: the next carries 78 while the local user is 77, and
    // the last has 0 in its fourth field, so a match in the fifth alone is not enough.
    events.push_back({HealthAdjustType::Damage, 30, 5, 77, 77});
    events.push_back({HealthAdjustType::Damage, 30, 5, 78, 78});
    events.push_back({HealthAdjustType::Damage, 30, 5, 0, 77});

    PauseState::SetApplicationPause(true);
    StepFrames(2, 0.1);
    EXPECT_TRUE(ReceivedUpToMarker().empty()) << "reports wait out the pause";
    PauseState::SetApplicationPause(false);
    StepFrames(2, 0.1);
    const std::vector<Frame> frames = ReceivedUpToMarker();
    // Reset ahead of the ASSERT below, which on failure would return with the static user id still
    // set.
    PlayerSelfDatabase::SyncUserID(0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, msg::ID_SyncAdjustHealth_C2S);
    msg::SyncAdjustHealth_C2S sent;
    ASSERT_TRUE(sent.ParseFromArray(frames[0].body.data(), static_cast<int>(frames[0].body.size())));
    EXPECT_EQ(sent.data().adjusttype(), 0);
    EXPECT_EQ(sent.data().adjustvalue(), 30);
    EXPECT_EQ(sent.data().srcclassifyid(), 5);
    EXPECT_EQ(sent.data().srcuniqueid(), 77u);
    EXPECT_EQ(sent.data().destuniqueid(), 8u);
    EXPECT_EQ(Entities().Get<HealthComponent>(entity).current, 100);
    EXPECT_TRUE(Entities().Get<HealthEventBufElement>(entity).empty());
}

} // namespace
} // namespace Orvane::Tests
