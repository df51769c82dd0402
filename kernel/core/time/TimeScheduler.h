#pragma once

#include "engine/base/Action.h"

namespace Orvane
{

/// One-shot tasks on a clock of seconds that only its owner's `Tick` advances. Any thread may register.
class TimeScheduler
{
public:
    static float CurrentTime();

    /// A time that has passed is due at the next `Tick`. An empty action is ignored.
    static void Register(float delaySeconds, Engine::Action<> action);
    static void RegisterAbsolute(float absoluteTime, Engine::Action<> action);

    /// Runs what has come due, earliest first, and logs what a task throws. What a task registers waits for
    /// the next tick.
    static void Tick(float deltaTime);

    /// Both drop the pending tasks; `Reset` also sets the clock to 0.
    static void Clear();
    static void Reset();
};

} // namespace Orvane
