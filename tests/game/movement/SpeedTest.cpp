/*
 * Checks how requests to change speed are folded into an entity's current move and turn speeds.
 * Requests arrive either through the manager's queue, which plays back during a frame, or written
 * straight into the entity's buffer. Each frame with elapsed time takes them in, drops timed ones
 * that have run out and recomputes the speeds from the base values. The last tests cover the
 * obstacle rate, the random seed and base speeds drawn from a range.
 */
#include "game/movement/SpeedManager.h"
#include "game/movement/SpeedSystems.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class SpeedTest : public GameWorldTest
{
protected:
    // A quarter is exact in binary, so four frames add up to exactly one second and expiry falls
    // on a predictable frame.
    static constexpr double mc_Frame = 0.25;

    static Entity Mover(float moveSpeed, float turnSpeed)
    {
        const Entity entity = Entities().Create();
        SpeedManager::Born(Entities(), entity, {moveSpeed, turnSpeed});
        return entity;
    }

    // Writes to the entity's buffer directly, so the request is in place at once, unlike one made
    // through Adjust.
    static void Request(Entity entity, SpeedAdjustMode mode, SpeedAdjustValid valid, float value,
                        float duration = 0.0f)
    {
        Entities().Get<SpeedAdjustBufElement>(entity).push_back(
            SpeedManager::Request({mode, valid, value, duration}));
    }

    static const SpeedComponent& Speed(Entity entity) { return Entities().Get<SpeedComponent>(entity); }
};

TEST_F(SpeedTest, TimedDecelerationHoldsForItsDurationOverPermanentChanges)
{
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const Entity entity = Mover(4.0f, 2.0f);
    SpeedManager::Adjust(entity, {SpeedAdjustMode::AccelRate, SpeedAdjustValid::Permanent, 0.5f});
    SpeedManager::Adjust(entity, {SpeedAdjustMode::MoveFix, SpeedAdjustValid::Permanent, 2.0f});
    // Deceleration is applied last: (4 * 1.5 + 2) * 0.5 = 4 for moving and 2 * 1.5 * 0.5 = 1.5 for
    // turning, which the move fix does not touch.
    SpeedManager::Adjust(entity, {SpeedAdjustMode::DecelRate, SpeedAdjustValid::Time, 0.5f, 1.0f});
    EXPECT_TRUE(Entities().Get<SpeedAdjustBufElement>(entity).empty())
        << "queued in the facade until it plays back";

    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(mc_Frame);
        EXPECT_FLOAT_EQ(Speed(entity).currentMove, 4.0f) << "frame " << frame;
        EXPECT_FLOAT_EQ(Speed(entity).currentTurn, 1.5f) << "frame " << frame;
        EXPECT_EQ(Entities().Get<SpeedDecelBufElement>(entity).size(), 1u);
    }
    // The fourth frame completes the second, so the slowdown is dropped within it and the
    // permanent changes remain: 4 * 1.5 + 2 = 8 and 2 * 1.5 = 3.
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Speed(entity).currentMove, 8.0f);
    EXPECT_FLOAT_EQ(Speed(entity).currentTurn, 3.0f);
    EXPECT_TRUE(Entities().Get<SpeedDecelBufElement>(entity).empty());
    EXPECT_TRUE(Entities().Get<SpeedAdjustBufElement>(entity).empty());
}

TEST_F(SpeedTest, ResetClearsModifiersAtOnceButNotAnAdjustStillQueued)
{
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const Entity entity = Mover(4.0f, 2.0f);
    Request(entity, SpeedAdjustMode::AccelRate, SpeedAdjustValid::Permanent, 1.0f);
    Request(entity, SpeedAdjustMode::DecelRate, SpeedAdjustValid::Time, 0.5f, 5.0f);
    Frame(mc_Frame);
    // The doubling and the halving cancel out: 4 * 2 * 0.5 = 4.
    EXPECT_FLOAT_EQ(Speed(entity).currentMove, 4.0f);

    Entities().Remove<VelocityComponent>(entity);
    // Queued before the reset but played back after it, so this fix survives while the older
    // modifiers are lost.
    SpeedManager::Adjust(entity, {SpeedAdjustMode::MoveFix, SpeedAdjustValid::Permanent, 1.0f});
    SpeedManager::Reset(entity);
    EXPECT_FLOAT_EQ(Speed(entity).accelRate, 0.0f);
    EXPECT_TRUE(Entities().Get<SpeedDecelBufElement>(entity).empty());
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Speed(entity).currentMove, 5.0f) << "base 4 and the fix that arrived after the reset";
    // The velocity component removed above is back after the reset and a frame.
    EXPECT_TRUE(Entities().Has<VelocityComponent>(entity));
}

