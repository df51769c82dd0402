#pragma once

#include "engine/base/Action.h"

#include <cstdint>
#include <type_traits>

namespace Orvane
{

/// The timer service: common timers count real time, frame timers count fixed steps. Times are milliseconds.
///
/// Each kind has its own ids, and 0 means no timer. Any thread may add and remove timers; callbacks run on
/// the thread that ticks. Timers that are due at the same time fire in no particular order.
class TimerManager
{
public:
    /// Calls `handler` after `start`, at the earliest in the next tick that advances the clock. With an
    /// `interval` of 1 or more it makes `repeatCount` calls in all, or with `loop` repeats until it is
    /// removed; a late tick makes up every missed call. Gives 0 for an empty handler.
    static std::uint32_t AddTimer(std::uint32_t start, Engine::Action<> handler, int interval = 0,
                                  int repeatCount = 0, bool loop = false);
    static std::uint32_t AddFrameTimer(std::uint32_t start, Engine::Action<> handler, int interval = 0,
                                       int repeatCount = 0, bool loop = false);

    /// The same for a handler with arguments. They follow it, ahead of `interval`, and are stored by value:
    ///
    ///     TimerManager::AddTimer(500, Action(this, &Turret::Fire), targetID, 100, 3);
    template <class First, class... Others, class... Rest>
    static std::uint32_t AddTimer(std::uint32_t start, Engine::Action<First, Others...> handler,
                                  Rest&&... rest)
    {
        return WithArguments<First, Others...>::Add(&AddTimer, start, handler, std::forward<Rest>(rest)...);
    }

    template <class First, class... Others, class... Rest>
    static std::uint32_t AddFrameTimer(std::uint32_t start, Engine::Action<First, Others...> handler,
                                       Rest&&... rest)
    {
        return WithArguments<First, Others...>::Add(&AddFrameTimer, start, handler,
                                                    std::forward<Rest>(rest)...);
    }

    /// Ends a timer without a call, also from its own callback. An unknown id is ignored.
    static void RemoveTimer(std::uint32_t timerID);
    static void RemoveFrameTimer(std::uint32_t timerID);

    /// Ends a timer and, if it was pending, calls it once on the calling thread.
    static void RemoveAndDoTimer(std::uint32_t timerID);
    static void RemoveAndDoFrameTimer(std::uint32_t timerID);

    /// Advances a clock and fires what is due; the very first `Tick` only starts its clock. An exception ends
    /// the timer that threw and reaches the caller; the other due timers fire in the next tick.
    static void Tick();
    static void FrameTick();

    /// These drop the timers uncalled and start the ids and the clock again.
    static void ClearCommonTimer();
    static void ClearFrameTimer();
    static void ResetCommonTimer();
    static void ResetFrameTimer();
    static void Clear();

private:
    using AddFunction = std::uint32_t (*)(std::uint32_t, Engine::Action<>, int, int, bool);

    /// A class, because parameters can only follow a pack that is already fixed.
    template <class... Args>
    struct WithArguments
    {
        static std::uint32_t Add(AddFunction add, std::uint32_t start, const Engine::Action<Args...>& handler,
                                 std::decay_t<Args>... args, int interval = 0, int repeatCount = 0,
                                 bool loop = false)
        {
            if (!handler)
                return 0;
            auto call = [handler, ... args = std::move(args)]() mutable { handler.CallHeld(args...); };
            return add(start, std::move(call), interval, repeatCount, loop);
        }
    };
};

} // namespace Orvane
