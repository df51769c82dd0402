#pragma once

#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// The bar of start-up and of content updates. Callers set a target for the phase that runs, and while an
/// assistant is enabled the phase's shown value creeps up to it. The one registered indicator gets one bar
/// for the whole start, which only grows: each phase fills its share of what the phases before it left, half
/// of it, and the finish fills the rest. Main thread only.
class ProgressAssistant final : public Engine::Component
{
public:
    using ProgressFunc = Engine::Action<float>;
    using ProgressHide = Engine::Action<>;

    /// The creep of one frame, in the phase's own fraction.
    static constexpr float mc_Step = 0.01f;
    /// The part of the bar still free that a phase fills.
    static constexpr float mc_PhaseShare = 0.5f;

    /// A lower target does not take the shown value back.
    static void ProgressUpdate(int percent);
    static void ProgressUpdate(float fraction);

    // These show the phase full, and do the rest in the first timer tick of a later frame, once a frame has
    // shown it.

    /// Ends the phase, and from that tick on the next one starts from 0 in the share that follows, which
    /// also wipes a target that is set before that tick. A phase that has not moved is not over: the next
    /// one takes its share.
    static void ProgressRollback();
    /// Shows the whole bar full, then hides it and runs `finished`.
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

    /// A new bar, empty, with its first phase.
    static void ResetProgress();

    /// Shows the phase full, and leaves the target.
    static void LimitProgress();
    static void ShowProgress();
    static void UpdateProgress();
    static void HideProgress();

private:
    /// The phase that follows the one that ran, from 0.
    static void NextPhase();

    void OnCreate() override;
    void OnUpdate() override { UpdateProgress(); }
    void OnDestroy() override;

    ORVANE_TYPE(ProgressAssistant, Engine::Component)
};

} // namespace Orvane
