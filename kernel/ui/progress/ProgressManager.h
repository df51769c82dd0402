#pragma once

#include "kernel/core/runtime/SingletonBehaviour.h"

namespace Orvane
{

/// The bar of a change of scene: the load fills the first part and the steps of `ProgressController` the
/// rest. Without a `UIProgressLoader` nothing is shown. Main thread only.
class ProgressManager
{
public:
    enum class Source
    {
        Scene = 0,
        Step = 1,
    };

    /// The load's share of the bar.
    static constexpr float ms_SceneTotal = 0.8f;

    ProgressManager() = delete;

    /// A total below 1 says that the source is done.
    static void ProgressUpdate(int current, int total, Source src);

    static void ProgressOn();
    static void ProgressOff();
    static void ProgressReset();
    static void ChooseBackground(int id);
    static void ChangeProgressStep(float step);
};

/// The chain of steps that follows a scene's load, at most one in a frame. A step calls `Step` when its work
/// is done, however much later that is.
class ProgressController final : public SingletonBehaviour<ProgressController>
{
public:
    /// Gets its own number, from 1, and the number of steps.
    using ProgressFunc = Engine::Action<int, int>;
    /// Gets the number of steps.
    using ProgressFinish = Engine::Action<int>;

    int StepCount() const { return static_cast<int>(m_FuncList.size()); }

    /// There is nothing to prepare.
    void Initialize() {}

    /// `Clear` drops the steps, and `Exit` the finish callback too.
    void Exit();
    void Clear();

    /// Makes the next step due in the coming frame, or takes that back.
    void ProgressOn() { m_Dirty = true; }
    void ProgressOff() { m_Dirty = false; }

    /// There is one finish callback. It comes a timer tick after the last step.
    void RegisterFinish(ProgressFinish finish) { m_Finish = std::move(finish); }
    void UnregisterFinish(const ProgressFinish& finish);

    void Register(ProgressFunc func);
    void Unregister(const ProgressFunc& func) { std::erase(m_FuncList, func); }

    void Step();

    /// Finishes if there are no steps.
    void SceneProgressEnd();

private:
    void OnUpdate() override;

    bool m_Dirty = false;
    int m_Current = 0;
    ProgressFinish m_Finish;
    std::vector<ProgressFunc> m_FuncList;

    ORVANE_TYPE(ProgressController, SingletonBehaviour<ProgressController>)
};

/// Hides an object when the steps are done, by taking over the controller's finish callback.
class ProgressFinishHider final : public Engine::Component
{
public:
    void Hide(int total);

private:
    void OnCreate() override;
    void OnDestroy() override;

    /// Its own object unless it is set.
    Engine::Ref<Engine::SceneObject> m_Hider;
    Engine::Ref<ProgressController> m_Controller;

    ORVANE_TYPE(ProgressFinishHider, Engine::Component, m_Hider)
};

} // namespace Orvane
