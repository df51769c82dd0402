/*
 * Drives bullet units through whole frames in a test world and checks the bullet requests, unit
 * reports and component state that come out. The base fixture builds owners and targets by hand,
 * advances time with StepFrames, and reads two outlets: the request mailbox through Requests and
 * the messages received by the test server through Reports. The replay fixture switches an owner's
 * own stepping off and feeds it queued reports instead. The manager fixture installs small config
 * tables and checks what the fill functions make of their rows. Reading either outlet also drains
 * it, so where a test reads matters as much as what it reads.
 */
#include "engine/base/Clock.h"
#include "engine/math/Rotation.h"
#include "game/bullets/BulletManager.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/GameGroups.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/game/sync/SyncWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// Shared fixture for the unit tests. It sets process-wide state, such as the player's user id, so
// the destructor has to put back what the constructor changed.
class BulletUnitTest : public SyncWorldTest
{
protected:
    // Seconds per frame. 0.25 is exact in binary, so summed times can be compared with EXPECT_EQ.
    // The first frame with a target only starts the unit at time 0, so a delay d fires in frame d
    // / 0.25 + 1: a delay of 0.75 fires in frame 4.
    static constexpr double mc_Frame = 0.25;

    // The user id 5 must match the ownerID that Owner and Turret give their units. The XZ axis
    // makes aiming ignore height, which several targets below rely on by standing above or below
    // their owner.
    BulletUnitTest()
    {
        Entities().Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
        // The owners of this client's units are its player's.
        PlayerSelfDatabase::SyncUserID(5);
        Connect();
    }

    // The user id outlives the fixture object, so it goes back to 0 here; otherwise the next test
    // would start as player 5.
    ~BulletUnitTest() override { PlayerSelfDatabase::SyncUserID(0); }

    // Builds a unit whose timing the test chooses. The default cell is bullet 7, three bullets,
    // socket index 0. Looping and snapping to the target are not parameters; tests that need them
    // set the field on the returned copy.
    static BulletUnit Unit(std::int32_t unitID, float delay, float total,
                           const std::vector<BulletCell>& cells = {{7, 3, 0}})
    {
        // The sound id 0 matters to the replay test, which expects the audio buffer to stay empty
        // after a volley.
        BulletUnit unit{.rotMode = BulletRotMode::FixedScatter,
                        .unitID = unitID,
                        .soundID = 0,
                        .delay = delay,
                        .total = total,
                        .duration = 2.0f,
                        .distance = 30.0f,
                        .angle = 15.0f};
        for (const BulletCell& cell : cells)
            unit.bullets.Add(cell);
        return unit;
    }

    /// An engaged owner of this client at `position`, facing +z, with its units and sockets.
    static Entity Owner(const std::vector<BulletUnit>& units,
                        const std::vector<BulletSocketBufElement>& sockets,
                        const Vector3& position = Vector3(0.0f), float turnSpeed = 1.0f)
    {
        // The two numbers after Building come back as configID 3 and classifyID 4 in the origin of
        // each request. The local and world transforms are set to the same place, so the socket
        // positions are right from the first frame.
        const Entity owner = Entities().Create(
            LocalTransform{.position = position}, LocalToWorld{TRS(position, Quaternion(), Vector3(1.0f))},
            UniqueIDComponent{++ms_UniqueID}, DamageIdentifyComponent{DamageOrigin::Building, 3, 4},
            BulletUnitComponent{
                .self = true, .influence = 1, .ownerID = 5, .unitSpeed = 1.0f, .turnSpeed = turnSpeed},
            BulletTargetComponent{}, BulletUnitControlComponent{}, BulletUnitTag{}, BulletUnitResetTag{},
            BulletUnitAdjustTag{}, DieTag{});
        // A tag that can be switched starts out enabled when it is created. Left on, these three
        // would mark the owner as being reset, waiting for a row switch and dead before the first
        // frame. BulletUnitTag stays on, which is what lets the owner step.
        Entities().SetEnabled<BulletUnitResetTag>(owner, false);
        Entities().SetEnabled<BulletUnitAdjustTag>(owner, false);
        Entities().SetEnabled<DieTag>(owner, false);
        // Both buffers are added before anything is appended, so an owner built from empty lists
        // still has them, only empty.
        Entities().Add<BulletUnitBufElement, BulletSocketBufElement>(owner);
        for (const BulletUnit& unit : units)
            Entities().Append(owner, BulletUnitBufElement{unit});
        for (const BulletSocketBufElement& socket : sockets)
            Entities().Append(owner, socket);
        return owner;
    }

    // Makes something to aim at: a transform and a DieTag, nothing else.
    static Entity Target(const Vector3& position)
    {
        const Entity target =
            Entities().Create(LocalTransform{.position = position},
                              LocalToWorld{TRS(position, Quaternion(), Vector3(1.0f))}, DieTag{});
        // With the tag left enabled the target would count as dead, and an owner drops a dead
        // target and returns to Idle.
        Entities().SetEnabled<DieTag>(target, false);
        return target;
    }

    // Writes the target straight into the component, in place of any targeting logic. The owner
    // must already have a BulletTargetComponent; Bare entities get theirs from FillUnit.
    static void Aim(Entity owner, Entity target)
    {
        Entities().Get<BulletTargetComponent>(owner).target = target;
    }

    // Returns a reference into the component, not a snapshot. Tests call it again after each step
    // rather than keep the result.
    static const BulletUnitComponent& State(Entity owner)
    {
        return Entities().Get<BulletUnitComponent>(owner);
    }

