/*
 * Splits a loop into numbered batches that threads take from a shared counter until none is left.
 * A batch of an outermost loop runs under a position whose order follows from its number, so what
 * the bodies collect can be sorted into the same sequence for any number of threads. `ForBatches`
 * keeps the loop on its stack, shares it with the workers through `RunBatches` and rethrows the
 * kept exception after they are done.
 */
#include "engine/ecs/Parallel.h"

#include "engine/ecs/ParallelPosition.h"
#include "engine/ecs/Workers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

#ifdef __SANITIZE_THREAD__
#include <sanitizer/tsan_interface.h>
#endif

namespace Orvane::Engine
{

constinit std::atomic<std::uint64_t> ParallelPosition::serialOrder = 0;
constinit thread_local Parallel::Position ParallelPosition::current;

namespace
{

constinit std::atomic<int> threadLimit = Parallel::MaxThreads;

using ParallelPosition::serialOrder;

class Loop
{
public:
    // The last batch may be short: 10 items in batches of 4 make 9 / 4 + 1 = 3. If the serial
    // order was 5, the batches get 6, 7 and 8 and the code after the loop has 9, so all of it
    // sorts in program order.
    Loop(int count, int batchSize, FunctionRef<void(int, int)> body)
        : m_Count(count), m_BatchSize(batchSize), m_BatchCount((count - 1) / batchSize + 1), m_Body(body),
          m_FirstOrder(serialOrder.fetch_add(m_BatchCount + 1ull, std::memory_order_relaxed) + 1)
    {
    }

    int BatchCount() const { return m_BatchCount; }

    /// The address under which workers hand their results back. Were it that of the loop, the sanitizer
    /// would take a worker that starts late for ordered after one that has finished.
    void* Results() { return &m_Error; }

    void RunRemainingBatches()
    {
        for (auto batch = TakeBatch(); batch < m_BatchCount; batch = TakeBatch())
            RunBatch(static_cast<int>(batch));
    }

    void RethrowError() const
    {
        if (m_Error)
            std::rethrow_exception(m_Error);
    }

private:
    // Threads count past the end, once each, which 64 bits absorb even when the batch count is
    // near the limit of `int`.
    std::int64_t TakeBatch() { return m_NextBatch.fetch_add(1, std::memory_order_relaxed); }

    void RunBatch(int batch)
    {
        // A nested loop keeps the position of the outer batch, whose thread runs all of it, in
        // order.
        const Parallel::Position outer = ParallelPosition::current;
        if (!outer.inBatch)
            ParallelPosition::current = {.lane = outer.lane, .order = m_FirstOrder + batch, .inBatch = true};
        try
        {
            const int begin = batch * m_BatchSize;
            m_Body(begin, begin + std::min(m_BatchSize, m_Count - begin));
        }
        catch (...)
        {
            KeepError(batch);
        }
        ParallelPosition::current = outer;
    }

    void KeepError(int batch)
    {
        // If batch 5 fails and then batch 2, the error of 2 replaces it; a later one from batch 7
        // is dropped.
        const std::scoped_lock lock(m_ErrorMutex);
        if (!m_Error || batch < m_FailedBatch)
        {
            m_Error = std::current_exception();
            m_FailedBatch = batch;
        }
    }

    const int m_Count;
    const int m_BatchSize;
    const int m_BatchCount;
    const FunctionRef<void(int, int)> m_Body;
    const std::uint64_t m_FirstOrder;
    std::atomic<std::int64_t> m_NextBatch = 0;
    std::mutex m_ErrorMutex;
    std::exception_ptr m_Error;
    int m_FailedBatch = 0;
};

} // namespace

void HandOver([[maybe_unused]] void* data)
{
#ifdef __SANITIZE_THREAD__
    __tsan_release(data);
#endif
}

void Receive([[maybe_unused]] void* data)
{
#ifdef __SANITIZE_THREAD__
    __tsan_acquire(data);
#endif
}

void Parallel::ForBatches(int count, int batchSize, FunctionRef<void(int, int)> body)
{
    if (count <= 0)
        return;

    Loop loop(count, std::max(batchSize, 1), body);
    const bool staysHere = ParallelPosition::current.inBatch || loop.BatchCount() == 1 || ThreadCount() == 1;
    if (staysHere)
    {
        loop.RunRemainingBatches();
    }
    else
    {
        HandOver(&loop);
        Workers::Run(std::min(ThreadCount(), loop.BatchCount()), &RunBatches, &loop);
        Receive(loop.Results());
    }
    loop.RethrowError();
}

void Parallel::RunBatches(void* data)
{
    Receive(data);
    Loop& loop = *static_cast<Loop*>(data);
    // Put back below, so that a thread leaves the loop with the lane it came with.
    const int outerLane = ParallelPosition::current.lane;
    AssignLane();
    loop.RunRemainingBatches();
    ParallelPosition::current.lane = outerLane;
    HandOver(loop.Results());
}

void Parallel::AssignLane()
{
    ParallelPosition::current.lane = Workers::Slot();
}

int Parallel::ThreadCount()
{
    return std::min(threadLimit.load(), Workers::Count());
}

void Parallel::SetThreadCount(int count)
{
    threadLimit = std::max(count, 1);
}

Parallel::Position Parallel::CurrentPosition()
{
    return ParallelPosition::Current();
}

} // namespace Orvane::Engine
