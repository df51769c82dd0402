#pragma once

#include "engine/base/FunctionRef.h"

#include <cstdint>

namespace Orvane::Engine
{

/// Loops that share their iterations between threads and have finished when they return.
class Parallel
{
public:
    static constexpr int MaxThreads = 16;
    static constexpr int DefaultBatchSize = 64;

    /// Calls `body(index)` for each index below `count`.
    template <class Body>
    static void For(int count, const Body& body, int batchSize = DefaultBatchSize)
    {
        ForBatches(count, batchSize, [&body](int begin, int end) {
            for (int index = begin; index < end; ++index)
                body(index);
        });
    }

    /// Calls `body(begin, end)` for each batch. A lone batch, and a loop inside a loop, run on the caller.
    /// An exception ends its batch; that of the earliest batch is rethrown when the others have run.
    static void ForBatches(int count, int batchSize, FunctionRef<void(int, int)> body);

    /// How many threads a loop may use. The result never depends on it.
    static int ThreadCount();
    static void SetThreadCount(int count);

    /// Where the calling code stands, for those who collect the output of loops.
    struct Position
    {
        int lane = 0;            ///< Below `MaxThreads`, and not shared with another thread of the loop.
        std::uint64_t order = 0; ///< Sorting by this restores the order that one thread would have had.
        bool inBatch = false;
    };
    static Position CurrentPosition();

private:
    friend class JobHandle;

    static void AssignLane();
    static void RunBatches(void* loop);
};

} // namespace Orvane::Engine
