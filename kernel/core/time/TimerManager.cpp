/*
 * Passes each call on to one of two shared controllers, one for real time and one for fixed steps.
 * The two number their timers separately, so an id must go back to the functions of the kind that
 * gave it. Due timers fire only from `Tick` and `FrameTick`, each serving its own kind.
 */
#include "kernel/core/time/TimerManager.h"

#include "engine/base/Immortal.h"
#include "kernel/core/time/TimerController.h"

namespace Orvane
{

using namespace Engine;

namespace
{

TimerControllerBase& CommonTimer()
{
    return Immortal<TimerCommonController>();
}

TimerControllerBase& FrameTimer()
{
    return Immortal<TimerFrameController>();
}

} // namespace

std::uint32_t TimerManager::AddTimer(std::uint32_t start, Action<> handler, int interval, int repeatCount,
                                     bool loop)
{
    // Empty handlers are turned away here, because the controller queues whatever it is given.
    return handler ? CommonTimer().AddTimer(start, std::move(handler), interval, repeatCount, loop) : 0;
}

std::uint32_t TimerManager::AddFrameTimer(std::uint32_t start, Action<> handler, int interval,
                                          int repeatCount, bool loop)
{
    return handler ? FrameTimer().AddTimer(start, std::move(handler), interval, repeatCount, loop) : 0;
}

void TimerManager::RemoveTimer(std::uint32_t timerID)
{
    // 0 is what adding an empty handler gives, so callers can hand back any result without
    // checking it.
    if (timerID != 0)
        CommonTimer().RemoveTimer(timerID);
}

void TimerManager::RemoveFrameTimer(std::uint32_t timerID)
{
    if (timerID != 0)
        FrameTimer().RemoveTimer(timerID);
}

void TimerManager::RemoveAndDoTimer(std::uint32_t timerID)
{
    if (timerID != 0)
        CommonTimer().RemoveAndDoTimer(timerID);
}

void TimerManager::RemoveAndDoFrameTimer(std::uint32_t timerID)
{
    if (timerID != 0)
        FrameTimer().RemoveAndDoTimer(timerID);
}

void TimerManager::Tick()
{
    CommonTimer().Tick();
}

void TimerManager::FrameTick()
{
    FrameTimer().Tick();
}

void TimerManager::ClearCommonTimer()
{
    CommonTimer().Clear();
}

void TimerManager::ClearFrameTimer()
{
    FrameTimer().Clear();
}

void TimerManager::ResetCommonTimer()
{
    // Has the same effect as `ClearCommonTimer`, since the controller's `Reset` just calls its
    // `Clear`.
    CommonTimer().Reset();
}

void TimerManager::ResetFrameTimer()
{
    FrameTimer().Reset();
}

void TimerManager::Clear()
{
    // Each controller is cleared under its own lock, so another thread may add a common timer
    // before the frame timers are gone.
    ClearCommonTimer();
    ClearFrameTimer();
}

} // namespace Orvane
