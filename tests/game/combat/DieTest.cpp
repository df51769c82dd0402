/*
 * Checks how an entity dies: what DieManager::Born adds to it, how a death request runs over the
 * following frames to a revival or a removal, and how callbacks for the dead are called. The
 * fixture sets up a battle world, Mortal makes an entity that can die, and the tests hand it to
 * EntityDieManager::Die, step time with Frame and then read tags, animations and callback counts.
 * The last test needs no world and checks plain records.
 */
#include "game/combat/DieManager.h"
#include "game/combat/DieSystems.h"
#include "game/ground/AnimComponents.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <unordered_set>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

class DieTest : public GameWorldTest
{
protected:
    DieTest()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    // Runs after the test body and before the base fixture is taken down, because a derived
    // destructor runs first.
    ~DieTest() override { EntityDieManager::Exit(); }

    static Entity Mortal(std::uint32_t uniqueID, const DieManager::Parameter& parameter)
    {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID}, RemoveTag{}, LocalToWorld{});
        // RemoveTag has to be present but off: Removed takes an enabled tag as removal, so a test
        // would otherwise see its entity as gone from the start.
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().Add<AnimBufElement>(entity);
        DieManager::Born(Entities(), entity, parameter);
        return entity;
    }

    // Copies the queued animations and then empties the buffer, so a second call returns just what
    // was queued since the first.
    static std::vector<AnimBufElement> TakeAnimations(Entity entity)
    {
        Buffer<AnimBufElement>& buffer = Entities().Get<AnimBufElement>(entity);
        std::vector<AnimBufElement> taken(buffer.begin(), buffer.end());
        buffer.clear();
        return taken;
    }

    // Counts both stages of removal, marked and already destroyed. Existence is tested first so
    // that the tag is not asked of an entity that is gone.
    static bool Removed(Entity entity)
    {
        return !Entities().Exists(entity) || Entities().IsEnabled<RemoveTag>(entity);
    }
};

TEST_F(DieTest, BornAddsWhatTheSettingsAskFor)
{
    const Entity plain = Mortal(1, {.dieEffectID = 0, .deathAnimID = 3, .reviveAnimID = 0});
    // The revive animation equals the death animation here, and DeadInformComponent then carries
    // remove = true. With 4 against 3, as in the next entity, remove is false.
    const Entity effect = Mortal(2, {.dieEffectID = 7, .deathAnimID = 3, .reviveAnimID = 3});
    const Entity revives = Mortal(3, {.deathAnimID = 3, .reviveAnimID = 4});
    EXPECT_FALSE(Entities().Has<DieEffectTag>(plain));
    EXPECT_FALSE(Entities().Has<DeadInformComponent>(plain));
    EXPECT_TRUE(Entities().Has<DieEffectTag>(effect));
    EXPECT_FALSE(Entities().IsEnabled<DieEffectTag>(effect));
    EXPECT_TRUE(Entities().Get<Die2DComponent>(effect).addEffect);
    EXPECT_TRUE(Entities().Get<DeadInformComponent>(effect).remove);
    EXPECT_FALSE(Entities().Get<DeadInformComponent>(revives).remove);
    EXPECT_FALSE(Entities().IsEnabled<DieTag>(revives));
    EXPECT_FALSE(Entities().IsEnabled<DeadTag>(revives));
}

TEST_F(DieTest, AnEntityThatRevivesTellsItsCallerAndComesBack)
{
    const Entity entity =
        Mortal(5, {.dieEffectID = 9, .deathAnimID = 3, .reviveAnimID = 4, .removeTime = 1.0f});
    Entities().Add(entity, EffectDieComponent{.dieID = 5000, .dieOffset = Vector3(0.0f, 1.0f, 0.0f)});
    int called = 0;
    // The callback adds 1 for the unique id 5 and 100 for another one, so a final count of 1
    // proves both a single call and the right identity.
    EntityDieManager::Die(std::make_shared<EntityDieManager::DeadElement>(
        IdentifyManager::Identify{5, 2, entity},
        EntityDieManager::DeadFunc(
            [&called](IdentifyManager::Identify identify) { called += identify.uniqueID == 5 ? 1 : 100; })));

    Frame(0.5);
    EXPECT_TRUE(Entities().IsEnabled<DieTag>(entity));
    ASSERT_TRUE(Entities().IsEnabled<DeadTag>(entity));
    // Taking the death animation out here leaves the buffer empty for the revival, which is then
    // the single element found further down.
    const std::vector<AnimBufElement> death = TakeAnimations(entity);
    ASSERT_EQ(death.size(), 1u);
    EXPECT_EQ(death[0].animID, 3);
    EXPECT_FALSE(death[0].ignoreDie);
    Frame(0.5);
    EXPECT_FALSE(Entities().IsEnabled<DieEffectTag>(entity)) << "the effect went off, with or without a pool";

    // Starts at 1 for the frame just above. With a removeTime of 1.0 and steps of 0.5, the times
    // 0, 0.5 and 1 make three frames. The bound of 10 ends the loop if the callback never comes.
    int frames = 1;
    while (called == 0 && frames < 10)
    {
        Frame(0.5);
        ++frames;
    }
    EXPECT_EQ(called, 1);
    EXPECT_EQ(frames, 3) << "the third counting frame";
    const std::vector<AnimBufElement> revival = TakeAnimations(entity);
    ASSERT_EQ(revival.size(), 1u);
    EXPECT_EQ(revival[0].animID, 4);
    EXPECT_TRUE(revival[0].ignoreDie);
    Frame(0.5);
    EXPECT_FALSE(Entities().IsEnabled<DieTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<DeadTag>(entity));
    EXPECT_FALSE(Removed(entity));
    // One more frame after the revival shows that the callback is not called again.
    Frame(0.5);
    EXPECT_EQ(called, 1);
}