    /// The bullet requests that reached the mailbox since the last look.
    static std::vector<BulletEffect> Requests()
    {
        // Copies the effects out and then empties the mailbox, so a second call without a frame in
        // between returns nothing. Calling it after each single frame is what ties a request to
        // its frame number.
        Buffer<BulletBufElement>& mailbox = *Entities().Singleton<BulletBufElement>();
        std::vector<BulletEffect> effects;
        for (const BulletBufElement& element : mailbox)
            effects.push_back(element.effect);
        mailbox.clear();
        return effects;
    }

    /// The unit reports that the server received since the last look, as (unit id, target x).
    std::vector<std::pair<int, float>> Reports()
    {
        std::vector<std::pair<int, float>> reports;
        // Fetching the frames runs the world on for a while, so an owner that still has a living
        // target would keep stepping meanwhile. Tests with such an owner destroy it first.
        for (const Frame& frame : ReceivedUpToMarker())
        {
            // Other messages share the same stream and are passed over, so the expected lists hold
            // unit reports alone.
            if (frame.id != msg::ID_SyncBulletUnit_C2S)
                continue;
            msg::SyncBulletUnit_C2S report;
            EXPECT_TRUE(report.ParseFromArray(frame.body.data(), static_cast<int>(frame.body.size())));
            reports.emplace_back(report.unit().unitid(), report.unit().posx());
        }
        return reports;
    }

    // Counts up across all tests of the run, so two owners do not share an id, even those made in
    // a loop. The first owner gets 101; an id of 0 would not do, because reports that carry it are
    // dropped.
    static inline std::uint32_t ms_UniqueID = 100;
};

// Follows one volley from the first frame to Idle. The unit starts in frame 1, fires at 0.5 s in
// frame 3, reaches its total of 1 s in frame 5 and is Idle again in frame 6.
TEST_F(BulletUnitTest, ATurretFiresOneRequestPerCellAtItsDelayAndReportsTheVolleyAndItsEnd)
{
    // The socket has a turn of its own, so the check on socketRot below shows that it is kept in
    // the request and not replaced by the owner's facing.
    const Quaternion socketTurn = FromEuler(0.0f, 90.0f, 0.0f);
    const Entity owner =
        Owner({Unit(11, 0.5f, 1.0f)}, {{Vector3(0.0f, 0.0f, 1.0f), socketTurn}}, Vector3(1.0f, 0.0f, 0.0f));
    // The x of 1 equals the owner's x, which puts the target straight ahead; it is also the value
    // both reports must carry.
    const Entity target = Target(Vector3(1.0f, 4.0f, 10.0f));
    Aim(owner, target);
    // Read now because the owner is destroyed before the request is compared with it.
    const std::uint32_t uniqueID = Entities().Get<UniqueIDComponent>(owner).identify;

    std::vector<int> firedIn;
    std::vector<BulletEffect> fired;
    for (int frame = 1; frame <= 6; ++frame)
    {
        StepFrames(1, mc_Frame);
        const std::vector<BulletEffect> requests = Requests();
        if (!requests.empty())
            firedIn.push_back(frame);
        fired.insert(fired.end(), requests.begin(), requests.end());
        // Looked at in the middle of the run because Ending lasts a single frame: one frame later
        // the owner is Idle.
        if (frame == 5)
        {
            EXPECT_EQ(State(owner).step, BulletUnitStep::Ending);
        }
    }
    EXPECT_THAT(firedIn, ElementsAre(3));
    EXPECT_EQ(State(owner).step, BulletUnitStep::Idle);
    EXPECT_FALSE(State(owner).sending);
    // Waiting for the server runs short frames, which must not step the owner any more; the reports of the
    // last frame leave in the next.
    Entities().Destroy(owner);
    // Two reports come from one volley: the unit's own id when it fires and UNIT_END_ID when the
    // list is through.
    StepFrames(1, mc_Frame);
    EXPECT_THAT(Reports(), ElementsAre(std::pair{11, 1.0f}, std::pair{UNIT_END_ID, 1.0f}));
    // Asserted, not expected, since the next line indexes the vector and must not run when it is
    // empty.
    ASSERT_EQ(fired.size(), 1u);
    const BulletEffect& effect = fired[0];
    EXPECT_TRUE(effect.verify);
    EXPECT_EQ(effect.bulletCount, 3);
    EXPECT_EQ(effect.bulletID, 7);
    EXPECT_EQ(effect.unitID, 11);
    EXPECT_EQ(effect.rotMode, BulletRotMode::FixedScatter);
    EXPECT_EQ(effect.angle, 15.0f);
    EXPECT_EQ(effect.ownerID, 5u);
    EXPECT_EQ(effect.influence, 1);
    // Compares the handle alone; the entity behind it is already gone.
    EXPECT_EQ(effect.entity, owner);
    EXPECT_EQ(effect.origin.uniqueID, uniqueID);
    EXPECT_EQ(effect.origin.originType, DamageOrigin::Building);
    EXPECT_EQ(effect.origin.configID, 3);
    EXPECT_EQ(effect.origin.classifyID, 4);
    // The target straight ahead on +z in the plane XZ, whatever its height: the owner keeps facing +z.
    EXPECT_NEAR(effect.socketPos.x, 1.0f, 1e-4f);
    EXPECT_NEAR(effect.socketPos.z, 1.0f, 1e-4f);
    EXPECT_NEAR(Angle(effect.socketRot, socketTurn), 0.0f, 0.1f);
}

