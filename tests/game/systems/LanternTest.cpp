/*
 * Runs the lantern system in a real game world with frames of 0.25 seconds. Lanterns are made
 * through the managers, dimmed by id, and judged by whether `RemoveTag` is enabled after a frame.
 * Errors are read back from the captured console.
 */
#include "tests/game/systems/Lantern.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/ground/GameGroups.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class LanternTest : public GameWorldTest
{
protected:
    /// The core systems, and the lantern system as the game-logic module makes it.
    LanternTest() { CoreWorld().GetOrCreateSystem<LanternSystem>(); }

    static Entity Lantern(std::uint32_t uniqueID, float brightness)
    {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID});
        BaseManager::Born(Entities(), entity);
        LanternManager::Born(Entities(), entity, {.brightness = brightness});
        return entity;
    }

    // Looks at the tag alone, so the entity must still exist when this is asked.
    static bool IsRemoved(Entity entity) { return Entities().IsEnabled<RemoveTag>(entity); }

    ConsoleCapture m_Console;
};

TEST_F(LanternTest, ItJoinsItsGroupAndItsMailboxIsOnTheStaticEntity)
{
    const World& world = EntityWorldManager::GetWorld();
    EXPECT_EQ(world.FindSystem<LanternSystem>()->Group(), world.FindSystem<CommonLogicGroup>());
    EXPECT_NE(Entities().Singleton<LanternDimBufElement>(), nullptr);
}

TEST_F(LanternTest, ADimmedLanternIsRemovedInTheFrameItGoesDark)
{
    // Each frame takes off a quarter of the rate. 0.9 at rate 1 goes 0.65, 0.4, 0.15, -0.1 and is
    // dark in frame 4; 1.0 at rate 0.9 still has 0.1 left after four frames and needs a fifth.
    const struct
    {
        float brightness;
        float rate;
        int frames;
    } cases[] = {{1.0f, 4.0f, 1}, {1.0f, 1.0f, 4}, {0.9f, 1.0f, 4}, {1.0f, 0.9f, 5}};
    std::uint32_t uniqueID = 0;
    for (const auto& [brightness, rate, frames] : cases)
    {
        const Entity dimmed = Lantern(++uniqueID, brightness);
        // A twin with its own id and no request, which shows that a request reaches only the
        // lantern it names.
        const Entity lit = Lantern(1000 + uniqueID, brightness);
        LanternManager::Dim(uniqueID, rate);
        // Stops one frame short, so the check below pins the exact frame; with `frames` at 1 it
        // runs no frame at all.
        for (int frame = 1; frame < frames; ++frame)
            Frame(0.25);
        EXPECT_FALSE(IsRemoved(dimmed)) << "rate " << rate;
        Frame(0.25);
        EXPECT_TRUE(IsRemoved(dimmed)) << "rate " << rate;
        EXPECT_FALSE(IsRemoved(lit)) << "rate " << rate;
    }
}

TEST_F(LanternTest, BadRequestsAreDroppedAndLogged)
{
    const Entity lantern = Lantern(1, 1.0f);
    LanternManager::Dim(1, 0.0f);
    LanternManager::Dim(1, -1.0f);
    // A valid rate for an id that no lantern has: it is queued and then dropped without a log
    // line, hence only two errors below.
    LanternManager::Dim(2, 8.0f);
    Frame(0.25);
    EXPECT_FALSE(IsRemoved(lantern));
    EXPECT_EQ(Entities().Get<LanternComponent>(lantern).brightness, 1.0f);
    EXPECT_THAT(m_Console.Errors(), testing::ElementsAre(testing::HasSubstr("cannot dim at 0"),
                                                         testing::HasSubstr("cannot dim at -1")));
}

} // namespace
} // namespace Orvane::Tests
