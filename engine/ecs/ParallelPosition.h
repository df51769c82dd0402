#pragma once

#include "engine/ecs/Parallel.h"

#include <atomic>

namespace Orvane::Engine::ParallelPosition
{

// The state behind `Parallel::CurrentPosition`, for the recording of commands, which asks for it with every
// command, inline. The engine is never unloaded and is loaded with the program, so the cheapest model of
// thread-local storage serves, also for the code of libraries that are loaded later.

/// The order of code outside loops. A loop takes the next numbers for its batches.
extern constinit std::atomic<std::uint64_t> serialOrder;

[[gnu::tls_model("initial-exec")]] extern constinit thread_local Parallel::Position current;

inline Parallel::Position Current()
{
    // Both orders are read, so that the choice needs no jump.
    const Parallel::Position& here = current;
    const bool inBatch = here.inBatch;
    const std::uint64_t serial = serialOrder.load(std::memory_order_relaxed);
    return {.lane = here.lane, .order = inBatch ? here.order : serial, .inBatch = inBatch};
}

} // namespace Orvane::Engine::ParallelPosition
