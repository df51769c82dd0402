/*
 * Puts effect requests into buffers, runs frames and counts the effects that come out of the pool.
 * It covers the simple requests, the general ones with tags and movement, and the typed ones that
 * carry a component value. Requests stay in their buffer while a frame has no time, and otherwise
 * leave it even when they are dropped. Borrowed() looks at the whole world, so the tests that loop
 * over cases destroy their effects before the next case.
 */
#include "game/effects/EffectBorrowSystems.h"
#include "game/data/AttributeSOConfig.h"
#include "game/ground/EffectTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

// Used by these tests alone, so an effect can only have it from the tags of its request.
struct MarkTag
{
};

struct PowerComponent
{
    int power = 0;
};

class EffectBorrowSystemsTest : public GameWorldTest
{
protected:
    EffectBorrowSystemsTest()
    {
        // The effect table holds the single id 3, which every request below asks for.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<EffectSOConfig>(R"([{"id": 3, "drawID": 1, "layerFix": 1}])")
            .Install(m_Content.Path());
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        // Without the table no effect could be made, and the cases that expect none would pass for
        // the wrong reason.
        EXPECT_NE(DataSOManager::Get<EffectSOConfig>(), nullptr);
    }

    // Templates are cleared through a static call and so are not owned by the fixture. This body
    // runs before the destructor of GameWorldTest.
    ~EffectBorrowSystemsTest() override { EntityEffectPool::ClearTemplates(); }

    /// The borrowed effects; templates have no unique id.
    static std::vector<Entity> Borrowed()
    {
        return EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<EffectTag>(),
                                                                ComponentType::Of<UniqueIDComponent>()}})
            .ToEntities();
    }

    static void DestroyBorrowed()
    {
        // Borrowed() returns its own list, so destroying the entities does not disturb the loop.
        for (const Entity entity : Borrowed())
            Entities().Destroy(entity);
    }

    ConsoleCapture m_Console;
};

TEST_F(EffectBorrowSystemsTest, SimpleRequestsBecomeSingleOrBatchBorrowsOrAreDropped)
{
    // A count of 0 or below and a scale of 0 are dropped without a message. A duration of 0 does
    // get as far as the pool, which refuses it with the message counted below.
    const struct
    {
        float scale;
        float duration;
        std::int16_t count;
        bool refusedByPool;
        std::size_t made;
    } cases[] = {{1.0f, 1.0f, 1, false, 1},  {1.0f, 1.0f, 3, false, 3}, {1.0f, 1.0f, 0, false, 0},
                 {1.0f, 1.0f, -1, false, 0}, {0.0f, 1.0f, 2, false, 0}, {1.0f, 0.0f, 1, true, 0}};
    for (const auto& [scale, duration, count, refusedByPool, made] : cases)
    {
        // Keeps the message count to this case alone.
        m_Console.Clear();
        Entities().Singleton<EffectSimpleBufElement>()->push_back(
            {{.effectID = 3, .effectCount = count, .duration = duration, .scale = scale}});
        Frame();
        EXPECT_EQ(Borrowed().size(), made) << "count " << count << " scale " << scale;
        // Also holds for dropped requests, so a bad one is not tried again in each frame.
        EXPECT_TRUE(Entities().Singleton<EffectSimpleBufElement>()->empty());
        EXPECT_EQ(m_Console.Count("EntityEffectPool borrow simple parameter is invalid"),
                  refusedByPool ? 1 : 0);
        DestroyBorrowed();
    }
}

TEST_F(EffectBorrowSystemsTest, RequestsWaitWhileTheStepHasNoTime)
{
    // Each round leaves one simple and one general request behind, four in all.
    for (int request = 0; request < 2; ++request)
    {
        Entities().Singleton<EffectSimpleBufElement>()->push_back(
            {{.effectID = 3, .effectCount = 1, .duration = 1.0f, .scale = 1.0f}});
        EffectBufElement<> general;
        general.data = {.effectID = 3, .effectCount = 1, .duration = 1.0f, .scale = 1.0f};
        Entities().Singleton<EffectBufElement<>>()->push_back(general);
        Frame(0.0);
    }
    // Makes sure that the general system is in the world for the next frame without time, so that
    // its waiting is tested and not just its absence.
    EntityWorldManager::GetWorld().GetOrCreateSystem<EffectBorrowSystem<>>();
    Frame(0.0);
    EXPECT_TRUE(Borrowed().empty());
    EXPECT_EQ(Entities().Singleton<EffectSimpleBufElement>()->size(), 2u);
    Frame();
    // Two simple and two general requests of one effect each: none was lost while waiting.
    EXPECT_EQ(Borrowed().size(), 4u);
    EXPECT_TRUE(Entities().Singleton<EffectBufElement<>>()->empty());
}