// Runs several unit lists through the same loop and compares the frames that fired and the unit
// ids that were reported, in order.
TEST_F(BulletUnitTest, UnitListsRunInOrderLoopAndStartOver)
{
    const struct
    {
        const char* name;
        std::vector<BulletUnit> units;
        int frames;
        // In the first case unit 1 ends in frame 5 and unit 2 starts in frame 6, fires at 0.25 s
        // in frame 7 and ends at 0.5 s in frame 8. Frame 9 is Idle, frame 10 starts unit 1 again,
        // and it fires at 0.5 s in frame 12.
        std::vector<int> firedIn;
        // The end mark comes after the last unit of a list, not between units, and each start over
        // adds the first unit's id again.
        std::vector<int> reported;
    } cases[] = {
        // Frames of 0.25 s: delay 0.5 fires in frame 3, total 1 ends the unit in frame 5.
        {"two units, then over again",
         {Unit(1, 0.5f, 1.0f), Unit(2, 0.25f, 0.5f)},
         12,
         {3, 7, 12},
         {1, 2, UNIT_END_ID, 1}},
        {"the second loops",
         {Unit(1, 0.25f, 0.25f),
          [] {
              BulletUnit u = Unit(2, 0.25f, 0.25f);
              // A looping unit repeats instead of handing over, so unit 3 does not fire and no end
              // mark is sent. Each round takes three frames, start, shot and end: frames 4 to 6
              // with the shot in 5, then 7 to 9 with the shot in 8.
              u.loop = true;
              return u;
          }(),
          Unit(3, 0.25f, 0.25f)},
         9,
         {2, 5, 8},
         {1, 2, 2}},
        {"delay beyond total", {Unit(1, 0.75f, 0.25f)}, 10, {4, 10}, {1, UNIT_END_ID, 1}},
        {"a unit without cells reports all the same", {Unit(1, 0.25f, 0.5f, {})}, 4, {}, {1, UNIT_END_ID}},
    };
    // When the delay is longer than the total, the delay wins. With 0.75 and 0.25 the shot still
    // comes in frame 4; the unit then ends in frame 5, is Idle in 6, starts in 7 and fires again
    // in frame 10.
    for (const auto& [name, units, frames, firedIn, reported] : cases)
    {
        // The inner braces make a list of one default socket, so cells with index 0 have a socket
        // to fire from.
        const Entity owner = Owner(units, {{}});
        Aim(owner, Target(Vector3(0.0f, 0.0f, 5.0f)));
        std::vector<int> fired;
        for (int frame = 1; frame <= frames; ++frame)
        {
            StepFrames(1, mc_Frame);
            if (!Requests().empty())
                fired.push_back(frame);
        }
        EXPECT_EQ(fired, firedIn) << name;
        // Waiting for the server runs short frames, which must not step the owner any more; the reports of
        // the last frame leave in the next.
        Entities().Destroy(owner);
        StepFrames(1, mc_Frame);
        std::vector<int> ids;
        // Reports takes everything received so far, so the ids of one case cannot turn up in the
        // next.
        for (const auto& [unitID, x] : Reports())
            ids.push_back(unitID);
        EXPECT_EQ(ids, reported) << name;
    }
}

// The delay of 0.75 needs four frames with a target. Time spent without one must not count, and a
// lost target must set the clock back to zero.
TEST_F(BulletUnitTest, AnOwnerWaitsWithoutATargetAndStartsOverWhenItsTargetDies)
{
    const Entity owner = Owner({Unit(1, 0.75f, 1.0f)}, {{}});
    StepFrames(3, mc_Frame);
    EXPECT_EQ(State(owner).step, BulletUnitStep::Idle);
    EXPECT_THAT(Requests(), IsEmpty());

    const Entity target = Target(Vector3(0.0f, 0.0f, 5.0f));
    Aim(owner, target);
    StepFrames(2, mc_Frame);
    EXPECT_EQ(State(owner).step, BulletUnitStep::Delay);
    // The first of the two frames started the unit at 0 and the second added 0.25; the three
    // frames before the target came have left no trace.
    EXPECT_EQ(State(owner).time, 0.25f);
    Entities().SetEnabled<DieTag>(target, true);
    StepFrames(1, mc_Frame);
    EXPECT_EQ(State(owner).step, BulletUnitStep::Idle);
    EXPECT_EQ(State(owner).time, 0.0f);
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(owner).target, Entity{});
    // Had the clock gone on, the shot would have come in the fourth frame after aiming. Six have
    // passed by now, so an empty mailbox shows that the attack was given up.
    StepFrames(3, mc_Frame);
    EXPECT_THAT(Requests(), IsEmpty());
    // There is no end mark either, because no volley was reported.
    // PrepareOffEndsTheAttackAndDropsTheTarget shows the other case, where the unit had fired.
    EXPECT_THAT(Reports(), IsEmpty());

    // A destroyed target likewise, and a frame without time moves nothing.
    const Entity second = Target(Vector3(0.0f, 0.0f, 5.0f));
    // The owner needs a new target because the old one was cleared, not kept for later.
    Aim(owner, second);
    StepFrames(1, mc_Frame);
    StepFrames(1, 0.0);
    EXPECT_EQ(State(owner).time, 0.0f);
    Entities().Destroy(second);
    StepFrames(1, mc_Frame);
    EXPECT_EQ(State(owner).step, BulletUnitStep::Idle);
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(owner).target, Entity{});
}

