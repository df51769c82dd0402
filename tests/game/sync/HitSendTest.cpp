/*
 * Puts hits on target entities, steps the world and decodes the messages that reach a loopback
 * server. Hits enter either directly in the send buffer or as damage results, from which the local
 * user's verified ones are picked for sending; a target's hint follows its hits. The static local
 * user id decides whose damage results are reported, so each test sets it before stepping.
 */
#include "game/combat/DamageManager.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HitManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/ground/IdentityComponents.h"
#include "game/sync/EntitySendSystem.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/sync/SyncWorldTest.h"

#include <limits>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class HitSendTest : public SyncWorldTest
{
protected:
    // The user id is static and outlives a test; resetting it here also covers a test that a
    // failed ASSERT ends early.
    ~HitSendTest() override { PlayerSelfDatabase::SyncUserID(0); }

    // Makes a living target: DieTag is present but disabled, so a test can enable it later. An
    // ownerID of 0 leaves the hint out, and the hits land in the send buffer in the given order.
    static Entity Target(std::uint32_t ownerID, const std::vector<SendBufElement>& hits)
    {
        const Entity entity = Entities().Create(UniqueIDComponent{77}, DieTag{});
        Entities().SetEnabled<DieTag>(entity, false);
        ReleaseManager::Born(Entities(), entity);
        EntitySendManager::Born(Entities(), entity);
        if (ownerID != 0)
            Entities().Add(entity, HitHintTag{ownerID});
        for (const SendBufElement& hit : hits)
            Entities().Append(entity, hit);
        return entity;
    }

    // The hit names 77, the unique id that Target gives to every entity it makes.
    static SendBufElement Hit(std::uint32_t verifyID, std::uint32_t userID = 5)
    {
        return {userID, verifyID, 77, DamageOrigin::Hero, {10.0f, 0.5f, 0.25f, 2.0f}};
    }

    template <class Message>
    static Message Parse(const Frame& frame)
    {
        Message message;
        EXPECT_TRUE(message.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
        return message;
    }
};

TEST_F(HitSendTest, PendingHitsWaitOutThePauseThenGoOneByOneBeforeTheHint)
{
    Connect();
    PlayerSelfDatabase::SyncUserID(5);
    const Entity target = Target(7, {Hit(1), Hit(2), Hit(3)});
    PauseState::SetApplicationPause(true);
    StepFrames(3, 0.1);
    EXPECT_TRUE(ReceivedUpToMarker().empty());
    EXPECT_EQ(Entities().Find<SendBufElement>(target)->size(), 3u);

    PauseState::SetApplicationPause(false);
    StepFrames(1, 0.1);
    const std::vector<Frame> frames = ReceivedUpToMarker();
    // Three hits and one hint leave in the single step after the pause, 3 + 1 = 4 frames, so the
    // hits are not spread over several steps.
    ASSERT_EQ(frames.size(), 4u);
    std::vector<std::uint32_t> verified;
    for (int index = 0; index < 3; ++index)
    {
        ASSERT_EQ(frames[index].id, msg::ID_SyncBulletHit_C2S);
        const auto hit = Parse<msg::SyncBulletHit_C2S>(frames[index]);
        verified.push_back(hit.verifyid());
        EXPECT_EQ(hit.userid(), 5);
        EXPECT_EQ(hit.hituniqueid(), 77u);
        EXPECT_EQ(hit.origintype(), static_cast<int>(DamageOrigin::Hero));
        EXPECT_EQ(hit.critdamage(), 2.0f);
    }
    EXPECT_EQ(verified, (std::vector<std::uint32_t>{1, 2, 3}));
    ASSERT_EQ(frames[3].id, msg::ID_SyncHitHint_C2S);
    EXPECT_EQ(Parse<msg::SyncHitHint_C2S>(frames[3]).data().ownerid(), 7u);
    EXPECT_TRUE(Entities().Find<SendBufElement>(target)->empty());
}

TEST_F(HitSendTest, OnlyLiveTargetsWithHitsSendAndAHintNeedsAnOwner)
{
    Connect();
    PlayerSelfDatabase::SyncUserID(std::numeric_limits<std::uint32_t>::max());
    // The dying target has a hit and an owner yet sends nothing, the second has an owner but no
    // hit, and the third has a hit but no owner. One hit and no hint are left to arrive.
    const Entity dying = Target(7, {Hit(1)});
    Entities().SetEnabled<DieTag>(dying, true);
    Target(7, {});
    Target(0, {Hit(2, std::numeric_limits<std::uint32_t>::max())});
    StepFrames(1, 0.1);

    const std::vector<Frame> frames = ReceivedUpToMarker();
    ASSERT_EQ(frames.size(), 1u);
    ASSERT_EQ(frames[0].id, msg::ID_SyncBulletHit_C2S);
    const auto hit = Parse<msg::SyncBulletHit_C2S>(frames[0]);
    EXPECT_EQ(hit.verifyid(), 2u);
    // The largest id must arrive as a positive number; read as a signed 32-bit value it would be
    // -1.
    EXPECT_EQ(hit.userid(), 4294967295);
    EXPECT_EQ(Entities().Find<SendBufElement>(dying)->size(), 1u);

    // The hit of the dying target stays queued through the step, and it is Reset that empties the
    // buffer. The call after it checks that a default entity is accepted too.
    EntitySendManager::Reset(dying);
    EntitySendManager::Reset(Entity{});
    EXPECT_TRUE(Entities().Find<SendBufElement>(dying)->empty());
}

TEST_F(HitSendTest, TheLocalUsersVerifiedHitsAreReportedAndNothingElse)
{
    Connect();
    PlayerSelfDatabase::SyncUserID(5);
    const Entity target = Target(0, {});
    HitManager::Born(Entities(), target, 1.0f);
    HitManager::BornHint(Entities(), target, 9);
    HealthManager::Born(Entities(), target, {.limit = 100});
    DamageManager::Born(Entities(), target, {});
    const Entity unowned = Target(0, {});
    HitManager::BornHint(Entities(), unowned, 0);
    // The result's uniqueID is what travels as verifyid, whereas the id of the entity that was
    // hit, 77, goes out as hituniqueid.
    const auto hit = [](std::uint32_t owner, std::uint32_t verifyID) {
        DamageResult result;
        result.ownerID = owner;
        result.uniqueID = verifyID;
        result.options = DamageOptions::Damage;
        result.originType = DamageOrigin::Player;
        result.paramData = {30.0f, 0.0f, 0.0f, 0.0f};
        return HitBufElement{result};
    };
    // Hits 7 and 11 qualify. Hit 8 belongs to user 6 and the third has a verify id of 0, so two
    // hits and the hint for owner 9 make three frames.
    for (const HitBufElement& element : {hit(5, 7), hit(6, 8), hit(5, 0), hit(5, 11)})
        Entities().Append(target, element);

    StepFrames(1, 0.1);
    // All four are consumed, including the two that are not reported.
    EXPECT_TRUE(Entities().Get<HitBufElement>(target).empty());
    const std::vector<Frame> frames = ReceivedUpToMarker();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].id, msg::ID_SyncBulletHit_C2S);
    EXPECT_EQ(Parse<msg::SyncBulletHit_C2S>(frames[0]).verifyid(), 7u);
    EXPECT_EQ(Parse<msg::SyncBulletHit_C2S>(frames[1]).verifyid(), 11u);
    EXPECT_EQ(Parse<msg::SyncBulletHit_C2S>(frames[1]).hituniqueid(), 77u);
    EXPECT_EQ(Parse<msg::SyncHitHint_C2S>(frames[2]).data().ownerid(), 9u);
    // Two more steps give a damage of 30 applied locally the time to show, which gives the
    // unchanged 100 its meaning.
    StepFrames(2, 0.1);
    EXPECT_EQ(Entities().Get<HealthComponent>(target).current, 100) << "the server computes the damage";
    EXPECT_FALSE(Entities().IsEnabled<HitTag>(target));
    EXPECT_FALSE(Entities().IsEnabled<HittedTag>(target));
    EXPECT_FALSE(Entities().Has<HitHintTag>(unowned)) << "an owner of 0 adds nothing";
    PlayerSelfDatabase::SyncUserID(0);
}

} // namespace
} // namespace Orvane::Tests
