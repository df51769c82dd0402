/*
 * Drives the speed-change, dizziness, strike, random-destination and sustained-damage logic
 * through whole frames of a test world and checks what each leaves behind. A test calls
 * StatusWorld first, creates entities, gives them their status data through a manager's Born,
 * writes a request component, switches the matching tag on and then steps time with Frame. Results
 * are read from the entity's speed, its tags and its hit buffer, and from the effect and audio
 * buffers on the one mailbox entity. Most steps last 0.25 s, a value floats hold exactly, so
 * durations can be checked by counting steps.
 */
#include "engine/ecs/World.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/GameGroups.h"
#include "game/ground/effects/EffectBufElements.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/StatusManagers.h"
#include "game/movement/StatusSystems.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <algorithm>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// Shared helpers for the status tests. They are static and work on the world that StatusWorld
// prepares, so a test has to call that before it creates an entity.
class StatusTest : public GameWorldTest
{
protected:
    // Builds the battle groups before the three status systems, because those are placed into
    // CommonLogicGroup. The closing step of zero length runs the new systems once without letting
    // any time pass, so a test's first timed step starts from zero elapsed time.
    static void StatusWorld()
    {
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        world.AddSystem<ChangeSpeedSystem, CommonLogicGroup>();
        world.AddSystem<DizzinessSystem, CommonLogicGroup>();
        world.AddSystem<StrikeSystem, CommonLogicGroup>();
        Frame(0.0);
    }

    static Entity Mailbox() { return Entities().SingletonEntity<AudioBufElement>(); }

    /// What the mailbox holds now: requests are appended at the end of a step, and the audio system plays
    /// and empties its own at the start of the next.
    static std::size_t Effects() { return Entities().Get<Buffer<EffectSimpleBufElement>>(Mailbox()).size(); }
    // Together with Effects this reads the mailbox afresh on each call, so the count belongs to
    // the latest step and is not a running total. A test that wants a total has to add the counts
    // up itself.
    static std::size_t Sounds() { return Entities().Get<Buffer<AudioBufElement>>(Mailbox()).size(); }

    // Makes an entity that carries RemoveTag and DieTag but has both switched off, so it counts as
    // neither removed nor dying. Born then gives it the base speeds. The turn speed stays 0 unless
    // a test needs to see turning stop as well.
    static Entity Walker(float moveSpeed, float turnSpeed = 0.0f)
    {
        const Entity entity = Entities().Create(RemoveTag{}, DieTag{});
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        SpeedManager::Born(Entities(), entity, {moveSpeed, turnSpeed});
        return entity;
    }

    static const SpeedComponent& Speed(Entity entity) { return Entities().Get<SpeedComponent>(entity); }
};

// Follows one timed slowdown from request to recovery. The accelerating and decelerating ids all
// differ (11, 12, 21, 22), so a mix-up between the two directions would show in the mailbox.
TEST_F(StatusTest, DecelerationHalvesTheSpeedForItsDurationAndShowsOnce)
{
    StatusWorld();
    const Entity entity = Walker(4.0f);
    ChangeSpeedManager::Born(
        Entities(), entity,
        {.accelAudioID = 11, .decelAudioID = 12, .accelEffectID = 21, .decelEffectID = 22});
    // Rate 0.5 for 2.0 s: the move speed of 4 should fall to 4 x 0.5 = 2 and then return.
    Entities().Set(entity,
                   ChangeSpeedEventComponent{SpeedAdjustMode::DecelRate, SpeedAdjustValid::Time, 0.5f, 2.0f});
    Entities().SetEnabled<ChangeSpeedTag>(entity, true);

    // The step that serves the request switches the tag off and posts the effect and the sound,
    // but the speed still reads 4. The new speed appears one step later.
    Frame(0.25);
    EXPECT_FALSE(Entities().IsEnabled<ChangeSpeedTag>(entity));
    EXPECT_FLOAT_EQ(Speed(entity).currentMove, 4.0f);
    const Buffer<EffectSimpleBufElement>& effects = Entities().Get<Buffer<EffectSimpleBufElement>>(Mailbox());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].data.effectID, 22);
    EXPECT_EQ(effects[0].data.effectCount, 1);
    // The effect is asked to last as long as the slowdown itself, 2.0 s.
    EXPECT_FLOAT_EQ(effects[0].data.duration, 2.0f);
    EXPECT_FLOAT_EQ(effects[0].data.scale, 1.0f);
    EXPECT_EQ(effects[0].data.parent, entity);
    const Buffer<AudioBufElement>& sounds = Entities().Get<Buffer<AudioBufElement>>(Mailbox());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].audioID, 12);
    EXPECT_EQ(sounds[0].audioType, AudioType::Sound);

    // The effect mailbox is drained at the start of every step, so a second request would show after its
    // frame.
    std::size_t askedAgain = 0;
    // Steps two to eight read the reduced speed. With the request step that makes 8 x 0.25 = 2.0
    // s, so the ninth step, after the loop, is the first to read 4 again.
    for (int frame = 0; frame < 7; ++frame)
    {
        Frame(0.25);
        EXPECT_FLOAT_EQ(Speed(entity).currentMove, 2.0f) << frame;
        askedAgain += Effects();
    }
    Frame(0.25);
    EXPECT_FLOAT_EQ(Speed(entity).currentMove, 4.0f);
    EXPECT_EQ(askedAgain + Effects(), 0u) << "asked for once";
}

