#include "kernel/core/pools/Pool.h"

#include "kernel/core/pools/ListPool.h"
#include "kernel/core/pools/MiniPool.h"
#include "kernel/core/pools/StackPool.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{
namespace
{

using PoolTest = KernelTest;
using testing::ElementsAre;

struct Spark : PoolElement, IRequireInitialize, IRequireCleanup
{
    void Initialize() override { history += "I"; }
    void Cleanup() override { history += "C"; }

    std::string history;
};

/// The pools live as long as the process; a test that counts what a pool holds has an element of its own.
struct Ember : Spark
{
};

struct BrightEmber : Ember
{
};

TEST_F(PoolTest, ListsComeBackEmptyWithTheirCapacityNewestFirst)
{
    const auto first = ListPool<int>::Borrow();
    const auto second = ListPool<int>::Borrow();
    first->resize(100);
    ListPool<int>::Revert(first);
    ListPool<int>::Revert(second);
    EXPECT_EQ(ListPool<int>::Borrow(), second);
    {
        const ScratchList<int> scratch;
        EXPECT_EQ(&*scratch, first.get());
        EXPECT_TRUE(scratch->empty());
        EXPECT_GE(scratch->capacity(), 100u);
    }
    EXPECT_EQ(ListPool<int>::Borrow(), first);

    ListPool<int>::Revert(first);
    ListPool<int>::Clear();
    EXPECT_NE(ListPool<int>::Borrow(), first);
}

TEST_F(PoolTest, ObjectPoolRefusesARepeatedRevertAndClearsNewestFirst)
{
    int made = 0;
    std::vector<int> reverted;
    std::vector<int> cleared;
    ObjectPool<int> pool([&](int& value) { value = ++made; }, [&](int& value) { reverted.push_back(value); },
                         [&](int& value) { cleared.push_back(value); });
    const auto first = pool.Borrow();
    const auto second = pool.Borrow();
    pool.Borrow();
    for (const auto& object : {first, first, {}, second})
        pool.Revert(object);
    EXPECT_THAT(reverted, ElementsAre(1, 2));
    EXPECT_EQ(m_Console.Count("Trying to revert object that is already reverted to pool!"), 1);
    EXPECT_EQ(pool.CountPool(), 2);

    pool.Clear();
    EXPECT_THAT(cleared, ElementsAre(2, 1));
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(PoolTest, StackPoolGivesTheNewestAndMiniPoolTheOldest)
{
    StackPool<int> stack([] { return -1; });
    MiniPool<int> mini([] { return -1; });
    for (const int value : {1, 2})
    {
        stack.Revert(value);
        mini.Return(value);
    }
    EXPECT_THAT((std::array{stack.Borrow(), stack.Borrow(), stack.Borrow()}), ElementsAre(2, 1, -1));
    EXPECT_THAT((std::array{mini.Get(), mini.Get(), mini.Get()}), ElementsAre(1, 2, -1));
}

TEST_F(PoolTest, LinkedElementsRunTheirHooksAndAreReleasedOnce)
{
    const auto first = Pool<>::Borrow<Spark>();
    const auto second = Pool<>::Borrow<Spark>();
    const Pool<>::ElementReleased note = [&](IPoolElement&) { first->history += *first ? "?" : "R"; };
    const Pool<>::ElementReleased withdrawn = [&](IPoolElement&) { first->history += "W"; };
    for (const auto& func : {note, withdrawn, note})
        Pool<>::AddReleaseFunc(*first, func);
    Pool<>::RemoveReleaseFunc(*first, withdrawn);

    first->Release();
    EXPECT_FALSE(Pool<>::Revert(first));
    second->Release();
    EXPECT_EQ(Pool<>::GetPool<Spark>()->GetPoolSize(), 2);
    EXPECT_EQ(Pool<>::Borrow<Spark>(), second);
    EXPECT_EQ(Pool<>::Borrow<Spark>(), first);
    first->Release();
    EXPECT_EQ(first->history, "IRCIC");
    EXPECT_EQ(Pool<>::GetPool<Spark>()->GetNewCount(), 2);
}

TEST_F(PoolTest, ReleaseFindsThePoolByTheElementsClassAndRevertByTheNamedOne)
{
    Pool<>::Preload<Ember>(0);
    const Pool<Ember>& pool = *Pool<>::GetPool<Ember>();
    EXPECT_EQ(pool.GetPoolSize(), 1);
    Pool<>::Preload<Ember>(5);
    EXPECT_EQ(pool.GetNewCount(), 0);

    const auto bright = std::make_shared<BrightEmber>();
    bright->Release();
    EXPECT_FALSE(bright->IsReleased());
    EXPECT_TRUE(Pool<>::Revert<Ember>(bright));
    EXPECT_EQ(pool.GetPoolSize(), 6);
    EXPECT_EQ(Pool<>::GetPool<BrightEmber>(typeid(Ember)), nullptr);
    EXPECT_FALSE(Pool<BrightEmber>().Revert(std::make_shared<Ember>()));
}

} // namespace
} // namespace Orvane::Tests