// Three owners share the same frames: one snaps, one turns gradually, and one has its target
// overhead. The delay of 10 s keeps the first two from firing, so the single request must come
// from the third.
TEST_F(BulletUnitTest, AMomentUnitFacesTheTargetAtOnceAndOthersTurnByTheTurnSpeed)
{
    const Vector3 right(5.0f, 0.0f, 0.0f);
    const Quaternion facing = LookRotation(Axis::Right);
    BulletUnit moment = Unit(1, 10.0f, 10.0f);
    moment.moment = true;
    const Entity snapping = Owner({moment}, {{}});
    // The turn speed of 2 times a frame of 0.25 s gives the share of the arc covered per frame,
    // 0.5. The arc starts at 90 degrees, from +z to +x, and 22.5 degrees are left after two
    // frames.
    const Entity turning = Owner({Unit(2, 10.0f, 10.0f)}, {{}}, Vector3(0.0f), 2.0f);
    const Entity onTop = Owner({Unit(3, 0.25f, 10.0f)}, {{}});
    Aim(snapping, Target(right));
    Aim(turning, Target(right));
    Aim(onTop, Target(Vector3(0.0f, 3.0f, 0.0f)));

    StepFrames(1, mc_Frame);
    EXPECT_NEAR(Angle(Entities().Get<LocalTransform>(snapping).rotation, facing), 0.0f, 0.01f);
    // Half of the remaining arc per frame: 45 degrees, then 67.5.
    EXPECT_NEAR(Angle(Entities().Get<LocalTransform>(turning).rotation, facing), 45.0f, 0.01f);
    StepFrames(1, mc_Frame);
    EXPECT_NEAR(Angle(Entities().Get<LocalTransform>(snapping).rotation, facing), 0.0f, 0.01f);
    EXPECT_NEAR(Angle(Entities().Get<LocalTransform>(turning).rotation, facing), 22.5f, 0.01f);
    // A target over the owner's head is on the owner in the plane: no turn, but the shot.
    EXPECT_NEAR(Angle(Entities().Get<LocalTransform>(onTop).rotation, Quaternion()), 0.0f, 0.01f);
    const std::vector<BulletEffect> requests = Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].unitID, 3);
}

TEST_F(BulletUnitTest, ACellOutsideTheSocketListFiresFromTheFirstSocket)
{
    // Two sockets are given, so index 1 is in range while 5 and -1 are not. The sockets differ in
    // x, and the target straight ahead keeps the owner unturned, so the x of a request tells which
    // socket was used.
    const Entity owner =
        Owner({Unit(1, 0.25f, 1.0f, {{7, 1, 1}, {8, 1, 5}, {9, 1, -1}})},
              {{Vector3(1.0f, 0.0f, 0.0f), Quaternion()}, {Vector3(2.0f, 0.0f, 0.0f), Quaternion()}});
    Aim(owner, Target(Vector3(0.0f, 0.0f, 5.0f)));
    StepFrames(2, mc_Frame);
    std::vector<std::pair<int, float>> fired;
    for (const BulletEffect& effect : Requests())
        fired.emplace_back(effect.bulletID, effect.socketPos.x);
    EXPECT_THAT(fired, ElementsAre(std::pair{7, 2.0f}, std::pair{8, 1.0f}, std::pair{9, 1.0f}));
}

TEST_F(BulletUnitTest, PrepareOffEndsTheAttackAndDropsTheTarget)
{
    const Entity owner = Owner({Unit(1, 0.25f, 10.0f)}, {{}});
    Aim(owner, Target(Vector3(3.0f, 0.0f, 5.0f)));
    // The shot comes in frame 2; the third frame leaves the owner well inside the attack, with its
    // volley reported and the end mark still owed.
    StepFrames(3, mc_Frame);
    EXPECT_TRUE(State(owner).sending);
    // The step is set from outside here. A single frame must then finish the attack, without
    // waiting for the total of 10 s.
    Entities().Get<BulletUnitComponent>(owner).step = BulletUnitStep::PrepareOff;
    StepFrames(1, mc_Frame);
    EXPECT_EQ(State(owner).step, BulletUnitStep::Idle);
    EXPECT_EQ(State(owner).currentIndex, 0);
    EXPECT_FALSE(State(owner).sending);
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(owner).target, Entity{});
    Entities().Destroy(owner);
    StepFrames(1, mc_Frame);
    // The end mark still carries the target's x of 3, although the target was cleared in the same
    // frame.
    EXPECT_THAT(Reports(), ElementsAre(std::pair{1, 3.0f}, std::pair{UNIT_END_ID, 3.0f}));
}

// Puts reports straight into the outgoing mailbox, so no owner is needed. During the pause they
// must stay there, neither sent nor lost.
TEST_F(BulletUnitTest, ReportsWaitOutThePauseAndGoInOrder)
{
    Buffer<BulletUnitSendBufElement>& mailbox = *Entities().Singleton<BulletUnitSendBufElement>();
    for (const int unitID : {4, 5, UNIT_END_ID})
        mailbox.push_back({{1, 5, 77, unitID, Vector3(2.0f, 0.0f, 0.0f)}});
    PauseState::SetApplicationPause(true);
    StepFrames(2, mc_Frame);
    EXPECT_THAT(Reports(), IsEmpty());
    // The pause is application-wide state, so it has to be lifted here for the tests that follow
    // as well as for this one.
    PauseState::SetApplicationPause(false);
    StepFrames(1, mc_Frame);
    EXPECT_THAT(Reports(), ElementsAre(std::pair{4, 2.0f}, std::pair{5, 2.0f}, std::pair{UNIT_END_ID, 2.0f}));
    EXPECT_TRUE(Entities().Singleton<BulletUnitSendBufElement>()->empty());
}