TEST_F(SpeedTest, RequestsFoldAsTheirModeSays)
{
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const Entity stacked = Mover(4.0f, 0.0f);
    // Accelerations add up: 4 * (1 + 0.5 + 1) = 10. After 0.5 seconds the shorter one is gone,
    // giving 6, and after 0.75 both are, giving 4.
    Request(stacked, SpeedAdjustMode::AccelRate, SpeedAdjustValid::Time, 0.5f, 0.6f);
    Request(stacked, SpeedAdjustMode::AccelRate, SpeedAdjustValid::Time, 1.0f, 0.3f);
    const Entity slowed = Mover(4.0f, 0.0f);
    // Decelerations do not add up; the strongest one counts, so 0.6 leaves 4 * 0.4 = 1.6.
    Request(slowed, SpeedAdjustMode::DecelRate, SpeedAdjustValid::Time, 0.3f, 1.0f);
    Request(slowed, SpeedAdjustMode::DecelRate, SpeedAdjustValid::Time, 0.6f, 1.0f);
    const Entity fixedDown = Mover(4.0f, 2.0f);
    // 4 - 10 would be negative; the move speed stops at zero.
    Request(fixedDown, SpeedAdjustMode::MoveFix, SpeedAdjustValid::Time, -10.0f, 1.0f);
    const Entity stopped = Mover(4.0f, 2.0f);
    // A slowdown above 1 also stops at zero instead of reversing, for moving and turning alike.
    Request(stopped, SpeedAdjustMode::DecelRate, SpeedAdjustValid::Permanent, 1.5f);
    const Entity ignored = Mover(4.0f, 2.0f);
    // These four are discarded: no duration, a negative slowdown, an unknown mode and an unknown
    // validity.
    Request(ignored, SpeedAdjustMode::AccelRate, SpeedAdjustValid::Time, 0.5f, 0.0f);
    Request(ignored, SpeedAdjustMode::DecelRate, SpeedAdjustValid::Permanent, -0.5f);
    Request(ignored, static_cast<SpeedAdjustMode>(5), SpeedAdjustValid::Permanent, 3.0f);
    Request(ignored, SpeedAdjustMode::AccelRate, static_cast<SpeedAdjustValid>(2), 3.0f, 1.0f);

    // The requests must outlast this frame, as the next one still has to apply them.
    Frame(0.0);
    EXPECT_FLOAT_EQ(Speed(stacked).currentMove, 4.0f) << "a frame without time processes nothing";
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Speed(stacked).currentMove, 10.0f);
    EXPECT_FLOAT_EQ(Speed(slowed).currentMove, 4.0f * 0.4f);
    EXPECT_FLOAT_EQ(Speed(fixedDown).currentMove, 0.0f);
    EXPECT_FLOAT_EQ(Speed(fixedDown).currentTurn, 2.0f);
    EXPECT_FLOAT_EQ(Speed(stopped).currentMove, 0.0f);
    EXPECT_FLOAT_EQ(Speed(stopped).currentTurn, 0.0f);
    EXPECT_FLOAT_EQ(Speed(ignored).currentMove, 4.0f);
    EXPECT_TRUE(Entities().Get<SpeedAccelBufElement>(ignored).empty());
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Speed(stacked).currentMove, 6.0f);
    EXPECT_EQ(Entities().Get<SpeedAccelBufElement>(stacked).size(), 1u);
    Frame(mc_Frame);
    EXPECT_FLOAT_EQ(Speed(stacked).currentMove, 4.0f);
}

TEST_F(SpeedTest, ObstacleRateEasesBetweenOneAndItsLimit)
{
    SpeedComponent born = SpeedComponent::Birth(4.0f, 0.0f);
    // With the values set at birth the rate jumps straight to its end: 0 against an obstacle, back
    // to 1 when clear.
    EXPECT_FLOAT_EQ(born.MoveSpeed(true, 0.1f), 0.0f);
    EXPECT_FLOAT_EQ(born.MoveSpeed(false, 0.1f), 4.0f);
    EXPECT_FLOAT_EQ(born.currentRate, 1.0f);

    // With an acceleration set, the rate climbs towards its limit over time: 1 + 0.5 * 0.1 = 1.05
    // after this call.
    born.obstacleRate = 2.0f;
    born.obstacleAccel = 0.5f;
    EXPECT_FLOAT_EQ(born.MoveSpeed(true, 0.1f), 1.05f * 4.0f);
    EXPECT_FLOAT_EQ(born.currentRate, 1.05f);
}

TEST_F(SpeedTest, SeedKeepsTheLowBitsOfLongRuns)
{
    EXPECT_EQ(SpeedRangeSystem::Seed(1.5), 15000u);
    const double sixDays = 6.0 * 24.0 * 3600.0;
    // Six days make 5184000000 units, more than 32 bits can hold. Going through 64 bits keeps the
    // low bits, whereas converting such a double directly to 32 bits is undefined.
    const auto units = static_cast<std::uint64_t>(sixDays * 10000.0);
    EXPECT_EQ(SpeedRangeSystem::Seed(sixDays), static_cast<std::uint32_t>(units));
    EXPECT_NE(SpeedRangeSystem::Seed(sixDays), 0u);
}

TEST_F(SpeedTest, RangesAreDrawnOnceAndRemoved)
{
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const Entity first = Mover(1.0f, 1.0f);
    const Entity second = Mover(1.0f, 1.0f);
    for (const Entity entity : {first, second})
        Entities().Add(entity, SpeedRangeComponent{.moveSpeedRange{6.0f, 2.0f}, .turnSpeedRange{3.0f, 3.0f}});
    Frame(mc_Frame);
    for (const Entity entity : {first, second})
    {
        EXPECT_FALSE(Entities().Has<SpeedRangeComponent>(entity));
        EXPECT_GT(Speed(entity).baseMove, 2.0f);
        EXPECT_LE(Speed(entity).baseMove, 6.0f);
        EXPECT_FLOAT_EQ(Speed(entity).baseTurn, 3.0f);
    }
    // Both entities are drawn in the same frame, so they must not share one random value.
    EXPECT_NE(Speed(first).baseMove, Speed(second).baseMove);
}

} // namespace
} // namespace Orvane::Tests
