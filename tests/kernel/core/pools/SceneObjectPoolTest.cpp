#include "kernel/core/pools/SceneObjectPool.h"

#include "kernel/assets/AddressManager.h"
#include "tests/support/SceneTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

constexpr const char* mc_Gem = "Pool/Gem.prefab";

class SceneObjectPoolTest : public SceneTest
{
protected:
    SceneObjectPoolTest() { TestContent().Add(mc_Gem, R"({"name": "Gem"})").Install(m_Content.Path()); }

    /// The references to the template that anybody else holds.
    static int TemplateReferences()
    {
        AssetHandle<SceneObject> handle;
        AddressManager::LoadAssetSync<SceneObject>(mc_Gem, handle);
        const int others = handle.ReferenceCount() - 1;
        AddressManager::Release(handle);
        return others;
    }

    TemporaryFolder m_Content;
    Ref<Transform> m_Shelf = SceneObject::Create("Shelf")->GetTransform();
};

TEST_F(SceneObjectPoolTest, CopiesAskedForDuringTheLoadAreMadeWhenItCompletes)
{
    SceneObjectPool pool(mc_Gem, m_Shelf);
    pool.Cache(3);
    pool.Cache(-2);
    EXPECT_EQ(pool.Count(), 0);
    ASSERT_TRUE(StepUntil([&] { return pool.Count() > 0; }));
    EXPECT_EQ(pool.Count(), 4);

    const std::vector<Ref<SceneObject>> copies = pool.Borrow(5);
    for (const Ref<SceneObject>& copy : copies)
    {
        EXPECT_FALSE(copy->IsActiveSelf());
        EXPECT_EQ(copy->GetTransform().Parent(), m_Shelf);
    }
    copies[1]->SetActive(true);
    pool.Revert(copies);
    DestroyNow(copies[0]);
    EXPECT_EQ(pool.Borrow(), copies[1]);
    EXPECT_TRUE(copies[1]->IsActiveSelf());

    pool.Clear();
    StepFrames();
    EXPECT_FALSE(copies[2]);
    EXPECT_TRUE(pool.Borrow());
    EXPECT_THROW(pool.Borrow(-1), std::invalid_argument);
}

TEST_F(SceneObjectPoolTest, NoReferenceToTheTemplateIsLeftBehind)
{
    {
        const SceneObjectPool goneBeforeItsLoadEnds(mc_Gem, m_Shelf);
    }
    SceneObjectPool pool(mc_Gem, m_Shelf);
    EXPECT_TRUE(pool.Borrow());
    ASSERT_TRUE(StepUntil([&] { return pool.Count() > 0; }));
    EXPECT_EQ(TemplateReferences(), 1);
    pool.Clear();
    EXPECT_EQ(TemplateReferences(), 0);
}

TEST_F(SceneObjectPoolTest, PoolWithoutATemplateLendsNothing)
{
    EXPECT_FALSE(SceneObjectPool("", m_Shelf).Borrow());
    EXPECT_EQ(m_Console.Count("SceneObjectPool object name is null!"), 1);

    SceneObjectPool pool("Missing", m_Shelf);
    ASSERT_TRUE(
        StepUntil([&] { return m_Console.Count("Async loading pool object( Missing ) failure!") == 1; }));
    EXPECT_FALSE(pool.Borrow());
    EXPECT_EQ(m_Console.Count("Sync loading pool object( Missing ) failure!"), 1);
}

} // namespace
} // namespace Orvane::Tests