TEST_F(BulletUnitTest, RowSwitchesReachTheirOwnersAndInvalidRequestsAreDropped)
{
    auto& units = EntityWorldManager::GetWorld().GetOrCreateSystem<BulletUnitSystem>();
    EntityWorldManager::GetWorld().GetOrCreateSystem<BulletUnitAssignSystem>();
    const Entity owner = Owner({Unit(1, 10.0f, 10.0f)}, {{}});
    const Entity automatic = Entities().Create(BulletAutoComponent{});
    // Of these five calls three are queued. Row 0 and the empty entity are refused at once, while
    // the entity with just a BulletAutoComponent is accepted.
    units.AdjustUnit(owner, 7);
    units.AdjustUnit(owner, 9);
    units.AdjustUnit(owner, 0);
    units.AdjustUnit(Entity{}, 3);
    units.AdjustUnit(automatic, 4);
    EXPECT_EQ(Entities().Singleton<BulletUnitAdjustBufElement>()->size(), 3u);

    // A unique id of 0 and a unit id of 0 are both refused, which leaves the third call as the
    // single entry.
    units.SyncUnit(5, 0, 3, 1, Vector3(0.0f));
    units.SyncUnit(5, 77, 0, 1, Vector3(0.0f));
    units.SyncUnit(5, 77, 3, 1, Vector3(1.0f));
    ASSERT_EQ(Entities().Singleton<BulletUnitSyncBufElement>()->size(), 1u);
    EXPECT_EQ(Entities().Singleton<BulletUnitSyncBufElement>()->front().unit.uniqueID, 77u);

    StepFrames(1, mc_Frame);
    // Two switches were waiting for this owner, 7 and then 9, and the later one wins.
    EXPECT_EQ(Entities().Get<BulletUnitControlComponent>(owner).adjust, 9);
    EXPECT_EQ(Entities().Get<BulletUnitControlComponent>(owner).current, -1);
    EXPECT_TRUE(Entities().IsEnabled<BulletUnitAdjustTag>(owner));
    // The whole queue is emptied in the frame, including the entry for the entity that has no
    // BulletUnitControlComponent.
    EXPECT_TRUE(Entities().Singleton<BulletUnitAdjustBufElement>()->empty());
}

} // namespace
} // namespace Orvane::Tests

namespace Orvane::Tests
{
namespace
{

// Covers owners that act on reports instead of stepping themselves, and the reset of an owner that
// does step.
class BulletReplayTest : public BulletUnitTest
{
protected:
    /// An owner that another client drives: it replays reports and steps nothing itself.
    static Entity Replayed(const std::vector<BulletUnit>& units,
                           const std::vector<BulletSocketBufElement>& sockets)
    {
        const Entity owner = Owner(units, sockets);
        // With this tag off the owner does not run its own units, so a request it makes comes from
        // a report. The buffer added next is where its reports wait.
        Entities().SetEnabled<BulletUnitTag>(owner, false);
        Entities().Add<BulletSyncBufElement>(owner);
        return owner;
    }

    // Uses owner id 9 and influence 2, unlike the 5 and 1 in the owner's own component, so a
    // request shows which of the two its values came from.
    static void Queue(std::uint32_t uniqueID, std::int32_t unitID, const Vector3& targetPos)
    {
        EntityWorldManager::GetWorld().GetOrCreateSystem<BulletUnitSystem>().SyncUnit(9, uniqueID, unitID, 2,
                                                                                      targetPos);
    }

    static std::uint32_t UniqueID(Entity owner) { return Entities().Get<UniqueIDComponent>(owner).identify; }
    static Quaternion Rotation(Entity owner) { return Entities().Get<LocalTransform>(owner).rotation; }
};

// The reports are queued as unit 2, then unit 1, the reverse of the owner's list, so the order
// seen can only be that of arrival. The third names an id that no entity has.
TEST_F(BulletReplayTest, ReportsAreReplayedOnePerFrameInOrderTurningTheOwnerToEachPoint)
{
    const Entity owner =
        Replayed({Unit(1, 5.0f, 5.0f, {{7, 2, 0}}), Unit(2, 5.0f, 5.0f, {{8, 1, 0}, {9, 1, 0}})},
                 {{Vector3(0.0f, 0.0f, 1.0f), Quaternion()}});
    Queue(UniqueID(owner), 2, Vector3(5.0f, 7.0f, 0.0f));
    Queue(UniqueID(owner), 1, Vector3(-5.0f, 0.0f, 0.0f));
    Queue(UniqueID(owner) + 1000, 1, Vector3(0.0f));

    // The first frame hands the reports over; the next two replay them.
    StepFrames(1, mc_Frame);
    // The owner gets its two reports, and the one without an owner is dropped instead of staying
    // in the queue.
    EXPECT_EQ(Entities().Find<BulletSyncBufElement>(owner)->size(), 2u);
    EXPECT_TRUE(Entities().Singleton<BulletUnitSyncBufElement>()->empty());
    StepFrames(1, mc_Frame);
    EXPECT_NEAR(Angle(Rotation(owner), LookRotation(Axis::Right)), 0.0f, 0.01f);
    std::vector<BulletEffect> first = Requests();
    // Both cells of unit 2 fire in the same frame, and at once: the unit's delay of 5 s does not
    // apply to a replay.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].bulletID, 8);
    EXPECT_EQ(first[1].bulletID, 9);
    EXPECT_FALSE(first[0].verify);
    EXPECT_EQ(first[0].influence, 2);
    EXPECT_EQ(first[0].ownerID, 9u);
    EXPECT_EQ(first[0].unitID, 2);
    // The socket lies one unit ahead on +z. With the owner turned to +x that offset ends up on x,
    // so the turn is made before the socket position is worked out.
    EXPECT_NEAR(first[0].socketPos.x, 1.0f, 1e-4f);

    StepFrames(1, mc_Frame);
    EXPECT_NEAR(Angle(Rotation(owner), LookRotation(-Axis::Right)), 0.0f, 0.01f);
    const std::vector<BulletEffect> second = Requests();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].bulletCount, 2);
    EXPECT_TRUE(Entities().Find<BulletSyncBufElement>(owner)->empty());
    EXPECT_TRUE(Entities().Singleton<AudioBufElement>()->empty());
    StepFrames(1, mc_Frame);
    // Replaying a report does not send one back to the server.
    EXPECT_THAT(Reports(), IsEmpty());
}

