#pragma once

#include "engine/scene/Component.h"

namespace Orvane
{

/// Runs the routines that need a long-lived owner, such as heartbeats and downloads. For the main thread.
class RoutineHost
{
public:
    /// The driver's assistant names itself when it is created. Its routines end with it.
    static void SetHost(Engine::Ref<Engine::Component> host);
    static bool HasHost();

    /// The first step runs inside the call. Without a host it logs an error, and nothing runs.
    static Engine::RoutineHandle CoroutineOn(Engine::Routine routine);

    /// Ignores a routine that is not running.
    static void CoroutineOff(const Engine::RoutineHandle& routine) { routine.Stop(); }
};

} // namespace Orvane
