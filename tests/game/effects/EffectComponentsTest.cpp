/*
 * Checks what EffectManager attaches to an entity or queues, and what the frame then does with it.
 * Death effects and distance limits are components that are added only for usable values; a limit
 * then adds up the entity's path frame by frame and releases it at the end. Pooled effects are
 * requests in a buffer on a singleton entity, which a frame empties unless the application is
 * paused. Entities are moved by writing their world matrix before a frame runs.
 */
#include "game/ground/effects/EffectComponents.h"
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/effects/EffectManager.h"
#include "game/effects/EffectPoolSystem.h"
#include "game/effects/EffectSystems.h"
#include "kernel/core/runtime/PauseState.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <cmath>
#include <limits>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

class EffectComponentsTest : public GameWorldTest
{
protected:
    EffectComponentsTest()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    /// An entity that the test moves by its world matrix alone.
    static Entity Mover(const Vector3& position)
    {
        // Has a world matrix but no LocalTransform, so the position written by MoveTo is the one
        // the frame measures.
        const Entity entity =
            Entities().Create(LocalToWorld{TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f))});
        ReleaseManager::Born(Entities(), entity);
        return entity;
    }

    static void MoveTo(Entity entity, const Vector3& position)
    {
        Entities().Get<LocalToWorld>(entity).value =
            TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(1.0f));
    }
};

TEST_F(EffectComponentsTest, ADeathEffectNeedsAnIdAndEqualValuesAreShared)
{
    const struct
    {
        std::int32_t dieID;
        bool added;
    } cases[] = {{0, false}, {-3, false}, {1, true}, {42, true}};
    // Zero and negative ids must leave the entity without the component, not with an empty one.
    for (const auto& [dieID, added] : cases)
    {
        const Entity entity = Entities().Create();
        EffectManager::Born(Entities(), entity, {.dieID = dieID, .dieOffset = {0.0f, 1.0f, 0.0f}});
        ASSERT_EQ(Entities().Has<EffectDieComponent>(entity), added) << "dieID " << dieID;
        if (added)
        {
            // The inner parentheses keep the macro from splitting the braced initializer at its
            // commas.
            EXPECT_EQ(Entities().Get<EffectDieComponent>(entity),
                      (EffectDieComponent{.dieID = dieID, .dieOffset = {0.0f, 1.0f, 0.0f}}));
        }
    }

    // Through a command buffer the component arrives at playback.
    CommandBuffer commands;
    const Entity later = Entities().Create();
    EffectManager::Born(commands, later, {.dieID = 42, .dieOffset = {0.0f, 1.0f, 0.0f}});
    EXPECT_FALSE(Entities().Has<EffectDieComponent>(later));
    commands.Playback(Entities());
    EXPECT_EQ(Entities().Get<EffectDieComponent>(later).dieID, 42);

    const EntityQuery sharing(Entities(), QueryDescription{.all = {ComponentType::Of<EffectDieComponent>()}});
    // The filter compares whole values: the table's entity with id 42 and the one from the command
    // buffer match, the entity with id 1 does not, hence 2.
    EXPECT_EQ(sharing.Where(EffectDieComponent{.dieID = 42, .dieOffset = {0.0f, 1.0f, 0.0f}}).Count(), 2);
}

TEST_F(EffectComponentsTest, ADistanceLimitNeedsAPositiveDistanceAndStartsAtThePosition)
{
    // NaN is listed because every ordered comparison with it is false: a check for distance <= 0
    // would let it through, one for distance > 0 refuses it.
    const struct
    {
        float distance;
        bool added;
    } cases[] = {{0.0f, false},
                 {-1.0f, false},
                 {std::numeric_limits<float>::quiet_NaN(), false},
                 {0.5f, true},
                 {10.0f, true}};
    for (const auto& [distance, added] : cases)
    {
        const Entity entity = Entities().Create();
        EffectManager::BornDist(Entities(), entity, distance, {1.0f, 2.0f, 3.0f});
        ASSERT_EQ(Entities().Has<EffectDistanceComponent>(entity), added) << "distance " << distance;
        if (!added)
            continue;
        const EffectDistanceComponent& limit = Entities().Get<EffectDistanceComponent>(entity);
        EXPECT_EQ(limit.limitDist, distance);
        EXPECT_EQ(limit.moveDist, 0.0f);
        // The path is measured from the given position; starting from the origin would charge the
        // entity for a move it never made.
        EXPECT_EQ(limit.lastPosition, Vector3(1.0f, 2.0f, 3.0f));
    }
}

