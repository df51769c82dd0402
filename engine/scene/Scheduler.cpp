/*
 * Runs coroutine routines and delayed calls from one shared `Agenda`. A routine is resumed until
 * it truly waits, and `ResumeAll` later picks it up once its wait is due; delayed calls sit in a
 * map sorted by due time. Stopping only marks an entry as over where it may still be in use, and
 * the passes drop it later.
 */
#include "engine/scene/Scheduler.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/scene/FrameTime.h"

#include <map>

namespace Orvane::Engine
{
namespace Detail
{
namespace
{

struct Agenda
{
    std::vector<std::shared_ptr<RoutineState>> routines;
    // Keyed by `dueAt`; a call's due time may change only while it is out of the map.
    std::multimap<double, std::shared_ptr<DelayedCall>> calls;
    std::vector<std::shared_ptr<DelayedCall>> newCalls;
};

} // namespace

void Suspend(RoutineState& state, const Wait& wait)
{
    const bool unscaled = wait.kind == Wait::Kind::UnscaledTime;
    const double now = unscaled ? FrameTime::UnscaledNowPrecise() : FrameTime::NowPrecise();
    state.wait = wait;
    // A zero or negative wait is due at once by the clock, but the frame number below still holds
    // it back until the next frame.
    state.dueAt = now + (wait.seconds > 0 ? wait.seconds : 0);
    state.suspendedInFrame = FrameTime::Count();
}

void Descend(RoutineState& state, std::coroutine_handle<> inner)
{
    state.stack.push_back(inner);
}

void RoutineState::Start(const std::shared_ptr<RoutineState>& state, Routine routine)
{
    // Must come before the move below, which takes the handle out of `routine`.
    routine.m_Handle.promise().m_State = state.get();
    state->stack.push_back(routine.m_Handle);
    state->outermost = std::move(routine);
    Immortal<Agenda>().routines.push_back(state);
    state->Resume();
}

void RoutineState::ResumeAll(bool atEndOfFrame)
{
    auto& routines = Immortal<Agenda>().routines;
    // The count is fixed up front: a routine started during the pass has already run its first
    // step and waits for the next pass. Indexing survives the reallocation that such a start may
    // cause.
    for (std::size_t i = 0, count = routines.size(); i < count; ++i)
    {
        RoutineState& state = *routines[i];
        RunGuarded([&] {
            if (!state.over && state.IsDue(atEndOfFrame))
                state.Resume();
        });
    }
    std::erase_if(routines, [](const auto& state) { return state->over; });
}

void RoutineState::Stop()
{
    over = true;
    // A coroutine cannot be destroyed while it is running. When it stops itself, `Resume` calls
    // `Stop` again after `resuming` is cleared.
    if (!resuming)
        outermost = {};
}

bool RoutineState::IsDue(bool atEndOfFrame) const
{
    // End-of-frame waits are due only in the end-of-frame pass, and other waits only in the
    // ordinary one.
    if (atEndOfFrame || wait.kind == Wait::Kind::EndOfFrame)
        return atEndOfFrame && wait.kind == Wait::Kind::EndOfFrame;
    if (wait.kind == Wait::Kind::Operation)
        return wait.isDone(wait.operation);
    if (suspendedInFrame == FrameTime::Count())
        return false;
    return wait.kind == Wait::Kind::UnscaledTime ? FrameTime::HasReachedUnscaled(dueAt)
                                                 : FrameTime::HasReached(dueAt);
}

void RoutineState::Resume()
{
    // Inner routines are entered and left by this loop, so that no chain of them deepens the native stack.
    resuming = true;
    for (bool waiting = false; !waiting && !over && !stack.empty();)
    {
        const std::coroutine_handle<> current = stack.back();
        current.resume();
        if (current.done())
            stack.pop_back();
        else
            waiting = stack.back() == current;
    }
    resuming = false;

    // Must precede `Stop`, which destroys the frame that holds the exception.
    if (const std::exception_ptr failure = outermost.m_Handle.promise().m_Failure)
        RunGuarded([&] { std::rethrow_exception(failure); });
    if (over || stack.empty())
        Stop();
}

void DelayedCall::Schedule(std::shared_ptr<DelayedCall> call)
{
    Immortal<Agenda>().newCalls.push_back(std::move(call));
}

void DelayedCall::RunAll()
{
    // What is scheduled during the pass waits for the next, or a call that schedules itself would never end
    // it.
    auto& agenda = Immortal<Agenda>();
    // Calls with equal due times keep the order in which they were scheduled.
    for (const auto& call : std::exchange(agenda.newCalls, {}))
        agenda.calls.emplace(call->dueAt, call);

    while (!agenda.calls.empty() && FrameTime::HasReached(agenda.calls.begin()->first))
    {
        const std::shared_ptr<DelayedCall> call = agenda.calls.extract(agenda.calls.begin()).mapped();
        if (call->over)
            continue;

        call->over = call->interval == 0;
        // Requeued before it runs, so the loop catches up: due at 1.0 with interval 0.5, at time
        // 2.2 it runs for 1.0, 1.5 and 2.0, and 2.5 stays queued.
        if (!call->over)
            agenda.calls.emplace(call->dueAt += call->interval, call);
        RunGuarded(call->action);
    }
}

} // namespace Detail

bool RoutineHandle::IsRunning() const
{
    const auto state = m_State.lock();
    return state && !state->over;
}

void RoutineHandle::Stop() const
{
    if (const auto state = m_State.lock())
        state->Stop();
}

} // namespace Orvane::Engine
