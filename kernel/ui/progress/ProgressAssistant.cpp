#include "kernel/ui/progress/ProgressAssistant.h"

#include "engine/base/Immortal.h"
#include "engine/math/Scalar.h"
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
    float current = 0.0f;
    float realProgress = 0.0f;
    ProgressAssistant::ProgressFunc progressFunc;
    ProgressAssistant::ProgressHide hideFunc;
    Ref<SceneObject> self;
};

BarState& State()
{
    return Immortal<BarState>();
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
    ResetProgress();
}

void ProgressAssistant::OnDestroy()
{
    DropCallbacks();
    State().self = nullptr;
}

void ProgressAssistant::ProgressUpdate(int percent)
{
    ProgressUpdate(float(percent) * OnePercent);
}

void ProgressAssistant::ProgressUpdate(float fraction)
{
    State().realProgress = Clamp01(fraction);
}

void ProgressAssistant::ProgressRollback()
{
    LimitProgress();
    MainThreadInvoker::Invoke(&ResetProgress);
}

void ProgressAssistant::ProgressFinished(Action<> finished)
{
    LimitProgress();
    MainThreadInvoker::Invoke([finished = std::move(finished)] {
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
    DropCallbacks();
    ResetProgress();
}

void ProgressAssistant::ResetProgress()
{
    State().current = 0.0f;
    State().realProgress = 0.0f;
    ShowProgress();
}

void ProgressAssistant::LimitProgress()
{
    State().current = 1.0f;
    ShowProgress();
}

void ProgressAssistant::ShowProgress()
{
    State().progressFunc(State().current);
}

void ProgressAssistant::UpdateProgress()
{
    if (BarState& state = State(); state.current < state.realProgress)
    {
        state.current = std::min(state.current + mc_Step, state.realProgress);
        ShowProgress();
    }
}

void ProgressAssistant::HideProgress()
{
    State().hideFunc();
}

} // namespace Orvane