TEST_F(DieTest, WithoutARevivalTheEntityIsRemovedAndTheCallbackNeverRuns)
{
    // A reviveAnimID of 0 leaves the entity without a DeadInformComponent, so there is nothing to
    // tell the caller and the death ends in removal.
    const Entity entity = Mortal(6, {.deathAnimID = 3, .reviveAnimID = 0, .removeTime = 2.0f});
    int called = 0;
    EntityDieManager::Die(std::make_shared<EntityDieManager::DeadElement>(
        IdentifyManager::Identify{6, 2, entity},
        EntityDieManager::DeadFunc([&called](IdentifyManager::Identify) { ++called; })));
    Frame(0.5);
    int frames = 0;
    while (!Removed(entity) && frames < 10)
    {
        Frame(0.5);
        ++frames;
    }
    EXPECT_EQ(frames, 5) << "times 0, 0.5, 1, 1.5 count, 2 removes";
    EXPECT_EQ(called, 0);
}

TEST_F(DieTest, CallbacksMayRegisterAgainWhileTheyRun)
{
    int first = 0;
    int second = 0;
    const Entity entity = Mortal(8, {.deathAnimID = 1, .reviveAnimID = 2});
    const IdentifyManager::Identify identify{8, 0, entity};
    EntityDieManager::RegisterDead(std::make_shared<EntityDieManager::DeadElement>(
        identify, EntityDieManager::DeadFunc([&](IdentifyManager::Identify) {
            ++first;
            // Registers under the same id while that id's callback is running. The inner lambda's
            // references reach the test's own locals, not the outer lambda, so they stay valid
            // once the outer callback has been dropped.
            EntityDieManager::RegisterDead(std::make_shared<EntityDieManager::DeadElement>(
                identify, EntityDieManager::DeadFunc([&](IdentifyManager::Identify) { ++second; })));
        })));
    EntityDieManager::InformDead(8);
    EntityDieManager::InformDead(8);
    // One call more than there are callbacks: the counts of 1 and 1 show that a callback is used
    // up when it runs.
    EntityDieManager::InformDead(8);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(DieTest, BadRequestsDoNothing)
{
    const Entity entity = Mortal(9, {.deathAnimID = 1});
    EntityDieManager::Die(entity, DieEventExtraArg{});
    // The casts choose the overload, since a bare nullptr would fit both pointer forms equally
    // well.
    EntityDieManager::Die(static_cast<const std::vector<Entity>*>(nullptr));
    EntityDieManager::Die(static_cast<const std::vector<std::uint32_t>*>(nullptr));
    // Neither id belongs to an entity of this test; the only one has the id 9.
    const std::vector<std::uint32_t> ids{0, 12345};
    EntityDieManager::Die(&ids);
    EntityDieManager::Die(std::shared_ptr<EntityDieManager::DeadElement>{});
    EntityDieManager::Die(std::make_shared<EntityDieManager::DeadElement>(IdentifyManager::Identify{}));
    Frame(0.5);
    EXPECT_FALSE(Entities().IsEnabled<DieTag>(entity)) << "no DieComponent: the argument form does nothing";

    // With a DieComponent in place the same form of call takes effect, and its argument ends up in
    // triggerArg.
    Entities().Add(entity, DieComponent{});
    EntityDieManager::Die(entity, DieEventExtraArg{.tag = 4, .uniqueID = 2, .multiple = 1, .mode = 0});
    Frame(0.5);
    EXPECT_TRUE(Entities().IsEnabled<DieTag>(entity));
    EXPECT_EQ(Entities().Get<DieComponent>(entity).triggerArg.tag, 4);
}

TEST(DieRecordsTest, ExtraArgumentsAndRealTimes)
{
    const DieEventExtraArg left{.tag = 1, .uniqueID = 2, .multiple = 3, .mode = 4};
    // Differs from left in multiple alone, which neither equality nor the hash takes in: the 7
    // comes from 1, 2 and 4.
    const DieEventExtraArg right{.tag = 1, .uniqueID = 2, .multiple = 9, .mode = 4};
    EXPECT_EQ(left, right);
    EXPECT_EQ(left.HashCode(), right.HashCode());
    EXPECT_EQ(left.HashCode(), 7);
    EXPECT_NE(left, (DieEventExtraArg{.tag = 1, .uniqueID = 2, .mode = 5}));
    EXPECT_EQ(DieEventExtraArg::Null().tag, -1);
    EXPECT_EQ(DieEventExtraArg::Null().mode, -1);

    // The trigger may not come later than 0.1 before the removal: 5.0 is cut to 3.0 - 0.1 = 2.9,
    // and from time 10 that gives 13.0 and 12.9.
    DieComponent later{.removeTime = 3.0f, .triggerTime = 5.0f};
    later.Dead(10.0f);
    EXPECT_FLOAT_EQ(later.triggerTime, 2.9f);
    EXPECT_FLOAT_EQ(later.removeRealTime, 13.0f);
    EXPECT_FLOAT_EQ(later.triggerRealTime, 12.9f);
    // Without a delay the same cut gives -0.1, but the real trigger time stays at 10.0 instead of
    // falling to 9.9, before the death itself.
    DieComponent now{};
    now.Dead(10.0f);
    EXPECT_FLOAT_EQ(now.triggerTime, -0.1f);
    EXPECT_FLOAT_EQ(now.removeRealTime, 10.0f);
    EXPECT_FLOAT_EQ(now.triggerRealTime, 10.0f);
}

} // namespace
} // namespace Orvane::Tests
