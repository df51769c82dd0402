/*
 * Drives the effect pool through its life: install, borrow, timed or early return, clear, preload,
 * refusal and shutdown. A test installs a pool through the fixture, then steps frames, because
 * assets load and timers run over several of them. Results are read from the effect's template,
 * where Count gives the free copies and OccupiedCount the lent ones. The copy reaches the borrower
 * through a callback, inside the Borrow call when the asset is already held, or in a later frame
 * when it still has to load.
 */
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/media/effects/EffectReverts.h"
#include "kernel/media/effects/EffectServerSync.h"
#include "kernel/net/SynchronizationTimeManager.h"
#include "tests/kernel/media/MediaTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using EffectTemplate = EffectPool::Template;

// There is no SetUp here: a test calls InstallPool itself, with its own elements, rows and delay,
// before it touches DefaultPool.
class EffectPoolTest : public MediaTest
{
protected:
    /// A pool "OrvaneEffectPool" with the elements, and the effects Spark (with a timed revert) and Plain.
    void InstallPool(std::string_view elements, std::string_view rows = "[]", bool delay = false)
    {
        // The asset text goes through fmt, so doubled braces come out as single ones and only the
        // two plain pairs are filled. The flag prints as true or false, which is valid JSON, and
        // elements is pasted in as raw JSON.
        Install(TestTables()
                    .Table<EffectPoolSOConfig>(rows)
                    .Add("Effects.asset", fmt::format(R"({{"$type": "EffectPoolManagerSO", "pools": [
                        {{"poolName": "OrvaneEffectPool", "delay": {}, "elements": {}}}]}})",
                                                      delay, elements))
                    .Add("Spark.prefab", R"({"components": [{"$type": "EffectRevert"}]})")
                    .Add("Plain.prefab", R"({"children": [{"name": "Glow"}]})")
                    .Add("Ring.prefab", "{}")
                    .Add("Timed.prefab", R"({"components": [{"$type": "Animator"},
                        {"$type": "AnimDataStorer", "animDatas": [{"animID": 1, "name": "In"}, {"animID": 2, "name": "Out"}]},
                        {"$type": "EffectAnimRevert", "borrowAnim": 1, "revertAnim": 2, "revertAnimTime": 2}]})")
                    .Add("Past.prefab", R"({"components": [{"$type": "EffectServerSyncRevert"}]})"));
        m_Manager->databaseName = "Effects";
        EffectPoolManager::Initialize();
        // The pool turns up some frames after Initialize, so the wait has to end before a test can
        // use DefaultPool.
        ASSERT_TRUE(FrameUntil([] { return static_cast<bool>(EffectPoolManager::DefaultPool()); }));
    }

    // An id without a template leaves the result null, which the cache mode test uses to show that
    // an element was refused.
    static std::shared_ptr<EffectTemplate> Find(int id)
    {
        std::shared_ptr<EffectTemplate> found;
        EffectPoolManager::DefaultPool()->FindTemplate(id, found);
        return found;
    }

    // Waits until the asset is held and exactly count copies are free. The template is looked up
    // once, before the wait, so it must already be in the pool; a null result cannot turn true
    // later and fails the expectation.
    static std::shared_ptr<EffectTemplate> Loaded(int id, int count)
    {
        std::shared_ptr<EffectTemplate> found = Find(id);
        EXPECT_TRUE(FrameUntil([&] { return found && found->Effect() && found->Count() == count; }));
        return found;
    }

    // Made together with the fixture, so that InstallPool can set its databaseName before
    // Initialize runs.
    Ref<EffectPoolManager> m_Manager = SceneObject::Create("Pools")->AddComponent<EffectPoolManager>();
};

