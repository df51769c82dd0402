#pragma once

#include "engine/base/DateTime.h"
#include "engine/scene/Component.h"
#include "kernel/core/runtime/PauseState.h"

namespace Orvane
{

/// The driver's companion: the long-lived host of routines, the second main-thread posting point, and the
/// relay of pause, focus and quit to the actions that the game-logic module registers. On quit it shuts down
/// the entity world and saves the local databases.
class DriverAssistant final : public Engine::Component
{
public:
    static constexpr float mc_TSPause = PauseState::mc_TSPause;
    /// Seconds of pause after which the time-out action runs on resume.
    static constexpr float mc_Timeout = 600.0f;

    static Engine::Ref<DriverAssistant> Instance();
    static bool Pause() { return PauseState::Pause(); }
    static bool TimeScalePause() { return PauseState::TimeScalePause(); }
    static bool Focus();

    /// From any thread: runs `action` on the main thread in the next real-time timer tick.
    static void Invoke(Engine::Action<> action);

    /// The first step runs inside the call. Without a live assistant it logs an error and gives no handle.
    static Engine::RoutineHandle CoroutineOn(Engine::Routine routine);
    static void CoroutineOff(const Engine::RoutineHandle& routine);

    static void RecoverTimeScale();
    static void TinyTimeScale() { SetTimeScale(mc_TSPause); }
    /// Returns the previous scale.
    static float SetTimeScale(float scale);

    void RegisterFunc(Engine::Action<> update, Engine::Action<> fixedUpdate);
    void UnregisterFunc();
    void RegisterAppFunc(Engine::Action<> timeout, Engine::Action<> quit, Engine::Action<bool> pause,
                         Engine::Action<bool> focus);
    void UnregisterAppFunc();
    void RegisterOnceAction(Engine::Action<> action);
    void DoOnceAction();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;
    void OnDestroy() override;

    Engine::Action<> m_OnceAction;
    Engine::Action<> m_Timeout;
    Engine::Action<> m_Update;
    Engine::Action<> m_FixedUpdate;
    Engine::Action<> m_Quit;
    Engine::Action<bool> m_Pause;
    Engine::Action<bool> m_Focus;

    ORVANE_TYPE(DriverAssistant, Engine::Component)
};

/// Publishes the compute program of the flocking computation that the first scene assigns.
class ComputeAssistant final : public Engine::Component
{
public:
    static Engine::Ref<ComputeAssistant> Instance();

    std::string boidComputer;

private:
    void OnCreate() override;

    ORVANE_TYPE(ComputeAssistant, Engine::Component, boidComputer)
};

} // namespace Orvane