// Three reports go to the armed owner: an unknown unit, an end mark and a real unit. Each takes up
// a frame of its own, even when nothing fires.
TEST_F(BulletReplayTest, EndMarksUnknownUnitsAndOwnersWithoutUnitsAreHandledAsTheyCome)
{
    const Entity owner = Replayed({Unit(1, 5.0f, 5.0f)}, {{}});
    const Entity unarmed = Replayed({}, {{}});
    Queue(UniqueID(owner), 3, Vector3(5.0f, 0.0f, 0.0f));
    // The end mark is pushed into the queue directly, not through SyncUnit as the others are.
    Entities().Singleton<BulletUnitSyncBufElement>()->push_back(
        {{2, 9, UniqueID(owner), UNIT_END_ID, Vector3(5.0f, 0.0f, 0.0f)}});
    Queue(UniqueID(owner), 1, Vector3(0.0f));
    Queue(UniqueID(unarmed), 1, Vector3(5.0f, 0.0f, 0.0f));
    // One frame hands the reports over, the second uses up unit 3 and the third the end mark. Unit
    // 1 is left for the fourth frame.
    StepFrames(3, mc_Frame);
    // The unknown unit and the end mark fire nothing and do not turn the owner; a target on the owner fires
    // without a turn.
    EXPECT_THAT(Requests(), IsEmpty());
    EXPECT_NEAR(Angle(Rotation(owner), Quaternion()), 0.0f, 0.01f);
    StepFrames(1, mc_Frame);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_NEAR(Angle(Rotation(owner), Quaternion()), 0.0f, 0.01f);
    // An owner without units keeps its reports; so does every owner in a frame without time.
    EXPECT_EQ(Entities().Find<BulletSyncBufElement>(unarmed)->size(), 1u);
    Queue(UniqueID(owner), 1, Vector3(0.0f));
    StepFrames(1, mc_Frame);
    // The first frame moved the report into the owner's buffer. The three frames of zero length
    // must leave it there, where a single normal one would replay it.
    StepFrames(3, 0.0);
    EXPECT_EQ(Entities().Find<BulletSyncBufElement>(owner)->size(), 1u);
}

TEST_F(BulletReplayTest, AResetSendsTheOwnerBackToTheStartAndSwitchesItsUnitOff)
{
    const Entity owner = Owner({Unit(1, 0.25f, 10.0f)}, {{}});
    Aim(owner, Target(Vector3(0.0f, 0.0f, 5.0f)));
    // The shot falls in frame 2, so in frame 3 the unit is in Attack at 0.5 s of its 10 s. The
    // reset then has a running time and a sending flag to clear.
    StepFrames(3, mc_Frame);
    EXPECT_EQ(State(owner).step, BulletUnitStep::Attack);
    Entities().SetEnabled<BulletUnitResetTag>(owner, true);
    StepFrames(1, mc_Frame);
    EXPECT_EQ(State(owner).step, BulletUnitStep::Idle);
    EXPECT_EQ(State(owner).time, 0.0f);
    EXPECT_FALSE(State(owner).sending);
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitTag>(owner));
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitResetTag>(owner));
    // A reset clears the progress but keeps the unit list, so the owner can be switched on again
    // without a new fill.
    EXPECT_EQ(Entities().Find<BulletUnitBufElement>(owner)->size(), 1u);

    // A reset of an owner that is already off leaves it off.
    Entities().SetEnabled<BulletUnitResetTag>(owner, true);
    StepFrames(1, mc_Frame);
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitTag>(owner));
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitResetTag>(owner));
}

} // namespace
} // namespace Orvane::Tests

namespace Orvane::Tests
{
namespace
{

// Tests the functions that turn config rows into components. The rows are installed in the
// constructor, after the base fixture has been set up.
class BulletManagerTest : public BulletUnitTest
{
protected:
    BulletManagerTest()
    {
        // Unit row 4 is partly bad on purpose: one good unit, one with id 0, and one whose two
        // cells have the ids 0 and -1. Row 5 has no units. Socket row 3 has three offsets but one
        // rotation.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<BulletUnitSOConfig>(R"([
                {"id": 4, "endAnimID": 3, "unitSpeed": 1, "turnSpeed": 2, "units": [
                    {"unitID": 11, "delay": 0.5, "total": 1, "rotMode": "FixedScatter", "angle": 15,
                     "bullets": [{"bulletID": 7, "bulletCount": 3, "muzzleIndex": 0}]},
                    {"unitID": 0},
                    {"unitID": 12, "bullets": [{"bulletID": 0, "bulletCount": 1, "muzzleIndex": 0},
                                               {"bulletID": -1, "bulletCount": 1, "muzzleIndex": 0}]}]},
                {"id": 5}])")
            .Table<BulletSocketSOConfig>(R"([
                {"id": 2, "offsetPos": [{"x": 0, "y": 0, "z": 1}]},
                {"id": 3, "offsetPos": [{"x": 1, "y": 0, "z": 0}, {"x": 2, "y": 0, "z": 0}, {"x": 3, "y": 0, "z": 0}],
                 "relativeRot": [{"x": 0, "y": 90, "z": 0}]}])")
            .Install(m_Content.Path());
        // As the game does before it makes owners: the entity manager's fills then land at once.
        DataSOManager::Get<BulletUnitSOConfig>();
        DataSOManager::Get<BulletSocketSOConfig>();
    }

    // Parameters for a unit driven by this client; the owner id 5 is the user id set by the base
    // fixture. The sync buffer is left out unless a test asks for it.
    static BulletManager::UnitParameter Turret(std::int32_t unitConfigID, std::int32_t socketConfigID)
    {
        return {.addComponent = true,
                .self = true,
                .influence = 1,
                .ownerID = 5,
                .unitConfigID = unitConfigID,
                .socketConfigID = socketConfigID};
    }

    // An entity with transforms and ids but no unit components, so whatever else is found on it
    // later was put there by the call under test.
    static Entity Bare()
    {
        return Entities().Create(LocalTransform{}, LocalToWorld{}, UniqueIDComponent{++ms_UniqueID},
                                 DamageIdentifyComponent{DamageOrigin::Building, 3, 4});
    }
};