TEST_F(EffectPoolTest, TimedRevertReturnsTheCopyAndAClearKeepsTheAsset)
{
    // Two copies are made ahead. The folder in the prefab path does not matter: the asset is found
    // as Spark, and its copies carry that name.
    InstallPool(R"([{"id": 7, "cacheBase": 2, "cacheMode": "ByClear", "prefab": "Fx/Spark.prefab"}])");
    const std::shared_ptr<EffectTemplate> spark = Loaded(7, 2);
    Frame();

    int reverted = 0;
    Ref<Transform> lent;
    // Starts as true, so the later check for false also proves that the callback ran. The callback
    // comes before activation, which lets a borrower place or set up the copy while it is still
    // inactive.
    bool activeWhenHanded = true;
    EffectPoolManager::DefaultPool()->Borrow(
        7, [&] { ++reverted; },
        [&](Ref<Transform> copy) {
            lent = copy;
            activeWhenHanded = copy->Owner().IsActiveSelf();
        });
    ASSERT_TRUE(lent);
    EXPECT_FALSE(activeWhenHanded);
    EXPECT_TRUE(lent->Owner().IsActiveSelf());
    EXPECT_EQ(lent->Owner().Name(), "Spark");
    EXPECT_EQ(spark->Count(), 1);

    // 49 frames stay short of the 1000 ms and 51 go past it, so the return falls between the two
    // checks.
    Frame(49);
    EXPECT_EQ(spark->Count(), 1) << "before 1000 ms of frame time";
    Frame(2);
    EXPECT_EQ(spark->Count(), 2);
    EXPECT_EQ(reverted, 1);
    EXPECT_FALSE(lent->Owner().IsActiveSelf());
    // A returned copy is parked under the template's mount, which the clear below has to leave
    // empty.
    EXPECT_EQ(lent->Parent(), &spark->Mount()->GetTransform());

    const Ref<SceneObject> asset = spark->Effect();
    // In ByClear mode the copies go but the asset stays. A Ref tests false once its object is
    // destroyed, so lent serves as the probe for the copies.
    EffectPoolManager::Clear();
    EXPECT_EQ(spark->Count(), 0);
    EXPECT_FALSE(lent);
    EXPECT_EQ(spark->Mount()->GetTransform().ChildCount(), 0);

    Ref<Transform> fresh;
    // The free list is empty here, so the one clone goes straight to the borrower and Count stays
    // 0 until its timer returns it.
    EffectPoolManager::DefaultPool()->Borrow(7, [&](Ref<Transform> copy) { fresh = copy; });
    EXPECT_TRUE(fresh) << "cloned inside the call, from the asset that is still held";
    EXPECT_EQ(spark->Effect(), asset);
    EXPECT_EQ(spark->Count(), 0) << "the base count is not refilled";
    Frame(60);
    EXPECT_EQ(reverted, 1) << "the second borrow passed no callback, and the first one was used up";
    EXPECT_EQ(spark->Count(), 1);
}

TEST_F(EffectPoolTest, BorrowsWhileLoadingWaitInOrderAndEarlyRevertsCancelTheTimer)
{
    // With ByLoad and no cacheBase nothing is loaded up front. The test therefore waits for
    // IsInitialized and not for Loaded, which would wait for an asset that no one has asked for.
    InstallPool(R"([{"id": 3, "cacheMode": "ByLoad", "prefab": "Spark"}])");
    const std::shared_ptr<EffectTemplate> spark = Find(3);
    ASSERT_TRUE(FrameUntil([&] { return spark->IsInitialized(); }));
    std::vector<int> order;
    std::vector<Ref<Transform>> copies;
    for (int borrower = 1; borrower <= 2; ++borrower)
    {
        // The borrower number is captured by value because the callbacks run frames later, when
        // the loop variable is gone. The vectors outlive the wait and can be captured by
        // reference.
        EffectPoolManager::DefaultPool()->Borrow(3, [&, borrower](Ref<Transform> copy) {
            order.push_back(borrower);
            copies.push_back(copy);
        });
    }
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(FrameUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector{1, 2}));
    EXPECT_NE(copies[0], copies[1]);

    // Returning by hand must also stop the running timer. If it went on, the first copy would be
    // returned a second time during the 60 frames; the final 2 free and 0 occupied show one return
    // for each copy.
    EffectPoolManager::DefaultPool()->Revert(copies[0]);
    EXPECT_EQ(spark->Count(), 1);
    EXPECT_FALSE(copies[0]->Owner().GetComponent<EffectRevert>()->IsPending());
    Frame(60);
    EXPECT_EQ(spark->Count(), 2) << "only the second copy came back by its timer";
    EXPECT_EQ(spark->OccupiedCount(), 0);
}