TEST_F(EffectComponentsTest, AMovingEntityIsReleasedOnceItHasTravelledItsLimitAlongItsPath)
{
    // Path lengths by frame: steps of 4 give 4, 8, 12 and pass 10 in frame 3; against a limit of 8
    // they reach it in frame 2, so equality is enough. The step (2, 2, 1) has length 3 and gives
    // 3, 6, 9, 12, past 10 in frame 4. The drift of 0.000008 adds up to 0.000016 in frame 2, above
    // 0.00001; if tiny steps were thrown away, that entity would never be released.
    const struct
    {
        const char* name;
        float limit;
        Vector3 step;
        int releasedInFrame; // 0: never within the frames
    } cases[] = {
        {"passes the limit", 10.0f, {4.0f, 0.0f, 0.0f}, 3},
        {"reaches it exactly", 8.0f, {0.0f, 4.0f, 0.0f}, 2},
        {"in three dimensions", 10.0f, {2.0f, 2.0f, 1.0f}, 4},
        {"standing still", 1.0f, Vector3(0.0f), 0},
        {"drift counts in full once it passes the threshold", 0.00001f, {0.000008f, 0.0f, 0.0f}, 2},
    };
    for (const auto& [name, limit, step, releasedInFrame] : cases)
    {
        const Entity entity = Mover(Vector3(0.0f));
        EffectManager::BornDist(Entities(), entity, limit, Vector3(0.0f));
        int released = 0;
        Vector3 position(0.0f);
        // Ends at the release, so the variable keeps the first frame in which the entity was gone.
        for (int frame = 1; frame <= 6 && !released; ++frame)
        {
            position += step;
            MoveTo(entity, position);
            Frame();
            if (!Entities().Exists(entity))
                released = frame;
        }
        EXPECT_EQ(released, releasedInFrame) << name;
        // The entity that stands still survives its case and is removed by hand.
        if (Entities().Exists(entity))
            Entities().Destroy(entity);
    }
}

TEST_F(EffectComponentsTest, TheDistanceIsTheSumOfTheStepsAndAPauseCountsNothingUntilItEnds)
{
    const Entity entity = Mover(Vector3(0.0f));
    // The limit of 100 is far above the 10 travelled here, so the entity lives to the end.
    EffectManager::BornDist(Entities(), entity, 100.0f, Vector3(0.0f));
    // There and back: the path counts, not the distance from the start.
    MoveTo(entity, {3.0f, 0.0f, 0.0f});
    Frame();
    MoveTo(entity, Vector3(0.0f));
    Frame();
    // 3 out and 3 back make 6, although the entity stands where it began.
    EXPECT_FLOAT_EQ(Entities().Get<EffectDistanceComponent>(entity).moveDist, 6.0f);

    MoveTo(entity, {0.0f, 0.0f, 4.0f});
    // The matrix has already moved by 4, but a frame without time must neither count it nor
    // advance lastPosition. If it did advance, the next frame would find no movement and the 4
    // would be lost instead of making 10.
    Frame(0.0);
    EXPECT_FLOAT_EQ(Entities().Get<EffectDistanceComponent>(entity).moveDist, 6.0f);
    Frame();
    const EffectDistanceComponent& limit = Entities().Get<EffectDistanceComponent>(entity);
    EXPECT_FLOAT_EQ(limit.moveDist, 10.0f);
    EXPECT_EQ(limit.lastPosition, Vector3(0.0f, 0.0f, 4.0f));
}

TEST_F(EffectComponentsTest, PooledEffectRequestsWaitOutAPauseAndNeedAnId)
{
    const Entity mailboxEntity = Entities().SingletonEntity<EffectPoolBufElement>();
    ASSERT_TRUE(Entities().Exists(mailboxEntity));
    // Looks the buffer up at each call, so no pointer into it is kept across frames.
    const auto queued = [] { return Entities().Singleton<EffectPoolBufElement>()->size(); };

    // The pause keeps requests in the queue, which lets the test tell a refused request from one
    // already handled.
    PauseState::SetApplicationPause(true);
    EffectManager::EffectBorrow(0, Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    EffectManager::EffectBorrow(-2, Vector3(0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // Ids 0 and -2 are turned away at the call, before the queue.
    EXPECT_EQ(queued(), 0u);
    EffectManager::EffectBorrow(7, {1.0f, 2.0f, 3.0f}, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    EffectManager::EffectBorrow(8, {4.0f, 5.0f, 6.0f}, Quaternion(0.0f, 0.0f, 0.0f, 1.0f));
    Frame();
    Frame();
    ASSERT_EQ(queued(), 2u);
    // The entries keep the order of the calls, 7 before 8.
    EXPECT_EQ((*Entities().Singleton<EffectPoolBufElement>())[0].effectID, 7);
    EXPECT_EQ((*Entities().Singleton<EffectPoolBufElement>())[1].position, Vector3(4.0f, 5.0f, 6.0f));

    // Without a default pool the requests of the step are dropped rather than kept for ever.
    PauseState::SetApplicationPause(false);
    Frame();
    EXPECT_EQ(queued(), 0u);
}

} // namespace
} // namespace Orvane::Tests