TEST_F(BulletManagerTest, AFilledTurretFiresItsVolleyOnceItHasATarget)
{
    const Entity owner = Bare();
    BulletManager::FillUnit(Entities(), owner, Turret(4, 2));
    // A fill leaves the unit switched off. The test has to enable the tag itself, or no frame
    // would step the owner.
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitTag>(owner));
    Aim(owner, Target(Vector3(0.0f, 0.0f, 10.0f)));
    Entities().SetEnabled<BulletUnitTag>(owner, true);
    std::vector<int> firedIn;
    for (int frame = 1; frame <= 3; ++frame)
    {
        StepFrames(1, mc_Frame);
        for (const BulletEffect& effect : Requests())
        {
            firedIn.push_back(frame);
            EXPECT_EQ(effect.bulletCount, 3);
            EXPECT_EQ(effect.angle, 15.0f);
            EXPECT_EQ(effect.rotMode, BulletRotMode::FixedScatter);
            EXPECT_NEAR(effect.socketPos.z, 1.0f, 1e-4f);
        }
    }
    EXPECT_THAT(firedIn, ElementsAre(3));
    Entities().Destroy(owner);
    StepFrames(1, mc_Frame);
    // There is no end mark: the run stops in frame 3, before the total of 1 s, and destroying the
    // owner does not send one.
    EXPECT_THAT(Reports(), ElementsAre(std::pair{11, 0.0f}));
}