TEST_F(EffectPoolTest, FreeCopiesThatAreActiveOrDestroyedAreSkipped)
{
    InstallPool(R"([{"id": 4, "cacheBase": 2, "cacheMode": "Forever", "prefab": "Plain"}])");
    const std::shared_ptr<EffectTemplate> plain = Loaded(4, 2);
    EffectPool& pool = *EffectPoolManager::DefaultPool();
    std::vector<Ref<Transform>> first;
    // Borrows hands over all requested copies in a single callback, here both free ones.
    pool.Borrows(4, 2, [&](std::vector<Ref<Transform>> copies) { first = std::move(copies); });
    ASSERT_EQ(first.size(), 2u);
    pool.Revert(first[0]);
    pool.Revert(first[1]);
    // Both copies are in the free list when they are changed from outside: one is switched on, the
    // other destroyed. Neither may be lent again.
    first[1]->Owner().SetActive(true);
    DestroyNow(&first[0]->Owner());

    // The destroyed entry is dropped and the active one passed over, so the borrower gets a new
    // clone. Of the two entries only the active one still counts.
    Ref<Transform> next;
    pool.Borrow(4, [&](Ref<Transform> copy) { next = copy; });
    EXPECT_TRUE(next);
    EXPECT_NE(next, first[1]);
    EXPECT_EQ(plain->Count(), 1) << "the active copy stays in the free list";
}

TEST_F(EffectPoolTest, RefusedRequestsAreLoggedAndForeignObjectsAreDestroyed)
{
    InstallPool(R"([{"id": 4, "cacheMode": "ByLoad", "prefab": "Plain"}])");
    EffectPool& pool = *EffectPoolManager::DefaultPool();
    int handed = 0;
    // Counts the calls of the callback, not the copies, so 0 means that no refused request reached
    // its borrower.
    const EffectPool::LentMany count = [&](const std::vector<Ref<Transform>>&) { ++handed; };
    // Id 0 is not in the pool either, yet the message expected is the one about the count.
    pool.Borrows(0, 0, count);
    pool.Borrows(9, 1, count);
    pool.Borrow("", [&](Ref<Transform>) { ++handed; });
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(m_Console.Count("Borrows count of effect 0 is less than 1 in pool( OrvaneEffectPool )"), 1);
    EXPECT_EQ(m_Console.Count("Effect 9 isn't in pool( OrvaneEffectPool )"), 1);
    EXPECT_EQ(m_Console.Count("Effect null name isn't in pool( OrvaneEffectPool )"), 1);

    // The stranger did not come from a template, so there is no free list to take it and Revert
    // destroys it at once.
    const Ref<SceneObject> stranger = SceneObject::Create("Stranger");
    pool.Revert(&stranger->GetTransform());
    EXPECT_FALSE(stranger);

    Ref<Transform> direct;
    // Spark is not an element of this pool, but an asset of that name exists. The borrower still
    // gets a copy, made directly from the asset and without the EffectIdentify component.
    pool.Borrow("Spark", [&](Ref<Transform> copy) { direct = copy; });
    ASSERT_TRUE(FrameUntil([&] { return static_cast<bool>(direct); }));
    EXPECT_FALSE(direct->Owner().GetComponent<EffectIdentify>());
    pool.Revert(direct);
    EXPECT_FALSE(direct) << "a copy made outside the pool is destroyed";
}

TEST_F(EffectPoolTest, TableRowsBecomeTemplatesAndTheStepwiseInstallTakesOneAFrame)
{
    // One effect comes from the asset's elements and one from a table row, which uses other keys
    // (count, mode, prefabName) for the same settings. Both end up as templates of the same pool.
    InstallPool(R"([{"id": 4, "cacheBase": 1, "cacheMode": "Forever", "prefab": "Plain"}])",
                R"([{"id": 8, "count": 1, "mode": "Forever", "prefabName": "Effects/Spark.prefab"}])", true);
    const std::shared_ptr<EffectTemplate> plain = Loaded(4, 1);
    const std::shared_ptr<EffectTemplate> spark = Loaded(8, 1);
    EXPECT_EQ(spark->Name(), "Spark");
    std::shared_ptr<EffectTemplate> byName;
    // A lookup by name drops the folders and the extension, so any path that ends in Spark.prefab
    // finds the template named Spark.
    EXPECT_TRUE(EffectPoolManager::DefaultPool()->FindTemplate("Some/Where/Spark.prefab", byName));
    EXPECT_EQ(byName, spark);
    EXPECT_EQ(m_Manager->GetPoolsCount(), 1);
    EXPECT_EQ(m_Manager->GetPool("OrvaneEffectPool"), EffectPoolManager::DefaultPool());
}

