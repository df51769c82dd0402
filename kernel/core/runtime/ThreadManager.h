#pragma once

#include "engine/base/Action.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <vector>

namespace Orvane
{

/// One-shot work for `ThreadManager`: (the number of the worker, the item's parameter).
using ThreadFunc = Engine::Action<int, const std::any&>;

/// A fixed set of workers that take items from a lock-free ring, which one thread fills.
///
/// A worker sleeps 10 ms after each look at the ring. What an item throws is dropped.
class ThreadManager
{
public:
    /// Starts the workers, unless there is an instance. The ring holds `cacheCount` - 1 waiting items; a
    /// `cacheCount` below 1 throws `std::invalid_argument`.
    static void Initialize(int threadCount = 4, int cacheCount = 32);

    /// Tells the workers to stop, without waiting for them. Items that nobody has claimed never run.
    static void Exit();

    /// Null before `Initialize` and after `Exit`.
    static std::shared_ptr<ThreadManager> Instance();

    ~ThreadManager();

    bool CanPush() const;

    /// False, and the item is refused, when the ring is full.
    bool Push(ThreadFunc func, std::any param = {});

private:
    struct ThreadData
    {
        ThreadFunc func;
        std::any param;
    };

    explicit ThreadManager(int cacheCount);

    void ThreadLoop(const std::stop_token& stop, int threadIndex);
    std::unique_ptr<ThreadData> Pop();

    std::atomic<std::uint64_t> m_PushIndex = 0;
    std::atomic<std::uint64_t> m_PopIndex = 0;

    /// The ring owns the items between the two counters. A slot holds only a pointer, which a worker can read
    /// safely before it knows whether the item will be its own.
    std::vector<std::atomic<ThreadData*>> m_Data;
};

} // namespace Orvane
