#pragma once

#include "engine/base/Action.h"
#include "engine/scene/Routine.h"

#include <vector>

// Internal to the scene layer: runs the routines and delayed calls that components own.

namespace Orvane::Engine::Detail
{

struct RoutineState
{
    /// Runs the first step inside the call.
    static void Start(const std::shared_ptr<RoutineState>& state, Routine routine);

    /// Resumes what is due, in the order of starting.
    static void ResumeAll(bool atEndOfFrame);

    void Stop();

    bool IsDue(bool atEndOfFrame) const;
    void Resume();

    Routine outermost;
    std::vector<std::coroutine_handle<>> stack;
    Wait wait;
    double dueAt = 0;
    int suspendedInFrame = 0;
    bool resuming = false;
    bool over = false;
};

struct DelayedCall
{
    static void Schedule(std::shared_ptr<DelayedCall> call);

    /// Makes the calls that are due, the earliest first. A repeating call catches up on the times it missed.
    static void RunAll();

    Action<> action;
    double dueAt = 0;
    double interval = 0; ///< 0 for a single call.
    bool over = false;
};

} // namespace Orvane::Engine::Detail
