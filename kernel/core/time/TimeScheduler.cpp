/*
 * Keeps one clock and a heap of one-shot tasks, earliest first, both guarded by one lock. `Tick`
 * works in two steps: it moves the due tasks from the heap to a list under the lock, then runs
 * them after the lock is released. So a task may register others, and other threads can register
 * while a slow task runs.
 */
#include "kernel/core/time/TimeScheduler.h"

#include "engine/base/Immortal.h"
#include "kernel/core/collections/ListHeap.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/pools/ListPool.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct Element
{
    float time = 0.0f;
    Action<> action;
};

struct State
{
    // Recursive, because `Register` still holds it when `RegisterAbsolute` locks it again.
    std::recursive_mutex lock;
    float currentTime = 0.0f;
    ListHeap<Element> heap{AscendingBy(&Element::time)};
};

void AdvanceClock(float deltaTime, std::vector<Element>& due)
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    state.currentTime += deltaTime;
    // With the clock at 1.0 and a step of 0.5, tasks due at 1.25 and 1.5 are taken, and one due at
    // 1.75 stays.
    while (state.heap.Count() > 0 && state.heap[0].time <= state.currentTime)
        due.push_back(state.heap.Pop());
}

// Lets no exception out of a task, so that one failure does not cost the remaining due tasks their
// run.
void Run(const Element& task)
{
    const auto log = [](std::string_view what) {
        LogManager::FormatError("TimeScheduler task exception: {0}", what);
    };
    try
    {
        task.action.CallHeld();
    }
    catch (const std::exception& error)
    {
        log(error.what());
    }
    catch (...)
    {
        log(DescribeCurrentException());
    }
}

} // namespace

float TimeScheduler::CurrentTime()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    return state.currentTime;
}

void TimeScheduler::Register(float delaySeconds, Action<> action)
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    // Reading the clock and pushing the task happen under one lock, so no tick can advance the
    // clock in between and shorten the delay.
    RegisterAbsolute(state.currentTime + delaySeconds, std::move(action));
}

void TimeScheduler::RegisterAbsolute(float absoluteTime, Action<> action)
{
    // A time that is not a number never comes, and at the top of the heap it would hold up every other task.
    if (!action || std::isnan(absoluteTime))
        return;
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    state.heap.Push({absoluteTime, std::move(action)});
}

void TimeScheduler::Tick(float deltaTime)
{
    const ScratchList<Element> due;
    AdvanceClock(deltaTime, *due);
    // These tasks have already left the heap, so a `Clear` made by one of them does not stop the
    // others.
    std::ranges::for_each(*due, &Run);
}

void TimeScheduler::Clear()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    state.heap.Clear();
}

void TimeScheduler::Reset()
{
    auto& state = Immortal<State>();
    const std::lock_guard guard(state.lock);
    state.currentTime = 0.0f;
    state.heap.Clear();
}

} // namespace Orvane
