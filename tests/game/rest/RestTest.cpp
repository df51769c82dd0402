/*
 * Drives the rest system frame by frame on a single unit and reads its health back, first standing
 * still, then moving. The unit starts at 50 of 100 points and heals after each half second of
 * rest. Time passes in frames of 0.1 seconds, so five frames make up one interval.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "game/combat/HealthManager.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/rest/RestManager.h"
#include "game/rest/RestSystem.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <gtest/gtest.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class RestTest : public GameWorldTest
{
protected:
    /// A unit at half of its 100 points that heals `amount` every half second of rest.
    static Entity Resting(std::int32_t amount)
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        EntityWorldManager::GetWorld().GetOrCreateSystem<RestSystem>();
        const Entity unit = Entities().Create(LocalTransform{}, LocalToWorld{});
        BaseManager::Born(Entities(), unit);
        HealthManager::Born(Entities(), unit, {.limit = 100});
        RestManager::Born(Entities(), unit, {.amount = amount, .interval = 0.5f});
        Entities().Get<HealthComponent>(unit).current = 50;
        return unit;
    }

    static std::int32_t Health(Entity unit) { return Entities().Get<HealthComponent>(unit).current; }

    static void Frames(int count, Entity unit = {}, bool moving = false)
    {
        for (int i = 0; i < count; ++i)
        {
            // The shift comes before the frame, so the system finds a new position at every step.
            if (moving)
                Entities().Get<LocalTransform>(unit).position.x += 0.1f;
            Frame(0.1);
        }
    }
};

TEST_F(RestTest, AStillUnitHealsEachIntervalUpToItsLimit)
{
    const Entity unit = Resting(20);
    Frames(1);
    EXPECT_EQ(Health(unit), 50);
    Frames(5);
    EXPECT_EQ(Health(unit), 70);
    // Ten frames hold two more intervals, and 70 + 20 + 20 would be 110, so this reaches the limit
    // of 100.
    Frames(10);
    EXPECT_EQ(Health(unit), 100);
}

TEST_F(RestTest, AMovingUnitDoesNotHealAndStartsItsIntervalAgain)
{
    const Entity unit = Resting(20);
    Frames(20, unit, true);
    EXPECT_EQ(Health(unit), 50);
    // Two seconds of movement left no credit: 0.4 seconds of rest heal nothing, and the fifth
    // still frame completes the interval.
    Frames(4);
    EXPECT_EQ(Health(unit), 50);
    Frames(1);
    EXPECT_EQ(Health(unit), 70);
}

} // namespace
} // namespace Orvane::Tests
