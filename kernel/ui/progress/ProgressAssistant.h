#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// The bar of start-up and of content updates. Callers set a target, and while an assistant is enabled the
/// shown value creeps up to it and goes to the one registered indicator. Main thread only.
class ProgressAssistant final : public Engine::Component
{
public:
    using ProgressFunc = Engine::Action<float>;
    using ProgressHide = Engine::Action<>;

    /// The creep of one frame.
    static constexpr float mc_Step = 0.01f;

    /// A lower target does not take the shown value back.
    static void ProgressUpdate(int percent);
    static void ProgressUpdate(float fraction);

    // These show the bar full, and do the rest in the next timer tick.

    /// Starts again from 0, which also wipes a target that is set before that tick.
    static void ProgressRollback();
    static void ProgressFinished(Engine::Action<> finished = {});
    static void ImmediateHide() { ProgressFinished(); }

    /// These switch the assistant's own object. `Show` starts from 0.
    static void Show();
    static void Hide();

    /// There is one callback of each kind. Only the one that is registered can be unregistered.
    static void Register(ProgressFunc func);
    static void Register(ProgressHide func);
    static void Unregister(const ProgressFunc& func);
    static void Unregister(const ProgressHide& func);

    /// Drops both callbacks and starts from 0.
    static void Clear();

    static void ResetProgress();

    /// Shows the bar full, and leaves the target.
    static void LimitProgress();
    static void ShowProgress();
    static void UpdateProgress();
    static void HideProgress();

private:
    void OnCreate() override;
    void OnUpdate() override { UpdateProgress(); }
    void OnDestroy() override;

    ORVANE_TYPE(ProgressAssistant, Engine::Component)
};

} // namespace Orvane