// Covers requests that have no effect on the speed, and then one that is held back by immunity. In
// both cases the request tag must not stay on for good.
TEST_F(StatusTest, ChangesThatCannotSlowOrHasteStillEnd)
{
    StatusWorld();
    // None of the three may move the speed away from 4: a deceleration by 0, an acceleration with
    // a negative rate, and a MoveFix request with the value 2.
    const struct
    {
        SpeedAdjustMode mode;
        float rate;
    } cases[] = {{SpeedAdjustMode::DecelRate, 0.0f},
                 {SpeedAdjustMode::AccelRate, -1.0f},
                 {SpeedAdjustMode::MoveFix, 2.0f}};
    for (const auto& [mode, rate] : cases)
    {
        const Entity entity = Walker(4.0f);
        ChangeSpeedManager::Born(Entities(), entity, {.decelAudioID = 5});
        Entities().Set(entity, ChangeSpeedEventComponent{mode, SpeedAdjustValid::Time, rate, 2.0f});
        Entities().SetEnabled<ChangeSpeedTag>(entity, true);
        Frame(0.25);
        // A changed speed shows one step after its request is served, so a single step could not
        // prove that the speed stays at 4.
        Frame(0.25);
        EXPECT_FALSE(Entities().IsEnabled<ChangeSpeedTag>(entity));
        EXPECT_FLOAT_EQ(Speed(entity).currentMove, 4.0f);
    }
    EXPECT_EQ(Sounds(), 0u);

    const Entity immune = Walker(4.0f);
    ChangeSpeedManager::Born(Entities(), immune, {.decelAudioID = 5});
    Entities().Set(immune,
                   ChangeSpeedEventComponent{SpeedAdjustMode::DecelRate, SpeedAdjustValid::Time, 0.5f, 1.0f});
    Entities().SetEnabled<ChangeSpeedTag>(immune, true);
    // Immunity postpones the request instead of discarding it. The request tag stays on through
    // the first step and is served in the first step after IgnoreChangeSpeedTag goes off.
    Entities().SetEnabled<IgnoreChangeSpeedTag>(immune, true);
    Frame(0.25);
    EXPECT_TRUE(Entities().IsEnabled<ChangeSpeedTag>(immune)) << "waits while immune";
    Entities().SetEnabled<IgnoreChangeSpeedTag>(immune, false);
    Frame(0.25);
    EXPECT_FALSE(Entities().IsEnabled<ChangeSpeedTag>(immune));
    EXPECT_EQ(Sounds(), 1u) << "only the sound: the effect id is 0";
    EXPECT_EQ(Effects(), 0u);
}

