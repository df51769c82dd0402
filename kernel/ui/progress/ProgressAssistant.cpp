/*
 * Maps the progress of successive phases onto one growing bar and pushes the result to the
 * registered callback. The static functions and the component share one state: a setter moves the
 * target, the frame update creeps the shown fraction towards it, and `ShowProgress` turns that
 * fraction into a place on the bar. Ending a phase or the bar takes two steps: it is drawn full at
 * once, and the move to the next phase or the hiding waits for a later frame.
 */
#include "kernel/ui/progress/ProgressAssistant.h"

#include "engine/base/Immortal.h"
#include "engine/math/Scalar.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float OnePercent = 0.01f;

struct BarState
{
    /// The phase's own fractions.
    float current = 0.0f;
    float realProgress = 0.0f;
    /// Where the phase lies on the bar.
    float phaseBegin = 0.0f;
    float phaseEnd = ProgressAssistant::mc_PhaseShare;
    /// The phase is over: it has shown itself full.
    bool phaseEnded = false;
    ProgressAssistant::ProgressFunc progressFunc;
    ProgressAssistant::ProgressHide hideFunc;
    Ref<SceneObject> self;
};

BarState& State()
{
    return Immortal<BarState>();
}

/// Runs `action` in a timer tick of a frame after this one, so that what this frame shows is drawn first: a
/// tick later in this frame would otherwise take it away unseen.
void AfterThisFrame(Action<> action)
{
    MainThreadInvoker::Invoke([frame = FrameTime::Count(), action = std::move(action)] {
        // A retry in the same frame captures the same number again, so the action keeps waiting
        // until the count changes.
        if (FrameTime::Count() == frame)
            return AfterThisFrame(action);
        action();
    });
}

void DropCallbacks()
{
    State().progressFunc = nullptr;
    State().hideFunc = nullptr;
}

} // namespace

void ProgressAssistant::OnCreate()
{
    State().self = Owner();
    // A target that was set before the assistant is created is lost here.
    ResetProgress();
}

void ProgressAssistant::OnDestroy()
{
    DropCallbacks();
    State().self = nullptr;
}

void ProgressAssistant::ProgressUpdate(int percent)
{
    // The argument's type picks the overload: 1 is one percent of the phase, 1.0f is all of it.
    ProgressUpdate(float(percent) * OnePercent);
}

void ProgressAssistant::ProgressUpdate(float fraction)
{
    State().realProgress = Clamp01(fraction);
}

void ProgressAssistant::ProgressRollback()
{
    const BarState& state = State();
    // An untouched phase is not drawn full, so a second rollback after the first has taken effect
    // uses up no further share.
    if (state.current <= 0.0f && state.realProgress <= 0.0f && !state.phaseEnded)
    {
        MainThreadInvoker::Invoke([] { State().realProgress = 0.0f; });
        return;
    }
    LimitProgress();
    AfterThisFrame(&NextPhase);
}

void ProgressAssistant::NextPhase()
{
    BarState& state = State();
    // The first call clears the flag, so two rollbacks in one frame advance the bar once.
    if (state.phaseEnded)
    {
        // The start moves first, as the new end is derived from it: 0 to 0.5 is followed by 0.5 to
        // 0.75, then 0.75 to 0.875.
        state.phaseBegin = state.phaseEnd;
        state.phaseEnd += (1.0f - state.phaseBegin) * mc_PhaseShare;
    }
    state.phaseEnded = false;
    state.current = 0.0f;
    state.realProgress = 0.0f;
    ShowProgress();
}

void ProgressAssistant::ProgressFinished(Action<> finished)
{
    // Stretching the phase first makes `LimitProgress` draw 1: from a start of 0.5 that is 0.5 + 1
    // * (1 - 0.5).
    State().phaseEnd = 1.0f;
    LimitProgress();
    AfterThisFrame([finished = std::move(finished)] {
        HideProgress();
        finished();
    });
}

void ProgressAssistant::Show()
{
    ResetProgress();
    UIUtils::SetActive(State().self, true);
}

void ProgressAssistant::Hide()
{
    UIUtils::SetActive(State().self, false);
}

void ProgressAssistant::Register(ProgressFunc func)
{
    State().progressFunc = std::move(func);
}

void ProgressAssistant::Register(ProgressHide func)
{
    State().hideFunc = std::move(func);
}

void ProgressAssistant::Unregister(const ProgressFunc& func)
{
    if (State().progressFunc == func)
        State().progressFunc = nullptr;
}

void ProgressAssistant::Unregister(const ProgressHide& func)
{
    if (State().hideFunc == func)
        State().hideFunc = nullptr;
}

void ProgressAssistant::Clear()
{
    // The callbacks go first, so the old indicator is not told of the fall to 0.
    DropCallbacks();
    ResetProgress();
}

void ProgressAssistant::ResetProgress()
{
    BarState& state = State();
    state.phaseBegin = 0.0f;
    state.phaseEnd = mc_PhaseShare;
    state.phaseEnded = false;
    state.current = 0.0f;
    state.realProgress = 0.0f;
    ShowProgress();
}

void ProgressAssistant::LimitProgress()
{
    // The target is at most 1, so `UpdateProgress` has nothing left to creep to.
    State().current = 1.0f;
    State().phaseEnded = true;
    ShowProgress();
}

void ProgressAssistant::ShowProgress()
{
    const BarState& state = State();
    // Half of a phase from 0.5 to 0.75 gives 0.5 + 0.5 * 0.25 = 0.625.
    state.progressFunc(state.phaseBegin + state.current * (state.phaseEnd - state.phaseBegin));
}

void ProgressAssistant::UpdateProgress()
{
    if (BarState& state = State(); state.current < state.realProgress)
    {
        // The last step stops at the target: 0.25 shown with a target of 0.255 becomes 0.255, not
        // 0.26.
        state.current = std::min(state.current + mc_Step, state.realProgress);
        ShowProgress();
    }
}

void ProgressAssistant::HideProgress()
{
    State().hideFunc();
}

} // namespace Orvane
