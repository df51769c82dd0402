/*
 * Paces repeating steps on pooled threads by the engine's frame. DoTask lists a task with the live
 * controller and queues it; a pool thread takes it and loops in DoRun, waiting on the task's
 * AutoEvt after each step. OnUpdate sets that event for the listed tasks. Stopping clears a flag
 * and wakes the loop, so the thread comes free after the step in hand. The lock in State covers
 * the instance and the task list and is taken before the pool's own lock.
 */
#include "kernel/core/runtime/ThreadController.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"

#include <deque>
#include <thread>

namespace Orvane
{

using namespace Engine;

namespace
{

using Task = std::shared_ptr<ThreadController::ThreadElement>;

constexpr std::chrono::milliseconds mc_LongestWait{100};
constexpr std::string_view mc_NoInstance = "ThreadController instance is null!!!";

/// Gives each task a thread for as long as it runs. When the pool ends, it stops the tasks and joins.
class TaskPool
{
public:
    static TaskPool& Shared()
    {
        static TaskPool pool;
        return pool;
    }

    void Queue(Task task)
    {
        const std::lock_guard guard(m_Lock);
        m_Waiting.push_back(std::move(task));
        m_Queued.notify_one();
    }

private:
    TaskPool()
    {
        // `hardware_concurrency` may return 0, hence the minimum of one thread.
        for (unsigned count = std::max(std::thread::hardware_concurrency(), 1u); count > 0; --count)
            m_Threads.emplace_back([this](const std::stop_token& stop) { Serve(stop); });
    }

    void Serve(const std::stop_token& stop)
    {
        while (const Task task = Take(stop))
        {
            // If the stop has already been requested, this runs the callback at once, so DoRun
            // finds the flag cleared and takes no step.
            const std::stop_callback stopTask(stop, [&task] { task->Stop(); });
            task->DoRun();
        }
    }

    Task Take(const std::stop_token& stop)
    {
        std::unique_lock guard(m_Lock);
        // False only when a stop is requested and the queue is empty. Tasks still queued at the
        // stop are therefore taken, but end without a step.
        if (!m_Queued.wait(guard, stop, [this] { return !m_Waiting.empty(); }))
            return nullptr;
        Task task = std::move(m_Waiting.front());
        m_Waiting.pop_front();
        return task;
    }

    std::mutex m_Lock;
    std::condition_variable_any m_Queued;
    std::deque<Task> m_Waiting;
    // Declared last, so that the threads start after the members they use exist, and are joined
    // before those members are destroyed.
    std::vector<std::jthread> m_Threads;
};

// The lock is recursive because OnDestroy calls Reset while holding it.
struct State
{
    /// Guards the instance and every controller's tasks, so that none is added to a dying controller.
    std::recursive_mutex lock;
    ThreadController* instance = nullptr;
};

} // namespace

void AutoResetEvent::Set()
{
    const std::lock_guard guard(m_Lock);
    m_Signalled = true;
    m_Changed.notify_one();
}

void AutoResetEvent::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock guard(m_Lock);
    // The predicate catches a signal set before the wait began and ignores spurious wake-ups.
    m_Changed.wait_for(guard, timeout, [this] { return m_Signalled; });
    m_Signalled = false;
}

void ThreadController::ThreadElement::Stop()
{
    // The flag goes first: a loop woken by the signal must already see it cleared.
    m_Running = false;
    AutoEvt.Set();
}

void ThreadController::ThreadElement::DoRun()
{
    try
    {
        while (m_Running)
        {
            m_Func.CallHeld();
            AutoEvt.Wait(mc_LongestWait);
        }
    }
    catch (...)
    {
        // An exception that left a pool thread's function would terminate the process.
        LogManager::Except(std::current_exception());
        Stop();
    }
}

void ThreadController::Initialize()
{
    TaskPool::Shared();
}

Task ThreadController::DoTask(Action<> taskFunc)
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    if (!state.instance)
    {
        LogManager::Error(mc_NoInstance);
        return nullptr;
    }
    Task task = state.instance->m_Elements.emplace_back(std::make_shared<ThreadElement>(std::move(taskFunc)));
    TaskPool::Shared().Queue(task);
    return task;
}

void ThreadController::EndTask(const Task& element)
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    if (!state.instance)
        return LogManager::Error(mc_NoInstance);
    if (element)
        element->Stop();
    std::erase(state.instance->m_Elements, element);
}

void ThreadController::Reset()
{
    const std::lock_guard guard(Immortal<State>().lock);
    for (const Task& task : std::exchange(m_Elements, {}))
        task->Stop();
}

void ThreadController::OnCreate()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    state.instance = this;
}

void ThreadController::OnStart()
{
    SceneManager::Unloaded().Add({this, &ThreadController::EventSceneUnloaded});
}

void ThreadController::OnUpdate()
{
    const std::lock_guard guard(Immortal<State>().lock);
    for (const Task& task : m_Elements)
        task->AutoEvt.Set();
}

void ThreadController::OnDestroy()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    // A controller created later may have taken over the pointer, which must then stay.
    if (state.instance == this)
        state.instance = nullptr;
    Reset();
}

} // namespace Orvane
