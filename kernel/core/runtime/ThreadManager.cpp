/*
 * Runs one-shot items on a crew of polling threads. Push fills a ring, and each worker claims at
 * most one item per pass of ThreadLoop. The ring relies on two atomic counters, while the mutex in
 * State covers just the instance and the crews. Each worker shares ownership of its manager, so
 * after Exit the old one lives on until its last holder lets go, and Initialize can meanwhile
 * start another.
 */
#include "kernel/core/runtime/ThreadManager.h"

#include "engine/base/Immortal.h"

#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::chrono::milliseconds mc_SleepTime{10};

/// The workers of one instance. Each holds the instance, which therefore expires when the last has ended.
struct Crew
{
    std::weak_ptr<ThreadManager> manager;
    std::vector<std::jthread> workers;
};

struct State
{
    State() { std::atexit(&JoinWorkers); }

    static void JoinWorkers()
    {
        // Comes before the lock below, which Exit takes too and which is not recursive.
        ThreadManager::Exit();

        // Declared before the guard and so destroyed after it: the joins happen with the mutex
        // free, and a worker that calls Instance can still finish.
        std::list<Crew> joinedAfterUnlocking;
        auto& state = Immortal<State>();
        const std::lock_guard guard(state.lock);
        joinedAfterUnlocking.swap(state.crews);
    }

    std::mutex lock;
    std::shared_ptr<ThreadManager> instance;
    std::list<Crew> crews; ///< The last is the instance's; the others are winding down.
};

} // namespace

void ThreadManager::Initialize(int threadCount, int cacheCount)
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    if (state.instance)
        return;
    if (cacheCount < 1)
        throw std::invalid_argument("The ring of the thread manager needs at least one slot.");

    // An expired manager means that the crew's workers have let go of it, so joining them here is
    // brief.
    state.crews.remove_if([](const Crew& crew) { return crew.manager.expired(); });
    state.instance.reset(new ThreadManager(cacheCount));
    state.crews.push_back({state.instance});
    for (int index = 0; index < threadCount; ++index)
    {
        state.crews.back().workers.emplace_back(
            [manager = state.instance, index](const std::stop_token& stop) {
                manager->ThreadLoop(stop, index);
            });
    }
}

void ThreadManager::Exit()
{
    // Outlives the guard, so that if this is the last owner, the manager and its leftover items
    // are destroyed with the mutex free.
    std::shared_ptr<ThreadManager> droppedAfterUnlocking;
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    if (!state.instance)
        return;
    for (std::jthread& worker : state.crews.back().workers)
        worker.request_stop();
    droppedAfterUnlocking.swap(state.instance);
}

std::shared_ptr<ThreadManager> ThreadManager::Instance()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    return state.instance;
}

ThreadManager::ThreadManager(int cacheCount) : m_Data(static_cast<std::size_t>(cacheCount)) {}

ThreadManager::~ThreadManager()
{
    // No worker is left by now, since each one owns the manager. Pop's discarded result deletes
    // the unclaimed item.
    while (m_PopIndex != m_PushIndex)
        Pop();
}

bool ThreadManager::CanPush() const
{
    return m_PushIndex - m_PopIndex + 1 < m_Data.size();
}

bool ThreadManager::Push(ThreadFunc func, std::any param)
{
    if (!CanPush())
        return false;
    // The slot is filled before the counter moves, because a worker reads the slot as soon as the
    // counter shows it.
    m_Data[m_PushIndex % m_Data.size()] = new ThreadData{std::move(func), std::move(param)};
    ++m_PushIndex;
    return true;
}

void ThreadManager::ThreadLoop(const std::stop_token& stop, int threadIndex)
{
    while (!stop.stop_requested())
    {
        try
        {
            if (const std::unique_ptr<ThreadData> data = Pop())
                data->func.CallHeld(threadIndex, data->param);
        }
        catch (...)
        {
            // An item answers for its own failures; the worker has to go on.
        }
        // The pause follows an item too, so one worker starts at most about 100 items a second.
        std::this_thread::sleep_for(mc_SleepTime);
    }
}

std::unique_ptr<ThreadManager::ThreadData> ThreadManager::Pop()
{
    std::uint64_t index = m_PopIndex;
    if (index == m_PushIndex)
        return nullptr;
    // Read before the claim, since the slot may be refilled once the pop counter has moved. If
    // another worker was faster, the exchange fails and the pointer is dropped unused. The
    // counters only grow, so an outdated index does not match again.
    ThreadData* data = m_Data[index % m_Data.size()];
    const bool isClaimed = m_PopIndex.compare_exchange_strong(index, index + 1);
    return std::unique_ptr<ThreadData>(isClaimed ? data : nullptr);
}

} // namespace Orvane
