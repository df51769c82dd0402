/*
 * Checks the flash of an entity that was hit and the mailbox for hit effects. Harm queues a damage
 * result, one frame turns it into HitTag, and the next starts the flash that Hitted reads. The
 * tests step in quarters of a second against a flash of 1.0, so each frame of this path can be
 * seen by itself.
 */
#include "engine/ecs/Transforms.h"
#include "game/combat/HitManager.h"
#include "game/combat/HitSystems.h"
#include "game/ground/AudioBufElement.h"
#include "kernel/core/runtime/PauseState.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

class HitFlashTest : public GameWorldTest
{
protected:
    HitFlashTest()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    static Entity Flashing()
    {
        // The tags are created and then switched off, since an entity that is dying starts no
        // flash.
        const Entity entity = Entities().Create(RemoveTag{}, DieTag{});
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        HitManager::Born(Entities(), entity, 1.0f);
        Entities().Add<DamageBufElement>(entity);
        return entity;
    }

    static void Harm(Entity entity)
    {
        DamageResult hit;
        hit.options = DamageOptions::Damage;
        Entities().Get<HitBufElement>(entity).push_back({hit});
    }

    static bool Hitted(Entity entity) { return Entities().Get<HitComponent>(entity).hitted; }
};

TEST_F(HitFlashTest, AFlashStartsTheFrameAfterTheHitAndLastsItsDuration)
{
    const Entity entity = Flashing();
    EXPECT_FALSE(Entities().IsEnabled<HitTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<HittedTag>(entity));
    Harm(entity);

    Frame(0.25);
    EXPECT_TRUE(Entities().IsEnabled<HitTag>(entity));
    EXPECT_FALSE(Hitted(entity));
    // Starting at 0, the flash is on at 0, 0.25, 0.5 and 0.75 and ends at 1.0.
    const bool expected[] = {true, true, true, true, false};
    for (const bool hitted : expected)
    {
        Frame(0.25);
        EXPECT_EQ(Hitted(entity), hitted);
    }
    EXPECT_FALSE(Entities().IsEnabled<HittedTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<HitTag>(entity));

    Frame(0.0);
    Harm(entity);
    Frame(0.25);
    Frame(0.25);
    ASSERT_TRUE(Hitted(entity));
    Frame(0.25);
    // This hit falls at 0.25 of the running flash. It is taken up in the next frame and restarts
    // the flash in the one after, so the last check sees 0.5. Without the restart the flash would
    // have ended one frame before that check.
    Harm(entity);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    EXPECT_TRUE(Hitted(entity)) << "a further hit restarts the flash from 0";
}

TEST_F(HitFlashTest, ADyingEntityEndsItsFlashButStartsNone)
{
    const Entity flashing = Flashing();
    const Entity pending = Flashing();
    Harm(flashing);
    Frame(0.25);
    Frame(0.25);
    Harm(pending);
    // Brings pending just as far as HitTag, with its flash due in the next frame, while flashing
    // is already in the middle of its own.
    Frame(0.25);
    Entities().SetEnabled<DieTag>(flashing, true);
    Entities().SetEnabled<DieTag>(pending, true);
    // Five frames are 1.25, longer than a whole flash. The pending hit keeps its HitTag and is not
    // used up.
    for (int frame = 0; frame < 5; ++frame)
        Frame(0.25);
    EXPECT_FALSE(Hitted(flashing));
    EXPECT_FALSE(Entities().IsEnabled<HittedTag>(flashing));
    EXPECT_TRUE(Entities().IsEnabled<HitTag>(pending));
    EXPECT_FALSE(Hitted(pending));
}

TEST_F(HitFlashTest, HitEffectsWaitOutThePauseAndAreDroppedWithoutAPool)
{
    const Entity mailbox = Entities().SingletonEntity<HitEffectBufElement>();
    ASSERT_TRUE(Entities().Has<AudioBufElement>(mailbox)) << "on the effect mailbox";
    PauseState::SetApplicationPause(true);
    Entities().Get<HitEffectBufElement>(mailbox).push_back({3, Vector3(1.0f)});
    // Has the effect id 0, and must leave the mailbox like the other once the pause is over.
    Entities().Get<HitEffectBufElement>(mailbox).push_back({0, Vector3(2.0f)});
    Frame(0.25);
    EXPECT_EQ(Entities().Get<HitEffectBufElement>(mailbox).size(), 2u);
    PauseState::SetApplicationPause(false);
    EXPECT_NO_THROW(Frame(0.25));
    EXPECT_TRUE(Entities().Get<HitEffectBufElement>(mailbox).empty());
}

} // namespace
} // namespace Orvane::Tests
