/*
 * Covers plain process-wide singletons and the keyed record store built on them. Instances are
 * made on first access and stay for the whole run, so each singleton type that checks its set-up
 * is used by one test only. Scores is shared by several tests and is emptied after each one
 * through the fixture.
 */
#include "kernel/core/runtime/NetDataManager.h"
#include "tests/kernel/core/runtime/SharedCounter.h"
#include "tests/support/KernelTest.h"

#include <dlfcn.h>

#include <thread>

namespace Orvane::Tests
{
namespace
{

class Shop : public Singleton<Shop>
{
public:
    int setUps = 0;

private:
    friend Singleton<Shop>;

    Shop() = default;
    // Calls Instance() from inside the set-up on purpose: the running thread must get the object
    // back without a deadlock or a second set-up.
    void InitInstance() override { ++Instance().setUps; }
};

struct Faulty : Singleton<Faulty>
{
    void InitInstance() override { throw std::runtime_error("no stock"); }
};

struct Scores : NetDataManager<Scores, int>
{
};

/// The singletons stay for the process; the records of one test go with it.
class SingletonTest : public KernelTest
{
protected:
    ~SingletonTest() override { Scores::Instance().Exit(); }
};

TEST_F(SingletonTest, RacingReadersAllSeeOneSetUp)
{
    constexpr int Readers = 8;
    // The threads join when this vector goes out of scope, so all checks are done before the test
    // ends. A reader that saw 0 would have been let in before set-up finished.
    std::vector<std::jthread> readers;
    readers.reserve(Readers);
    for (int reader = 0; reader < Readers; ++reader)
        readers.emplace_back([] { EXPECT_EQ(Shop::Instance().setUps, 1); });
}

TEST_F(SingletonTest, FailedSetUpIsNotTriedAgain)
{
    EXPECT_THROW(Faulty::Instance(), std::runtime_error);
    // The failed attempt counts as the one set-up, so later callers get the instance without an
    // exception.
    EXPECT_NO_THROW(Faulty::Instance());
}

TEST_F(SingletonTest, LoadedModuleSharesTheInstance)
{
    // RTLD_NOW resolves every function at load time, so a missing symbol fails here, where dlerror
    // can explain it, and not in the later call.
    void* module = dlopen(COUNTING_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // The module adds 1 to the value written here, giving 42. If it had its own instance, this one
    // would stay at 41.
    SharedCounter::Instance().count = 41;
    reinterpret_cast<void (*)()>(dlsym(module, "CountInModule"))();
    EXPECT_EQ(SharedCounter::Instance().count, 42);
}

TEST_F(SingletonTest, DataManagerKeepsTheFirstRecordOfAnId)
{
    Scores& scores = Scores::Instance();
    // Of the four, only 5 with 50 and 0 with 7 are stored: the second 5 is a duplicate and -1 is
    // not a valid id. The record under id 0 is what GetCommonData returns.
    for (const auto& [id, score] : {std::pair{5, 50}, {5, 51}, {-1, 1}, {0, 7}})
        scores.AddData(id, score);
    EXPECT_EQ(scores.GetData(5), 50);
    EXPECT_EQ(scores.GetCommonData(), 7);
    // Starts at 9 to prove that a failed look-up overwrites the output with 0.
    int score = 9;
    EXPECT_FALSE(scores.GetData(-1, score));
    EXPECT_EQ(score, 0);
    EXPECT_EQ(m_Console.Count("NetDataManager repeat to add the data( 5 ) or invalid!"), 1);
    EXPECT_EQ(m_Console.Count("the data( -1 )"), 1);
}

TEST_F(SingletonTest, DataManagerEndsAWalkThatChangesIt)
{
    Scores& scores = Scores::Instance();
    scores.AddData(5, 50);
    scores.AddData(2, 20);
    std::vector<int> visited;
    // Visiting 5 adds id 50, which ends the walk with a log line before 2 is visited; otherwise id
    // 20 would exist too. The second walk changes nothing and shows the insertion order 5, 2, 50.
    // The third empties the store from inside and is logged as well.
    scores.ForEach([&](int id, int score) { scores.AddData(score, id); });
    scores.ForEach([&](int id, int) { visited.push_back(id); });
    scores.ForEach([&](int, int) { scores.Exit(); });
    EXPECT_THAT(visited, testing::ElementsAre(5, 2, 50));
    EXPECT_EQ(m_Console.Count("NetDataManager for each data exception: "), 2);
}

} // namespace
} // namespace Orvane::Tests
