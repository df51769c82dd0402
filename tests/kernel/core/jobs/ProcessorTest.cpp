/*
 * Checks how processors schedule, lock, complete and apply their jobs, alone and nested in chains.
 * Jobs append letters to executed and processors append to applied, so the two strings show the
 * order of both phases. A processor prepares a job when it is scheduled, the job runs, and the
 * result is applied on completion, after which the processor is unlocked.
 */
#include "kernel/core/jobs/ProcessorChain.h"

#include <gmock/gmock.h>
#include <latch>

namespace Orvane
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

// Written by jobs without a lock. That works because the letter jobs within a test depend on one
// another, and the tests read the string only after completion.
std::string executed;
std::string applied;

struct LetterJob
{
    char letter = '?';

    // Spoils its own letter. Since Apply still sees the prepared one, the job must run on a copy.
    void Execute() { executed += std::exchange(letter, '!'); }
};

template <char Letter>
struct Step : Processor<LetterJob>
{
    using Processor::TryGetFirstInCompound;

    std::vector<float> deltas;

    void Prepare(LetterJob& job, float delta) override
    {
        // Finding '?' at each call shows that every schedule starts with a fresh job.
        EXPECT_EQ(std::exchange(job.letter, Letter), '?');
        deltas.push_back(delta);
    }
    void Apply(LetterJob& job) override { applied += job.letter; }
};

struct Chain : ProcessorChain
{
    void Apply() override { applied += '.'; }
};

/// Each test reads what its own jobs wrote.
class ProcessorTest : public testing::Test
{
protected:
    ProcessorTest()
    {
        // The strings are globals and would otherwise carry letters over from a test run earlier
        // in the same process.
        executed.clear();
        applied.clear();
    }
};

TEST_F(ProcessorTest, SecondScheduleOnlySavesItsDelta)
{
    Step<'a'> step;
    step.SetDeltaMultiplier(2.0f);
    const JobHandle handle = step.Schedule(0.5f);
    // The step is already scheduled, so no second job starts and 0.25 is only saved.
    EXPECT_EQ(step.Schedule(0.25f), handle);
    EXPECT_THAT([&] { step.SetEnable(false); },
                testing::ThrowsMessage<std::logic_error>(
                    testing::StrEq("You cannot change a processor status while it is locked.")));

    step.Unlock();
    EXPECT_FALSE(step.IsScheduled());
    step.SetEnable(false);
    step.Run(1.0f);
    // The first delta is 0.5 * 2. The second is (0.25 + 1) * 2 = 2.5, which includes the saved
    // one. Run works although the step is disabled.
    EXPECT_THAT(step.deltas, ElementsAre(1.0f, 2.5f));
    EXPECT_EQ(executed + applied, "aaaa");
}

TEST_F(ProcessorTest, ChainRunsChildrenWithWorkInOrderAndPassesItsDeltaLate)
{
    Chain chain;
    std::shared_ptr<Step<'a'>> a;
    // The pointer is empty, and Add fills it with a new step that the checks below use.
    chain.Add(a);
    const auto off = chain.Add(std::make_shared<Step<'x'>>());
    off->SetEnable(false);
    const auto empty = chain.Add(std::make_shared<Chain>());
    const auto inner = chain.Add(std::make_shared<Chain>());
    const auto b = inner->Add(std::make_shared<Step<'b'>>());

    std::latch gate(1);
    // The gate holds back the first job, so the checks up to count_down see the chain while it is
    // certainly unfinished.
    const JobHandle handle = chain.Schedule(0.5f, JobHandle::Start([&] { gate.wait(); }));
    EXPECT_FALSE(chain.TryComplete());
    // The chain's handle is that of the last child with work, and b depends directly on a: the
    // disabled step and the empty chain are passed over, though they are locked with the rest.
    EXPECT_EQ(handle, b->GetCurrentHandle());
    EXPECT_EQ(b->GetCurrentDependency(), a.get());
    EXPECT_TRUE(off->IsLocked() && empty->IsCompoundEmpty());

    gate.count_down();
    handle.Complete();
    EXPECT_TRUE(chain.TryComplete());
    EXPECT_FALSE(off->IsLocked() || empty->IsLocked());
    // One dot comes from the inner chain and one from the outer. The empty chain and the disabled
    // step leave no trace.
    EXPECT_EQ(executed + " " + applied, "ab ab..");

    chain.Run(0.25f);
    chain.Run(1.0f);
    // Each chain hands its children the delta of its previous run. The 0.5 reaches a in the second
    // run and b, one chain deeper, in the third; the final 1.0 has reached neither.
    EXPECT_THAT(a->deltas, ElementsAre(0.0f, 0.5f, 0.25f));
    EXPECT_THAT(b->deltas, ElementsAre(0.0f, 0.0f, 0.5f));
}