TEST_F(EffectBorrowSystemsTest, GeneralRequestsMoveAboveTheThresholdAndCarryTheirTags)
{
    EntityWorldManager::GetWorld().GetOrCreateSystem<EffectBorrowSystem<>>();
    // The speed must be strictly above 0.001 for an effect to move: 0.001 does not and 0.0011
    // does. The sign counts too, since -1 gives no movement. Tags are varied apart from speed, to
    // show that neither depends on the other.
    const struct
    {
        float moveSpeed;
        std::int32_t count;
        bool tagged;
        bool moving;
    } cases[] = {{0.001f, 1, false, false},
                 {0.0f, 2, true, false},
                 {-1.0f, 1, false, false},
                 {0.0011f, 1, true, true},
                 {2.0f, 3, false, true}};
    for (const auto& [moveSpeed, count, tagged, moving] : cases)
    {
        EffectBufElement<> request;
        request.data = {.effectID = 3,
                        .effectCount = count,
                        .duration = 1.0f,
                        .scale = 1.0f,
                        .moveSpeed = moveSpeed,
                        .moveDir = {0.0f, 1.0f, 0.0f}};
        if (tagged)
            request.data.addTags = {ComponentType::Of<MarkTag>()};
        Entities().Singleton<EffectBufElement<>>()->push_back(request);
        Frame();
        const std::vector<Entity> made = Borrowed();
        ASSERT_EQ(made.size(), static_cast<std::size_t>(count)) << "speed " << moveSpeed;
        for (const Entity entity : made)
        {
            EXPECT_EQ(Entities().Has<MarkTag>(entity), tagged) << "speed " << moveSpeed;
            // Find gives null when the component is absent, so effects that stand still are told
            // by the lack of SpeedComponent and not by a speed of 0.
            const SpeedComponent* const speed = Entities().Find<SpeedComponent>(entity);
            ASSERT_EQ(speed != nullptr, moving) << "speed " << moveSpeed;
            if (speed)
            {
                // The same value is expected at 0.0011 and at 2, so it does not follow the speed.
                EXPECT_EQ(speed->currentTurn, 1.0f);
            }
        }
        DestroyBorrowed();
    }

    // A scale of 0 makes no effect here either, and the request is still taken out of the buffer.
    EffectBufElement<> dropped;
    dropped.data = {.effectID = 3, .effectCount = 1, .duration = 1.0f, .scale = 0.0f};
    Entities().Singleton<EffectBufElement<>>()->push_back(dropped);
    Frame();
    EXPECT_TRUE(Borrowed().empty());
    EXPECT_TRUE(Entities().Singleton<EffectBufElement<>>()->empty());
}

TEST_F(EffectBorrowSystemsTest, ATypedRequestGivesItsValueToEveryEffectWithoutAnyTags)
{
    // The typed request is put on an entity made here, which has to carry the buffer before a
    // request can be pushed.
    const Entity mailbox = Entities().Create();
    Entities().Add<EffectBufElement<PowerComponent>>(mailbox);
    EntityWorldManager::GetWorld().GetOrCreateSystem<EffectBorrowSystem<PowerComponent>>();
    EffectBufElement<PowerComponent> request;
    request.data.effectID = 3;
    request.data.effectCount = 2;
    request.data.duration = 1.0f;
    request.data.scale = 1.0f;
    // One value is given for the request, and each of its two effects must receive the 7.
    request.data.data1 = {7};
    Entities().Get<EffectBufElement<PowerComponent>>(mailbox).push_back(request);
    Frame();
    const std::vector<Entity> made = Borrowed();
    ASSERT_EQ(made.size(), 2u);
    for (const Entity entity : made)
        EXPECT_EQ(Entities().Get<PowerComponent>(entity).power, 7);
    // The message reports 1 although two effects were made from the one request.
    EXPECT_EQ(m_Console.Count("EffectBorrowSystem<T1> borrow effect: 1"), 1);
}

} // namespace
} // namespace Orvane::Tests