// Compares three entities in the same step: one with partial resistance, one with full resistance,
// and one that has nothing but what DizzinessManager::Born gives it.
TEST_F(StatusTest, DizzinessStopsTheEntityForTheDurationLessItsResistance)
{
    StatusWorld();
    const Entity entity = Walker(4.0f, 2.0f);
    DizzinessManager::Born(Entities(), entity, {.audioID = 7, .effectID = 8, .def = 0.25f});
    Entities().Set(entity, DizzinessEventComponent{4.0f});
    Entities().SetEnabled<DizzinessTag>(entity, true);
    const Entity resistant = Walker(4.0f, 2.0f);
    // A resistance of 1 takes away the whole duration, 4 x (1 - 1) = 0, so this entity must become
    // neither dizzy nor audible. Its sound id is set on purpose, to show that the missing sound
    // comes from the resistance.
    DizzinessManager::Born(Entities(), resistant, {.audioID = 7, .def = 1.0f});
    Entities().Set(resistant, DizzinessEventComponent{4.0f});
    Entities().SetEnabled<DizzinessTag>(resistant, true);
    const Entity bare = Entities().Create();
    DizzinessManager::Born(Entities(), bare, {});
    Entities().Set(bare, DizzinessEventComponent{1.0f});
    Entities().SetEnabled<DizzinessTag>(bare, true);

    Frame(0.25);
    EXPECT_EQ(Effects(), 1u);
    // The resistance shortens the requested time: 4.0 x (1 - 0.25) = 3.0 s. The effect gets this
    // shortened time, not the requested one.
    EXPECT_FLOAT_EQ(Entities().Get<Buffer<EffectSimpleBufElement>>(Mailbox())[0].data.duration, 3.0f);
    EXPECT_EQ(Sounds(), 1u) << "none for the resistant entity";
    EXPECT_FALSE(Entities().IsEnabled<DizzyingTag>(resistant));
    EXPECT_TRUE(Entities().IsEnabled<DizzyingTag>(bare)) << "dizzy without the speed buffers";
    EXPECT_FALSE(Entities().IsEnabled<DizzinessTag>(bare));

    int stopped = 0;
    // Starts at 1 to count the request step above, which the loop does not see.
    int dizzy = 1;
    // Sixteen steps are 4.0 s, the full unreduced duration, so a resistance that was not applied
    // would give higher counts. The shortened 3.0 s are 12 steps. The tag stays on for these 12
    // plus the request step, which gives 13, while the speed reads 0 for only 11 of them.
    for (int frame = 0; frame < 16; ++frame)
    {
        Frame(0.25);
        // Both speeds have to be 0 in the same step for it to count, so a dizzy entity that could
        // still turn would fail the test.
        stopped += Speed(entity).currentMove == 0.0f && Speed(entity).currentTurn == 0.0f ? 1 : 0;
        dizzy += Entities().IsEnabled<DizzyingTag>(entity) ? 1 : 0;
    }
    EXPECT_EQ(stopped, 11);
    EXPECT_EQ(dizzy, 13);
    EXPECT_FLOAT_EQ(Speed(entity).currentMove, 4.0f);
    EXPECT_FLOAT_EQ(Speed(resistant).currentMove, 4.0f);
}

// Each time StrikeTag is switched on, exactly one acceleration must follow, and the tag must go
// off again even on an entity that has no speed data.
TEST_F(StatusTest, StrikeMakesOnePermanentRequestPerSwitch)
{
    StatusWorld();
    const Entity striker = Walker(2.0f);
    StrikeManager::Born(Entities(), striker);
    Entities().Add(striker, SkillStrikeComponent{.accelRate = 0.5f});
    const Entity bare = Entities().Create();
    StrikeManager::Born(Entities(), bare);
    Entities().Add(bare, SkillStrikeComponent{.accelRate = 0.5f});

    for (int strike = 0; strike < 2; ++strike)
    {
        Entities().SetEnabled<StrikeTag>(striker, true);
        Entities().SetEnabled<StrikeTag>(bare, true);
        Frame(0.25);
        EXPECT_FALSE(Entities().IsEnabled<StrikeTag>(striker));
        EXPECT_FALSE(Entities().IsEnabled<StrikeTag>(bare)) << "ends without a request buffer";
        // The second step lets the acceleration reach the speed before the tag is switched on
        // again.
        Frame(0.25);
    }
    EXPECT_FLOAT_EQ(Speed(striker).accelRate, 1.0f) << "two permanent accelerations add up";
    // Rates are added, not multiplied: 2 x (1 + 0.5 + 0.5) = 4, whereas compounding would give 2 x
    // 1.5 x 1.5 = 4.5.
    EXPECT_FLOAT_EQ(Speed(striker).currentMove, 4.0f);
}