TEST_F(ProcessorTest, EmptyChainCompletesItsDependencyAndDisposalAppliesNothing)
{
    Step<'a'> before;
    Chain chain;
    before.Schedule(0.0f);
    chain.Schedule(0.0f, &before);
    chain.Complete();
    // Completing the childless chain also completes and applies the processor it depends on,
    // before its own dot.
    EXPECT_EQ(applied, "a.");

    const auto child = chain.Add(std::make_shared<Step<'b'>>());
    chain.Schedule(0.0f);
    chain.DisposeAll();
    // Disposal lets the running job finish, hence the b in executed, but skips Apply. The child
    // ends up unscheduled and still locked.
    EXPECT_EQ(executed + " " + applied, "ab a.");
    EXPECT_TRUE(!child->IsScheduled() && child->IsLocked());
}

TEST_F(ProcessorTest, ParallelProcessorRunsThePreparedNumberOfIterations)
{
    struct Square
    {
        SharedArray<int> results;
        // Being const, it can write only because the array refers to storage outside the job.
        void Execute(int index) const { results[index] = index * index; }
    };
    struct Squares : ParallelProcessor<Square>
    {
        std::vector<int> tail;

        int Prepare(Square& job, float) override
        {
            // One element more than there are iterations: the last one must stay 0, which shows
            // that index 300 is never run.
            job.results = SharedArray<int>(301);
            return 300;
        }
        void Apply(Square& job) override { tail.assign(job.results.end() - 2, job.results.end()); }
    } squares;

    squares.Run(0.0f);
    EXPECT_THAT(squares.tail, ElementsAre(299 * 299, 0));
}

TEST_F(ProcessorTest, ChildrenAreRenumberedAndSearchedBackwards)
{
    Chain root;
    const auto nested = root.Add(std::make_shared<Chain>());
    const auto hidden = nested->Add(std::make_shared<Step<'a'>>());
    // An index beyond the end is cut to the end, while a negative one throws.
    const auto branch = root.Insert(99, std::make_shared<Chain>());
    const auto later = branch->Add(std::make_shared<Step<'a'>>());
    const auto seeker = branch->InsertBefore(later, std::make_shared<Step<'s'>>());
    // Adding a child that is already there neither duplicates nor moves it.
    root.Add(nested);
    EXPECT_EQ(root.GetCount(), 2);
    EXPECT_EQ(later->GetCompoundIndex(), 1);
    EXPECT_THROW(root.Insert(-1, seeker), std::out_of_range);

    // The search runs from the last child to the first, so it meets later before hidden.
    EXPECT_EQ(root.Find<Step<'a'>>(), later.get());
    EXPECT_EQ(branch->TryGetFirst<Step<'a'>>(-1), later.get());
    // Nothing precedes seeker in its own chain. With true the search climbs to the root and goes
    // on backwards from branch, into nested.
    EXPECT_EQ(seeker->TryGetFirstInCompound<Step<'a'>>(false), nullptr);
    EXPECT_EQ(seeker->TryGetFirstInCompound<Step<'a'>>(true), hidden.get());

    // Only direct children can be removed; seeker sits one level deeper.
    EXPECT_EQ(root.Remove(seeker), nullptr);
    EXPECT_EQ(root.Remove(nested), nested);
    EXPECT_EQ(nested->GetCompound(), nullptr);
    EXPECT_EQ(branch->GetCompoundIndex(), 0);
    EXPECT_THROW(root.RemoveAt(1), std::out_of_range);
}

} // namespace
} // namespace Orvane
