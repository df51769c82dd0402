/*
 * Remembers one component and starts routines on it, so that callers need no component of their
 * own. `SetHost` has to come before the first `CoroutineOn`.
 */
#include "kernel/core/runtime/RoutineHost.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    Ref<Component> host;
};

} // namespace

void RoutineHost::SetHost(Ref<Component> host)
{
    Immortal<State>().host = host;
}

bool RoutineHost::HasHost()
{
    return static_cast<bool>(Immortal<State>().host);
}

RoutineHandle RoutineHost::CoroutineOn(Routine routine)
{
    // Tested before the host, so an empty routine gives an empty handle without an error.
    if (!routine)
        return {};
    if (!HasHost())
    {
        LogManager::Error("DriverAssistant instance is null!");
        return {};
    }
    return Immortal<State>().host->StartRoutine(std::move(routine));
}

} // namespace Orvane
