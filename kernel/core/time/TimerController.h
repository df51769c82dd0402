#pragma once

#include "engine/base/Action.h"
#include "engine/base/Clock.h"
#include "kernel/core/collections/KeyedPriorityQueue.h"

#include <cstdint>
#include <mutex>

namespace Orvane
{

/// One clock of whole milliseconds with its pending timers; `TimerManager` describes the operations.
///
/// Any thread may add, remove and clear. No callback runs, and none is destroyed, under the lock.
class TimerControllerBase
{
public:
    virtual ~TimerControllerBase() = default;

    std::uint32_t AddTimer(std::uint32_t start, Engine::Action<> handler, int interval = 0,
                           int repeatCount = 0, bool loop = false);
    void RemoveTimer(std::uint32_t timerID);
    void RemoveAndDoTimer(std::uint32_t timerID);

    void Tick();

    /// Both drop every timer uncalled and start the ids and the clock again.
    void Clear();
    void Reset() { Clear(); }

protected:
    /// The milliseconds by which this tick advances the clock. Called under the lock.
    virtual std::uint32_t TickElapsed() = 0;

private:
    struct TimerData;
    using Timer = std::shared_ptr<TimerData>;

    std::uint32_t TakeTimerID();
    bool IsInUse(std::uint32_t timerID) const;
    Timer Withdraw(std::uint32_t timerID);
    Timer BeginDueCall();
    void EndCall(const Timer& timer, bool mayRepeat);

    std::mutex m_QueueLocker;
    std::uint32_t m_NextTimerID = 0;
    bool m_HaveIDsWrapped = false;
    std::uint64_t m_Tick = 0;
    KeyedPriorityQueue<std::uint32_t, TimerData, std::uint64_t> m_Queue;

    /// The timers that are out of the queue for their call. One that is struck off here does not repeat.
    std::vector<Timer> m_Running;
};

/// Counts real time, from its first tick on.
class TimerCommonController final : public TimerControllerBase
{
    std::uint32_t TickElapsed() override;

    Engine::Stopwatch m_Stopwatch;
    std::int64_t m_CountedMilliseconds = 0;
};

/// Counts one fixed time step for each tick.
class TimerFrameController final : public TimerControllerBase
{
    std::uint32_t TickElapsed() override;
};

} // namespace Orvane
