/*
 * Follows one health figure out of the default effect pool and back. A table and a prefab are
 * installed first, the pool manager is initialized from them, and the test waits until template 9
 * holds one cached copy. The copy is then borrowed, given its data and left to age, while the
 * template's count tells whether it is lent (0) or at home (1).
 */
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/ui/widgets/UIHealthWidgets.h"
#include "tests/kernel/media/MediaTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using PoolTest = MediaTest;

TEST_F(PoolTest, AHealthFigureGoesBackToTheDefaultPoolAtTheEndOfItsLife)
{
    Install(
        TestTables()
            .Table<EffectPoolSOConfig>("[]")
            .Add("Effects.asset", R"({"$type": "EffectPoolManagerSO", "pools": [
                    {"poolName": "OrvaneEffectPool", "elements": [{"id": 9, "cacheBase": 1, "cacheMode": "ByClear", "prefab": "Ui/Figure.prefab"}]}]})")
            .Add(
                "Figure.prefab",
                R"({"name": "Figure", "components": [{"$type": "UiRect"}, {"$type": "UIHealthFigure"}], "children": [
                    {"name": "Damage", "components": [{"$type": "TextLabel"}]}, {"name": "CritDamage", "components": [{"$type": "TextLabel"}]},
                    {"name": "Heal", "components": [{"$type": "TextLabel"}]}, {"name": "CritHeal", "components": [{"$type": "TextLabel"}]}]})"));
    const Ref<EffectPoolManager> manager = SceneObject::Create("Pools")->AddComponent<EffectPoolManager>();
    manager->databaseName = "Effects";
    EffectPoolManager::Initialize();
    ASSERT_TRUE(FrameUntil([] { return static_cast<bool>(EffectPoolManager::DefaultPool()); }));
    std::shared_ptr<EffectPool::Template> figures;
    // The cached copy appears some frames after the pool itself, so both waits are needed;
    // borrowing earlier would leave no count of 1 to fall from.
    ASSERT_TRUE(FrameUntil([&] {
        return EffectPoolManager::DefaultPool()->FindTemplate(9, figures) && figures && figures->Count() == 1;
    }));

    Ref<Transform> lent;
    EffectPoolManager::DefaultPool()->Borrow(9, {}, [&](Ref<Transform> copy) { lent = copy; });
    ASSERT_TRUE(lent);
    lent->Owner().GetComponent<UIHealthFigure>()->SyncData({0, 0, 0}, HealthAdjustType::Heal, 12);
    EXPECT_EQ(figures->Count(), 0);
    // These 39 frames end short of the 0.8 s lifetime, and the next three carry the age past it.
    Frame(39);
    EXPECT_EQ(figures->Count(), 0) << "alive for 0.8 s";
    Frame(3);
    EXPECT_EQ(figures->Count(), 1) << "back in the first frame after its age reached 0.8 s";
    // The returned copy still exists, which is why it can be asked for its state; it is merely
    // inactive.
    EXPECT_FALSE(lent->Owner().IsActiveSelf());
}

} // namespace
} // namespace Orvane::Tests
