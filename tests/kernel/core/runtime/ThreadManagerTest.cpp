/*
 * Exercises the worker pool through its life: start, pushes into a bounded ring, and exit. Work
 * items refer to locals of the test, so a test that runs such items must wait until the workers
 * are gone before it returns. Dropping the instance and the end of the last worker are separate
 * moments, and ExitAndWait joins them.
 */
#include "kernel/core/runtime/ThreadManager.h"

#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/pools/ListPool.h"

#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

namespace Orvane::Tests
{
namespace
{

/// Stops the workers and waits until the last has let go of the instance.
void ExitAndWait()
{
    // A weak pointer, since a shared one held here would keep the manager alive and the loop would
    // never end.
    const std::weak_ptr<ThreadManager> manager = ThreadManager::Instance();
    ThreadManager::Exit();
    while (!manager.expired())
        std::this_thread::yield();
}

TEST(ThreadManagerTest, EveryItemRunsOnceWithACleanListAndItsOwnId)
{
    constexpr int itemCount = 500;
    std::vector<int> runs(itemCount);
    std::vector<std::uint32_t> ids(itemCount);
    std::latch done(itemCount);
    const ThreadFunc work = [&](int threadIndex, const std::any& param) {
        const int item = std::any_cast<int>(param);
        EXPECT_TRUE(threadIndex >= 0 && threadIndex <= 3) << threadIndex;
        const ScratchList<int> list;
        EXPECT_TRUE(list->empty());
        list->push_back(item);
        // Each item writes only its own element, so the vectors need no lock.
        ++runs[item];
        ids[item] = UniqueIdentifyManager::GenerateID();
        // Counted before the throw below, so the ten items that throw (0, 50, up to 450) still
        // release the waiting test. The list goes back with an element in it, which is why the
        // next user must find it emptied.
        done.count_down();
        if (item % 50 == 0)
            throw std::runtime_error("the worker goes on");
    };

    ThreadManager::Initialize();
    for (int item = 0; item < itemCount; ++item)
    {
        // This thread is the only one that pushes, so a free slot seen here cannot be taken before
        // the push.
        while (!ThreadManager::Instance()->CanPush())
            std::this_thread::yield();
        EXPECT_TRUE(ThreadManager::Instance()->Push(work, item));
    }
    done.wait();
    // The latch may open while a worker is still leaving the lambda, which refers to locals of
    // this test.
    ExitAndWait();

    EXPECT_EQ(runs, std::vector(itemCount, 1));
    const std::set distinct(ids.begin(), ids.end());
    EXPECT_EQ(std::ssize(distinct), itemCount);
    EXPECT_FALSE(distinct.contains(0));
}

TEST(ThreadManagerTest, FullRingRefusesAPush)
{
    EXPECT_THROW(ThreadManager::Initialize(1, 0), std::invalid_argument);
    for (const int slots : {1, 32})
    {
        // With no workers nothing drains the ring, so the number of accepted pushes is its
        // capacity. The second call must be ignored, or four workers would empty a larger ring.
        ThreadManager::Initialize(0, slots);
        ThreadManager::Initialize(4, 100);
        int accepted = 0;
        while (ThreadManager::Instance()->Push([](int, const std::any&) {}))
            ++accepted;
        // One slot always stays free: 32 slots take 31 items and a single slot takes none.
        EXPECT_EQ(accepted, slots - 1);
        ThreadManager::Exit();
    }
}

TEST(ThreadManagerTest, ExitLetsTheRunningItemFinishAndDropsTheRest)
{
    std::latch started(1);
    std::atomic<int> finished = 0;
    const ThreadFunc work = [&](int, const std::any&) {
        started.count_down();
        // Holds the only worker until Exit has cleared the instance, so the second item is still
        // queued at that moment and must be dropped.
        while (ThreadManager::Instance())
            std::this_thread::yield();
        ++finished;
    };
    ThreadManager::Initialize(1);
    ThreadManager::Instance()->Push(work);
    ThreadManager::Instance()->Push(work);
    // Without this wait, Exit could come before the worker took the first item, and the count
    // might be 0.
    started.wait();
    ExitAndWait();
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace Orvane::Tests