// A RandomDestinationComponent is a one-time order: it shifts the destination and is then removed,
// even when its radius of 0 leaves nothing to shift.
TEST_F(StatusTest, RandomDestinationMovesOnceWithinTheRadius)
{
    StatusWorld();
    const Entity entity = Entities().Create(DestinationComponent{{1.0f, 2.0f, 3.0f}});
    Entities().Add(entity, RandomDestinationComponent{RandomIgnoreAxis::Y, 10.0f});
    const Entity still = Entities().Create(DestinationComponent{{1.0f, 2.0f, 3.0f}});
    Entities().Add(still, RandomDestinationComponent{RandomIgnoreAxis::None, 0.0f});

    // A step of zero length is enough, since the shift does not depend on elapsed time.
    Frame(0.0);
    const Vector3 moved = Entities().Get<DestinationComponent>(entity).position;
    EXPECT_FLOAT_EQ(moved.y, 2.0f);
    // The offset on each free axis lies in [0, 10), so x runs from 1 up to but not including 11,
    // and z from 3 up to 13. The ignored y axis keeps its exact value.
    EXPECT_GE(moved.x, 1.0f);
    EXPECT_LT(moved.x, 11.0f);
    EXPECT_GE(moved.z, 3.0f);
    EXPECT_LT(moved.z, 13.0f);
    EXPECT_NE(moved, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(Entities().Has<RandomDestinationComponent>(entity)) << "served once";
    EXPECT_EQ(Entities().Get<DestinationComponent>(still).position, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(Entities().Has<RandomDestinationComponent>(still));

    // Swapping the two integers gives the same offset, so the result depends on them
    // symmetrically, and repeated calls agree.
    EXPECT_EQ(RandomDestinationSystem::Offset(3, 4, 1.0f), RandomDestinationSystem::Offset(4, 3, 1.0f))
        << "no time in the seed";
}

// Adds helpers for damage over time. Its entities need a hit buffer, because each tick arrives
// there as an ordinary hit.
class SustainedTest : public StatusTest
{
protected:
    static Entity Afflicted(const SustainedManager::Parameter& parameter = {.audioID = 3, .effectID = 4})
    {
        const Entity entity = Entities().Create(RemoveTag{}, DieTag{});
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        // Nothing in these tests empties this buffer, so its size is the number of ticks since the
        // entity was created.
        Entities().Add<HitBufElement>(entity);
        SustainedManager::Born(Entities(), entity, parameter);
        return entity;
    }

    static const Buffer<HitBufElement>& Hits(Entity entity)
    {
        return Entities().Get<Buffer<HitBufElement>>(entity);
    }

    // The request is served in the next Frame. Calling this again on an entity with a running
    // status overwrites the record, which is how the tests put a second request on top of a first.
    static void Request(Entity entity, const SustainedEventComponent& request)
    {
        Entities().Set(entity, request);
        Entities().SetEnabled<SustainedTag>(entity, true);
    }
};

TEST_F(SustainedTest, TicksEveryIntervalAsHitsOfTheAttacker)
{
    StatusWorld();
    const Entity entity = Afflicted();
    Request(entity, {.userID = 9, .uniqueID = 77, .damageAtk = 7.0f, .interval = 1.0f, .duration = 3.0f});

    Frame(0.25);
    EXPECT_TRUE(Entities().IsEnabled<SustainingTag>(entity));
    EXPECT_EQ(Effects(), 1u);
    EXPECT_EQ(Sounds(), 1u);
    std::vector<float> ticks;
    // One request step and 14 more make 3.75 s, past the 3.0 s duration, so a late or surplus tick
    // would still be caught.
    for (int frame = 0; frame < 14; ++frame)
    {
        const std::size_t before = Hits(entity).size();
        Frame(0.25);
        if (Hits(entity).size() > before)
            ticks.push_back(Entities().Get<SustainedComponent>(entity).elapsedTime);
    }
    // Ticks fall on whole intervals strictly inside the duration. The interval that ends together
    // with the status, at 3.0 s, gives no hit, so 3 s at 1 s intervals make two ticks.
    EXPECT_EQ(ticks, (std::vector<float>{1.0f, 2.0f}));
    ASSERT_EQ(Hits(entity).size(), 2u);
    for (const HitBufElement& hit : Hits(entity))
    {
        // Each hit carries the ids and attack value of the request, with neutral factors for the
        // rest: no increase, no critical chance and a critical multiplier of 1.
        EXPECT_EQ(hit.data.ownerID, 9u);
        EXPECT_EQ(hit.data.uniqueID, 77u);
        EXPECT_EQ(hit.data.options, DamageOptions::Damage);
        EXPECT_FLOAT_EQ(hit.data.paramData.atk, 7.0f);
        EXPECT_FLOAT_EQ(hit.data.paramData.increase, 0.0f);
        EXPECT_FLOAT_EQ(hit.data.paramData.crit, 0.0f);
        EXPECT_FLOAT_EQ(hit.data.paramData.critDamage, 1.0f);
    }
    EXPECT_FALSE(Entities().IsEnabled<SustainingTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<SustainedTag>(entity));
}

// SustainedOn starts a status without a request, and it runs until SustainedOff. The ids of -1
// keep it silent and invisible.
TEST_F(SustainedTest, AStatusStartedByHandTicksUntilItIsEnded)
{
    StatusWorld();
    const Entity entity = Afflicted({.audioID = -1, .effectID = -1});
    SustainedManager::SustainedOn(entity, 9, 77, 1, 2, 5.0f, 0.5f, DamageOrigin::Hero);
    for (int frame = 0; frame < 12; ++frame)
        Frame(0.25);
    // Twelve steps are 3.0 s, or six intervals of 0.5 s, but the tick of the sixth has not landed
    // yet when the loop ends, which leaves five.
    EXPECT_EQ(Hits(entity).size(), 5u);
    EXPECT_EQ(Hits(entity).back().data.originType, DamageOrigin::Hero);
    EXPECT_EQ(Effects() + Sounds(), 0u);
    SustainedManager::SustainedOff(entity);
    // Four steps cover two more intervals, so a status that was still running would add hits here.
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.25);
    EXPECT_EQ(Hits(entity).size(), 5u);
    EXPECT_FALSE(Entities().IsEnabled<SustainingTag>(entity));
}

// A record with no positive damage or with a zero interval is refused. It also cancels whatever
// status the entity already has, instead of being ignored.
TEST_F(SustainedTest, BadRecordsNeverTickAndEndARunningStatus)
{
    StatusWorld();
    const SustainedEventComponent bad[] = {{.damageAtk = 0.0f, .interval = 1.0f, .duration = 3.0f},
                                           {.damageAtk = -2.0f, .interval = 1.0f, .duration = 3.0f},
                                           {.damageAtk = 7.0f, .interval = 0.0f, .duration = 3.0f}};
    for (const SustainedEventComponent& record : bad)
    {
        const Entity idle = Afflicted();
        Request(idle, record);
        const Entity running = Afflicted();
        Request(running, {.damageAtk = 7.0f, .interval = 0.5f, .duration = 10.0f});
        Frame(0.25);
        // Only 0.25 s have passed and the first tick is due at 0.5 s, so an empty hit buffer
        // proves that the running status was cancelled and not merely replaced later.
        Request(running, record);
        for (int frame = 0; frame < 8; ++frame)
            Frame(0.25);
        EXPECT_TRUE(Hits(idle).empty());
        EXPECT_TRUE(Hits(running).empty()) << "a bad request ends the status before its first tick";
        EXPECT_FALSE(Entities().IsEnabled<SustainingTag>(running));
        EXPECT_FALSE(Entities().IsEnabled<SustainedTag>(idle));
    }

    const Entity dying = Afflicted();
    Entities().Add<HealthZeroTag>(dying);
    Request(dying, {.damageAtk = 7.0f, .interval = 0.5f, .duration = 10.0f});
    // One second would cover two intervals of 0.5 s, so the empty buffer is due to the health tag
    // and not to a lack of time.
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.25);
    EXPECT_TRUE(Hits(dying).empty()) << "no tick once health is gone";
    EXPECT_FALSE(Entities().IsEnabled<SustainingTag>(dying));
}

} // namespace
} // namespace Orvane::Tests