TEST_F(BulletManagerTest, BothWritersFillAlikeLeavingOutWhatIsInvalid)
{
    // The same checks run once for a direct fill and once for a fill recorded in a command buffer,
    // so the two ways of writing cannot drift apart. The console capture is made anew in each pass
    // to keep the message counts separate.
    for (const bool immediate : {true, false})
    {
        const ConsoleCapture console;
        const Entity owner = Bare();
        BulletManager::UnitParameter parameter = Turret(4, 3);
        parameter.addSyncBuf = true;
        if (immediate)
        {
            BulletManager::FillUnit(Entities(), owner, parameter);
        }
        else
        {
            CommandBuffer commands;
            BulletManager::FillUnit(commands, owner, parameter);
            // The fill was just recorded until now. The components exist on the owner after the
            // playback, so the checks have to follow it.
            commands.Playback(Entities());
        }
        const Buffer<BulletUnitBufElement>& units = Entities().Get<Buffer<BulletUnitBufElement>>(owner);
        // Three units in the row give two in the buffer: the one with id 0 is left out, while unit
        // 12 stays although both its cells were refused.
        ASSERT_EQ(units.size(), 2u) << immediate;
        EXPECT_EQ(units[0].unit.unitID, 11);
        EXPECT_EQ(units[0].unit.bullets.Length(), 1);
        EXPECT_EQ(units[1].unit.unitID, 12);
        EXPECT_TRUE(units[1].unit.bullets.IsEmpty());
        // The number in these messages is the config row, not the unit. The second message adds
        // the unit after the arrow and appears once for each bad cell.
        EXPECT_EQ(console.Count("The unit id is invalid: 4"), 1);
        EXPECT_EQ(console.Count("The bullet id is invalid: 4 => 12"), 2);
        const BulletUnitComponent& state = Entities().Get<BulletUnitComponent>(owner);
        EXPECT_TRUE(state.self);
        EXPECT_EQ(state.endAnimID, 3);
        EXPECT_EQ(state.turnSpeed, 2.0f);
        EXPECT_EQ(Entities().Get<BulletUnitControlComponent>(owner).current, 4);
        EXPECT_TRUE(Entities().Has<BulletTargetComponent>(owner));
        EXPECT_FALSE(Entities().IsEnabled<BulletUnitResetTag>(owner));
        EXPECT_FALSE(Entities().IsEnabled<BulletUnitAdjustTag>(owner));
        EXPECT_TRUE(Entities().Has<Buffer<BulletSyncBufElement>>(owner));
        const Buffer<BulletSocketBufElement>& sockets = Entities().Get<Buffer<BulletSocketBufElement>>(owner);
        ASSERT_EQ(sockets.size(), 3u);
        EXPECT_NEAR(Angle(sockets[0].relativeRot, FromEuler(0.0f, 90.0f, 0.0f)), 0.0f, 0.01f);
        // The row gives a rotation for the first socket alone; the later ones get Quaternion(1, 0,
        // 0, 0) instead of repeating it.
        EXPECT_EQ(sockets[1].relativeRot, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(sockets[2].offsetPos, Vector3(3.0f, 0.0f, 0.0f));
    }

    // A row that is missing: the sockets and the replay buffer only. A row without units: the step state
    // only.
    const ConsoleCapture console;
    const Entity unknown = Bare();
    BulletManager::FillUnit(
        Entities(), unknown,
        {.addComponent = true, .addSyncBuf = true, .unitConfigID = 9, .socketConfigID = 2});
    EXPECT_EQ(console.Count("The bullet unit config cannot be found: 9"), 1);
    EXPECT_FALSE(Entities().Has<BulletUnitComponent>(unknown));
    EXPECT_EQ(Entities().Get<Buffer<BulletSocketBufElement>>(unknown).size(), 1u);
    EXPECT_TRUE(Entities().Has<Buffer<BulletSyncBufElement>>(unknown));
    const Entity idle = Bare();
    // Socket row 0 adds no socket buffer, in contrast to row 8 below, which is looked up and
    // reported as missing.
    BulletManager::FillUnit(Entities(), idle, Turret(5, 0));
    EXPECT_TRUE(Entities().Has<BulletUnitComponent>(idle));
    EXPECT_FALSE(Entities().Has<Buffer<BulletUnitBufElement>>(idle));
    EXPECT_FALSE(Entities().Has<Buffer<BulletSocketBufElement>>(idle));
    BulletManager::FillSocket(Entities(), idle, 8);
    EXPECT_EQ(console.Count("The bullet socket config cannot be found: 8"), 1);

    const Entity automatic = Bare();
    BulletManager::FillAutoUnit(Entities(), automatic, Turret(4, 2));
    // The automatic variant keeps its units in a buffer type of its own and gets neither the
    // control component nor the tag. The same two units of row 4 pass the checks.
    EXPECT_EQ(Entities().Get<Buffer<BulletAutoUnitBufElement>>(automatic).size(), 2u);
    EXPECT_EQ(Entities().Get<BulletAutoComponent>(automatic).ownerID, 5u);
    EXPECT_FALSE(Entities().Has<BulletUnitControlComponent>(automatic));
    EXPECT_FALSE(Entities().Has<BulletUnitTag>(automatic));

    const Entity behaviour = Bare();
    // Row 0 leaves the entity untouched. Row 4 on the same entity then fills it, and the row
    // number lands in adjust, not in current as it does with FillUnit.
    BulletManager::FillBehaviorUnit(Entities(), behaviour, 0);
    EXPECT_FALSE(Entities().Has<BulletUnitControlComponent>(behaviour));
    BulletManager::FillBehaviorUnit(Entities(), behaviour, 4);
    EXPECT_EQ(Entities().Get<Buffer<BehaviorUnitBufElement>>(behaviour).size(), 2u);
    EXPECT_EQ(Entities().Get<BulletUnitControlComponent>(behaviour).adjust, 4);
    EXPECT_FALSE(Entities().Has<BulletUnitTag>(behaviour));
    const Entity born = Bare();
    BulletManager::BornBehaviorUnit(Entities(), born);
    EXPECT_TRUE(Entities().Get<Buffer<BehaviorUnitBufElement>>(born).empty());
    EXPECT_EQ(Entities().Get<BulletUnitControlComponent>(born).current, -1);
    BulletManager::BornSocket(Entities(), born, Vector3(0.0f, 90.0f, 0.0f));
    const Quaternion turn = Entities().Get<BulletSocketComponent>(born).rotation;
    // A turn of 90 degrees about y has y = sin 45 and w = cos 45, both 0.7071.
    EXPECT_NEAR(turn.y, 0.7071f, 1e-4f);
    EXPECT_NEAR(turn.w, 0.7071f, 1e-4f);
    // Two axes at once, because the order in which the angles are applied shows only when more
    // than one of them is set.
    EXPECT_NEAR(
        Angle(BulletManager::EulerRotation(Vector3(90.0f, 0.0f, 90.0f)), FromEuler(90.0f, 0.0f, 90.0f)), 0.0f,
        0.01f);
}

TEST_F(BulletManagerTest, ServerReportsAreQueuedWithoutTheInvalidEntries)
{
    const ConsoleCapture console;
    // A null message and one without units are both refused with the same line, which is why the
    // count below is 2.
    BulletManager::SyncBulletUnits(nullptr);
    // A server's bad reports are a run of lines: the next is written in full a second after the last.
    Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    msg::SyncBulletUnits_S2C message;
    BulletManager::SyncBulletUnits(&message);
    EXPECT_EQ(console.Count("Sync bullet units parameter is invalid!"), 2);
    const struct
    {
        std::uint32_t uniqueID;
        std::int32_t unitID;
        std::int32_t influence;
    } entries[] = {{77, 3, 1}, {0, 3, 1}, {77, 0, 1}, {77, 3, 0}, {78, 4, 2}};
    // Of the five entries the middle three each have one field at 0: unique id, unit id,
    // influence. The first and the last remain, in their order. The bad ones are left out one by
    // one and do not cost the message its good ones.
    for (const auto& [uniqueID, unitID, influence] : entries)
    {
        msg::NetMsgBulletUnit& unit = *message.add_units();
        unit.set_uniqueid(uniqueID);
        unit.set_unitid(unitID);
        unit.set_influence(influence);
        unit.set_posx(1.5f);
    }
    BulletManager::SyncBulletUnits(&message);
    const Buffer<BulletUnitSyncBufElement>& queue = *Entities().Singleton<BulletUnitSyncBufElement>();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].unit.uniqueID, 77u);
    EXPECT_EQ(queue[1].unit.uniqueID, 78u);
    EXPECT_EQ(queue[1].unit.influence, 2);
    EXPECT_EQ(queue[1].unit.targetPos.x, 1.5f);

    const Entity owner = Bare();
    BulletManager::FillUnit(Entities(), owner, Turret(4, 2));
    BulletManager::AdjustUnit(owner, 5);
    // Row 0 is refused here as well, so the queue holds the switch to row 5 alone.
    BulletManager::AdjustUnit(owner, 0);
    EXPECT_EQ(Entities().Singleton<BulletUnitAdjustBufElement>()->size(), 1u);
}

} // namespace
} // namespace Orvane::Tests
