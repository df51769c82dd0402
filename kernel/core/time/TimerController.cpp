/*
 * Advances a clock of milliseconds and fires the timers that have come due. `Tick` adds the
 * elapsed time, then takes due timers out of the queue one by one, calls each without the lock and
 * queues it again if it repeats. During its call a timer is listed in `m_Running` instead of the
 * queue, which is how a removal made meanwhile can still stop it from repeating. The derived
 * controllers differ only in how they measure elapsed time.
 */
#include "kernel/core/time/TimerController.h"

#include "engine/base/Numeric.h"
#include "engine/scene/FrameTime.h"

#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Added to every first due time, so that a timer never fires in the tick that adds it.
constexpr std::uint64_t mc_Offset = 1;

constexpr float mc_MillisecondsPerSecond = 1000.0f;

} // namespace

struct TimerControllerBase::TimerData
{
    Action<> action;
    int repeatInterval = 0;
    int repeatCount = 0;
    bool loop = false;
    std::uint32_t timerID = 0;
    std::uint64_t nextTick = 0;

    // Runs before each call and stops at 0. A repeating timer with a count of 3 is left with 2, 1
    // and 0 and so makes three calls; counts of 0 and 1 both give one.
    void CostCount() { repeatCount = std::max(repeatCount, 1) - 1; }

    /// A timer whose target is gone could only repeat in vain.
    bool IsRepeat() const { return repeatInterval >= 1 && (loop || repeatCount > 0) && action.IsAlive(); }
};

std::uint32_t TimerControllerBase::AddTimer(std::uint32_t start, Action<> handler, int interval,
                                            int repeatCount, bool loop)
{
    const auto timer =
        std::make_shared<TimerData>(TimerData{std::move(handler), interval, repeatCount, loop});

    const std::lock_guard guard(m_QueueLocker);
    timer->timerID = TakeTimerID();
    timer->nextTick = m_Tick + start + mc_Offset;
    m_Queue.Enqueue(timer->timerID, timer, timer->nextTick);
    return timer->timerID;
}

void TimerControllerBase::RemoveTimer(std::uint32_t timerID)
{
    Withdraw(timerID);
}

void TimerControllerBase::RemoveAndDoTimer(std::uint32_t timerID)
{
    // A timer that is in the middle of its call is only struck off, not returned, so it is not
    // called a second time.
    if (const Timer timer = Withdraw(timerID))
        timer->action.CallHeld();
}

void TimerControllerBase::Tick()
{
    {
        // The block ends the lock before the loop, since `BeginDueCall` locks the same mutex,
        // which is not recursive.
        const std::lock_guard guard(m_QueueLocker);
        m_Tick += TickElapsed();
    }
    while (const Timer timer = BeginDueCall())
    {
        try
        {
            timer->action.CallHeld();
        }
        catch (...)
        {
            // Strikes the timer off without queueing it again; timers not yet taken out stay
            // queued for the next tick.
            EndCall(timer, false);
            throw;
        }
        EndCall(timer, true);
    }
}

void TimerControllerBase::Clear()
{
    // Declared ahead of the guard and so destroyed after it, once the mutex is free.
    std::vector<Timer> destroyedAfterUnlocking;

    const std::lock_guard guard(m_QueueLocker);
    destroyedAfterUnlocking = m_Queue.Values();
    m_Queue.Clear();
    // A timer that is being called now is dropped too: `EndCall` will not find it and will not put
    // it into the emptied queue.
    m_Running.clear();
    m_NextTimerID = 0;
    m_HaveIDsWrapped = false;
    m_Tick = 0;
}

// The largest id is followed by 0, which is skipped, and then by 1. Only after that wrap can an id
// still be in use, so the search through all timers is spared until then.
std::uint32_t TimerControllerBase::TakeTimerID()
{
    do
    {
        if (++m_NextTimerID == 0)
            m_HaveIDsWrapped = true;
    } while (m_NextTimerID == 0 || (m_HaveIDsWrapped && IsInUse(m_NextTimerID)));
    return m_NextTimerID;
}

bool TimerControllerBase::IsInUse(std::uint32_t timerID) const
{
    const auto hasID = [timerID](const Timer& timer) { return timer->timerID == timerID; };
    return std::ranges::any_of(m_Running, hasID) || std::ranges::any_of(m_Queue.Values(), hasID);
}

TimerControllerBase::Timer TimerControllerBase::Withdraw(std::uint32_t timerID)
{
    const std::lock_guard guard(m_QueueLocker);
    std::erase_if(m_Running, [timerID](const Timer& timer) { return timer->timerID == timerID; });
    return m_Queue.Remove(timerID);
}

TimerControllerBase::Timer TimerControllerBase::BeginDueCall()
{
    const std::lock_guard guard(m_QueueLocker);
    Timer head = m_Queue.Peek();
    if (!head || head->nextTick > m_Tick)
        return nullptr;
    m_Running.push_back(m_Queue.Dequeue());
    head->CostCount();
    return head;
}

void TimerControllerBase::EndCall(const Timer& timer, bool mayRepeat)
{
    const std::lock_guard guard(m_QueueLocker);
    // Compares the pointer, not the id: after a `Clear` the ids start again, and a new timer may
    // bear the same one.
    const bool isStillWanted = std::erase(m_Running, timer) > 0;
    if (!isStillWanted || !mayRepeat || !timer->IsRepeat())
        return;
    // Counts from the due time, not from the clock. A timer due at 101 with an interval of 100,
    // met by a clock at 350, is called for 101, 201 and 301 in the same `Tick`, then waits for
    // 401.
    timer->nextTick += static_cast<std::uint64_t>(timer->repeatInterval);
    m_Queue.Enqueue(timer->timerID, timer, timer->nextTick);
}

std::uint32_t TimerCommonController::TickElapsed()
{
    // The stopwatch runs on, so the fraction of a millisecond that one tick leaves over counts in a later
    // one.
    const std::int64_t total = m_Stopwatch.ElapsedMilliseconds();
    m_Stopwatch.Start();
    // Readings of 16 and then 33 give steps of 16 and 17.
    return static_cast<std::uint32_t>(total - std::exchange(m_CountedMilliseconds, total));
}

std::uint32_t TimerFrameController::TickElapsed()
{
    const int step = RoundToInt(FrameTime::FixedDelta() * mc_MillisecondsPerSecond);
    // A negative step would become a huge one in the unsigned cast. A fixed step of 0.02 seconds
    // gives 20.
    return static_cast<std::uint32_t>(std::max(step, 0));
}

} // namespace Orvane
