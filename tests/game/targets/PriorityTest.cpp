/*
 * Checks the path from table rows to shared priority blobs. The rows are grouped by target id, and
 * each group becomes one list indexed by find mode. Tests fill the table from JSON, wait for the
 * fill, and then ask the blob manager for cached or uncached blobs. Both managers outlive a test,
 * so the fixture resets them.
 */
#include "game/targets/PriorityBlobManager.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/TestContent.h"

#include <gmock/gmock.h>
#include <thread>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

class PriorityTest : public KernelTest
{
protected:
    // The blobs are released before the table they were built from.
    ~PriorityTest() override
    {
        PriorityBlobManager::Exit();
        TargetFindDataManager::Instance().Exit();
        // The table fills once in a process; the next test's content fills a new one.
        ProcessReset::Fresh<TargetFindDataManager>();
    }

    // The fill does not finish within the call, so the test pumps until it has; asking for blobs
    // earlier could meet an incomplete table.
    void Load(std::string_view rows)
    {
        TestContent().Add("Json/TargetFindMode.json", std::string(rows)).Install(m_Content.Path());
        PumpUntil([] { return !TargetFindDataManager::Instance().IsFilling(); });
    }

    // Also checks that the flag and the returned blob agree, and gives an empty list when there is
    // no blob.
    static std::vector<int> Priorities(int id)
    {
        bool exist = false;
        const Blob<PriorityBlob> blob = PriorityBlobManager::GetBlob(id, exist);
        EXPECT_EQ(exist, blob != nullptr);
        return blob ? blob->priorities : std::vector<int>{};
    }

    ConsoleCapture m_Console;
};

TEST_F(PriorityTest, RowsOfOneTargetGiveOneBlobThatThreadsShare)
{
    Load(R"([{"id": 1, "targetID": 2, "findMode": 0, "priority": 3},
             {"id": 2, "targetID": 2, "findMode": 1, "priority": 7},
             {"id": 3, "targetID": 5, "findMode": 0, "priority": 3},
             {"id": 4, "targetID": 5, "findMode": 2, "priority": 9},
             {"id": 5, "targetID": 5, "findMode": 0, "priority": 4}])");
    // Sized up front, so each thread writes its own element and the vector does not reallocate
    // under them.
    std::vector<Blob<PriorityBlob>> blobs(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < blobs.size(); ++i)
        threads.emplace_back([&blobs, i] {
            bool exist = false;
            blobs[i] = PriorityBlobManager::GetBlob(2, exist);
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(blobs[0]);
    EXPECT_THAT(blobs[0]->priorities, ElementsAre(3, 7));
    for (const Blob<PriorityBlob>& blob : blobs)
        EXPECT_EQ(blob, blobs[0]) << "built once";
    EXPECT_TRUE(m_Console.Errors().empty()) << "a row id equal to an earlier target id loads";

    // Target 5 has modes 0, 2 and 0 again. Two distinct modes give a list of two: index 0 keeps 3
    // from the first row, index 1 has no row and stays -1, and mode 2 lies past the end. The
    // missing index is the 1 in the logged message.
    EXPECT_THAT(Priorities(5), ElementsAre(3, -1)) << "the first row of a mode wins; modes past the count go";
    EXPECT_EQ(m_Console.Count("TargetFindDataManager the data 5 is not continuous: 1"), 1);
}

TEST_F(PriorityTest, BlobsAreCachedUntilUnloadedAndBadIdsAreRefused)
{
    Load(R"([{"id": 1, "targetID": 2, "findMode": 0, "priority": 3}])");
    // Starts as true, so the check below proves that a refused id writes false.
    bool exist = true;
    EXPECT_FALSE(PriorityBlobManager::GetBlob(0, exist));
    EXPECT_FALSE(exist);
    EXPECT_EQ(m_Console.Count("PriorityBlobManager get blob parameter is invalid: 0"), 1);
    EXPECT_FALSE(PriorityBlobManager::GetBlob(9, exist));
    EXPECT_FALSE(PriorityBlobManager::ExistBlob(9));

    const Blob<PriorityBlob> uncached = PriorityBlobManager::LoadNoCacheBlob(2, exist);
    EXPECT_TRUE(exist);
    EXPECT_FALSE(PriorityBlobManager::ExistBlob(2));
    const Blob<PriorityBlob> cached = PriorityBlobManager::GetBlob(2, exist);
    // Both hold the same priorities, so this compares which blob it is, not what it contains.
    EXPECT_NE(cached, uncached);
    TargetFindComponent holder{cached};
    PriorityBlobManager::UnloadBlob(2);
    EXPECT_THAT(holder.blob->priorities, ElementsAre(3)) << "a holder keeps its blob";
    holder.Dispose();
    // `cached` still holds the first blob, so the new one cannot be mistaken for it.
    EXPECT_NE(PriorityBlobManager::GetBlob(2, exist), cached) << "built anew";
    PriorityBlobManager::Clear();
    EXPECT_FALSE(PriorityBlobManager::ExistBlob(2));
}

TEST_F(PriorityTest, WithoutItsTableNoIdHasABlob)
{
    // Cut-off JSON, so the table cannot be read.
    TestContent().Add("Json/TargetFindMode.json", "[{").Install(m_Content.Path());
    PriorityBlobManager::Initialize();
    int steps = 0;
    // Waits for a fixed number of steps instead of a finished fill: the condition turns true on
    // its eleventh check.
    PumpUntil([&steps] { return ++steps > 10; });
    for (const int id : {1, 2})
    {
        bool exist = true;
        EXPECT_FALSE(PriorityBlobManager::GetBlob(id, exist));
        EXPECT_FALSE(exist);
        EXPECT_FALSE(PriorityBlobManager::LoadNoCacheBlob(id, exist));
    }
}

} // namespace
} // namespace Orvane::Tests
