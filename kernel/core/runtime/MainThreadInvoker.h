#pragma once

#include "kernel/core/time/TimerManager.h"

namespace Orvane
{

/// Hands work to the main thread. `Driver::Invoke` is the same, for code above the boot folder.
class MainThreadInvoker
{
public:
    /// From any thread: runs `action` in the next `TimerManager::Tick` that advances the clock. Actions that
    /// are posted between two ticks run in no particular order.
    static void Invoke(Engine::Action<> action) { TimerManager::AddTimer(0, std::move(action)); }
};

} // namespace Orvane