TEST_F(EffectPoolTest, ExitUnregistersAndDestroyingThePoolsDuringALoadIsClean)
{
    InstallPool(R"([{"id": 3, "cacheMode": "ByLoad", "prefab": "Spark"}])");
    const std::shared_ptr<EffectTemplate> spark = Find(3);
    ASSERT_TRUE(FrameUntil([&] { return spark->IsInitialized(); }));
    bool handed = false;
    // The borrow starts a load, and the manager's object is destroyed before that load can finish.
    // The 30 frames give a late callback time to show itself.
    EffectPoolManager::DefaultPool()->Borrow(3, [&](Ref<Transform>) { handed = true; });
    DestroyNow(&m_Manager->Owner());
    EXPECT_FALSE(EffectPoolManager::DefaultPool());
    Frame(30);
    EXPECT_FALSE(handed);

    // The manager is already gone, so Exit finds no instance and only logs that.
    EffectPoolManager::Exit();
    EXPECT_EQ(m_Console.Count("EffectPoolManager exit instance is null!!!"), 1);
}

TEST_F(EffectPoolTest, ALentCopyDestroyedWhileItsTimerRunsLeavesNothingBehind)
{
    InstallPool(R"([{"id": 7, "cacheBase": 1, "cacheMode": "Forever", "prefab": "Spark"}])");
    const std::shared_ptr<EffectTemplate> spark = Loaded(7, 1);
    int reverted = 0;
    Ref<Transform> lent;
    EffectPoolManager::DefaultPool()->Borrow(
        7, [&] { ++reverted; }, [&](Ref<Transform> copy) { lent = copy; });
    // The copy vanishes while it is lent and its timer runs. It does not count as returned, so the
    // revert callback stays silent and the free list stays empty.
    DestroyNow(&lent->Owner());
    Frame(60);
    EXPECT_EQ(reverted, 0);
    EXPECT_EQ(spark->Count(), 0);
    Ref<Transform> next;
    EffectPoolManager::DefaultPool()->Borrow(7, [&](Ref<Transform> copy) { next = copy; });
    EXPECT_TRUE(next);
    EXPECT_EQ(spark->OccupiedCount(), 1) << "the destroyed copy is no longer listed";
}

TEST_F(EffectPoolTest, CacheModesDecideWhatAClearKeepsAndOnlyByLoadIsPreloaded)
{
    // Ids 2 and 4 share the prefab Spark. A name can belong to one template only, so id 4 is
    // refused.
    InstallPool(R"([{"id": 1, "cacheBase": 1, "cacheMode": "Forever", "prefab": "Plain"},
                    {"id": 2, "cacheMode": "ByLoad", "prefab": "Spark"},
                    {"id": 3, "cacheMode": "Never", "prefab": "Fx/Ring.prefab"}, {"id": 4, "prefab": "Spark"}])");
    EffectPool& pool = *EffectPoolManager::DefaultPool();
    const std::shared_ptr<EffectTemplate> forever = Loaded(1, 1);
    const std::shared_ptr<EffectTemplate> byLoad = Find(2);
    const std::shared_ptr<EffectTemplate> never = Find(3);
    EXPECT_FALSE(Find(4)) << "the first effect of a name holds";
    EXPECT_FALSE(byLoad->Effect());

    pool.LoadEffect({.identify = 2, .count = 3});
    pool.LoadEffect({.identify = 3, .count = 3});
    ASSERT_TRUE(FrameUntil([&] { return byLoad->Count() == 3; }));
    EXPECT_FALSE(never->Effect()) << "only ByLoad effects are preloaded";
    // A preload acts only while the asset is missing. It is held now, so the request for 9 leaves
    // the 3 copies as they are.
    pool.LoadEffect({.identify = 2, .count = 9});
    Frame(5);
    EXPECT_EQ(byLoad->Count(), 3) << "nothing while the asset is held";

    // A Never effect is not preloaded, but a borrow still loads it on demand. This puts a lent
    // copy in place for the clear to destroy.
    Ref<Transform> lent;
    pool.Borrow(3, [&](Ref<Transform> copy) { lent = copy; });
    ASSERT_TRUE(FrameUntil([&] { return static_cast<bool>(lent); }));
    EffectPoolManager::Clear();
    EXPECT_EQ(forever->Count(), 1);
    EXPECT_TRUE(forever->Effect());
    EXPECT_FALSE(byLoad->Effect());
    EXPECT_EQ(byLoad->Count(), 0);
    EXPECT_FALSE(never->Effect());
    EXPECT_FALSE(lent) << "a clear destroys lent copies too";

    // The clear dropped the ByLoad asset, so a preload works again. UnloadEffect then does for
    // this one id what the clear did: asset and copies both go.
    pool.LoadEffect({.identify = 2, .count = 1});
    ASSERT_TRUE(FrameUntil([&] { return byLoad->Count() == 1; }));
    pool.UnloadEffect(2);
    EXPECT_FALSE(byLoad->Effect());
    EXPECT_EQ(byLoad->Count(), 0);
}

TEST_F(EffectPoolTest, ServerTimePoliciesPlayTheirAnimationsAndReturnAtTheirMoment)
{
    InstallPool(R"([{"id": 6, "cacheMode": "ByLoad", "prefab": "Timed"}])");
    SynchronizationTimeManager::SyncServerTime(100.0f);
    const std::shared_ptr<EffectTemplate> timed = Find(6);
    ASSERT_TRUE(FrameUntil([&] { return timed->IsInitialized(); }));
    Ref<Animator> animator;
    Ref<Transform> lent;
    // The callback runs before the copy is activated, so the storer and the end time are in place
    // when it starts. The end is counted from the server time at this moment, so the frames spent
    // on loading do not shorten it.
    EffectPoolManager::DefaultPool()->Borrow(6, [&](Ref<Transform> copy) {
        const Ref<EffectAnimRevert> revert = copy->Owner().GetComponent<EffectAnimRevert>();
        revert->m_AnimStorer = copy->Owner().GetComponent<AnimDataStorer>();
        revert->SetServerTime(SynchronizationTimeManager::GetServerTime() + 10.0f);
        animator = copy->Owner().GetComponent<Animator>();
        lent = copy;
    });
    ASSERT_TRUE(FrameUntil([&] { return static_cast<bool>(lent); }));
    EXPECT_TRUE(animator->GetBool("In")) << "the borrow animation plays at once";
    // The end lies 10 s ahead and revertAnimTime is 2, so Out is due at 8 s. The steps reach 7.5 s
    // (not yet), 8.5 s (playing, still lent) and 10.5 s (returned).
    Frame(75, 0.1);
    EXPECT_FALSE(animator->GetBool("Out"));
    Frame(10, 0.1);
    EXPECT_TRUE(animator->GetBool("Out")) << "2 s before the end";
    EXPECT_TRUE(lent->Owner().IsActiveSelf());
    Frame(20, 0.1);
    EXPECT_FALSE(lent->Owner().IsActiveSelf());
    EXPECT_EQ(timed->Count(), 1);
}

TEST_F(EffectPoolTest, ACopyWhoseMomentHasPassedGoesBackInTheFirstFrame)
{
    InstallPool(R"([{"id": 9, "cacheBase": 1, "cacheMode": "Forever", "prefab": "Past"}])");
    const std::shared_ptr<EffectTemplate> past = Loaded(9, 1);
    SynchronizationTimeManager::SyncServerTime(50.0f);
    Ref<Transform> lent;
    EffectPoolManager::DefaultPool()->Borrow(9, [&](Ref<Transform> copy) {
        // The moment is 49 and the server time 50, so it passed a second ago. Even so the copy is
        // not returned inside Borrow: it stays lent and syncing until the next frame.
        copy->Owner().GetComponent<EffectServerSyncRevert>()->SetServerTime(49.0f);
        lent = copy;
    });
    EXPECT_EQ(past->Count(), 0);
    EXPECT_TRUE(lent->Owner().GetComponent<EffectServerSyncRevert>()->IsSyncing());
    Frame();
    EXPECT_EQ(past->Count(), 1);
    EXPECT_FALSE(lent->Owner().GetComponent<EffectServerSyncRevert>()->IsSyncing());
}

} // namespace
} // namespace Orvane::Tests
