/*
 * Forwards the engine's frame, pause, focus and quit callbacks to actions that other code
 * registers, and offers static entry points for routines, main-thread calls and the time scale.
 * The instances, the focus flag and the time of the last pause sit in one static state, while the
 * registered actions belong to the component and are dropped when it is destroyed. The callbacks
 * run a local copy of an action, so that an action may unregister or replace itself while it runs.
 */
#include "kernel/boot/DriverAssistant.h"

#include "engine/base/Clock.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct AssistantState
{
    Ref<DriverAssistant> instance;
    Ref<ComputeAssistant> compute;
    bool focus = true;
    // Starts at the first use of `State()`, so that `OnPause` has a real time to subtract even
    // before a first pause.
    DateTime lastPause = DateTime::UtcNow();
};

AssistantState& State()
{
    static AssistantState state;
    return state;
}

std::string_view BoolName(bool value)
{
    return value ? "True" : "False";
}

} // namespace

Ref<DriverAssistant> DriverAssistant::Instance()
{
    return State().instance;
}

bool DriverAssistant::Focus()
{
    return State().focus;
}

void DriverAssistant::Invoke(Action<> action)
{
    MainThreadInvoker::Invoke(std::move(action));
}

RoutineHandle DriverAssistant::CoroutineOn(Routine routine)
{
    return RoutineHost::CoroutineOn(std::move(routine));
}

void DriverAssistant::CoroutineOff(const RoutineHandle& routine)
{
    if (!State().instance)
    {
        LogManager::Error("DriverAssistant instance is null!");
        return;
    }
    RoutineHost::CoroutineOff(routine);
}

void DriverAssistant::RecoverTimeScale()
{
    if (TimeScalePause())
        SetTimeScale(1.0f);
}

// Gives back the scale that was in force, so a caller can restore it later. From 1.0,
// `SetTimeScale(0.5f)` returns 1.0; the same call again returns 0.5 and neither sets nor logs
// anything.
float DriverAssistant::SetTimeScale(float scale)
{
    const float previous = FrameTime::Scale();
    if (previous != scale)
    {
        FrameTime::SetScale(scale);
        LogManager::Debug(fmt::format("SetTimeScale: {}", scale));
    }
    return previous;
}

void DriverAssistant::RegisterFunc(Action<> update, Action<> fixedUpdate)
{
    m_Update = std::move(update);
    m_FixedUpdate = std::move(fixedUpdate);
}

void DriverAssistant::UnregisterFunc()
{
    m_Update = {};
    m_FixedUpdate = {};
}

// Replaces all four actions together; an empty argument drops the one registered before.
void DriverAssistant::RegisterAppFunc(Action<> timeout, Action<> quit, Action<bool> pause, Action<bool> focus)
{
    m_Timeout = std::move(timeout);
    m_Quit = std::move(quit);
    m_Pause = std::move(pause);
    m_Focus = std::move(focus);
}

void DriverAssistant::UnregisterAppFunc()
{
    RegisterAppFunc({}, {}, {}, {});
}

void DriverAssistant::RegisterOnceAction(Action<> action)
{
    // There is one slot: a second registration before `DoOnceAction` replaces the first, which
    // then never runs.
    m_OnceAction = std::move(action);
}

void DriverAssistant::DoOnceAction()
{
    if (!m_OnceAction)
        return;
    const Action<> action = std::move(m_OnceAction);
    // Emptied before the call, so that the action can register a successor without having it wiped
    // afterwards.
    m_OnceAction = {};
    action();
}

void DriverAssistant::OnCreate()
{
    State().instance = Ref<DriverAssistant>(this);
    // `CoroutineOn` and `CoroutineOff` go through `RoutineHost`, which gets this component as its
    // host here.
    RoutineHost::SetHost(Ref<Component>(this));
}

void DriverAssistant::OnUpdate()
{
    if (const Action<> update = m_Update)
        update();
}

void DriverAssistant::OnFixedUpdate()
{
    if (const Action<> fixedUpdate = m_FixedUpdate)
        fixedUpdate();
}

void DriverAssistant::OnPause(bool paused)
{
    LogManager::Debug(fmt::format("-----Game Pause( {} {} )-----", BoolName(paused), Clock::Seconds()));
    AssistantState& state = State();
    if (paused)
        state.lastPause = DateTime::UtcNow();
    else if (PauseState::ApplicationPause() &&
             (DateTime::UtcNow() - state.lastPause).TotalSeconds() >= mc_Timeout)
    {
        if (const Action<> timeout = m_Timeout)
            timeout();
    }
    PauseState::SetApplicationPause(paused);
    if (const Action<bool> pause = m_Pause)
        pause(paused);
}

void DriverAssistant::OnFocus(bool focused)
{
    LogManager::Debug(fmt::format("-----Game Focus( {} {} )-----", BoolName(focused), Clock::Seconds()));
    // Stored before the action runs, so that `Focus()` already gives the new value inside it.
    State().focus = focused;
    if (const Action<bool> focus = m_Focus)
        focus(focused);
}

void DriverAssistant::OnQuit()
{
    LogManager::Info(fmt::format("-----Game Quit( {} )-----", Clock::Seconds()));
    EntityWorldManager::Exit();
    // The databases are saved even when the module's quit action fails.
    if (const Action<> quit = m_Quit)
        LogManager::Guard(quit);
    // Comes after the quit action, which can therefore still change what the databases save.
    CoreDatabase::Exit();
}

void DriverAssistant::OnDestroy()
{
    StopAllRoutines();
    UnregisterFunc();
    UnregisterAppFunc();
    m_OnceAction = {};
}

Ref<ComputeAssistant> ComputeAssistant::Instance()
{
    return State().compute;
}

void ComputeAssistant::OnCreate()
{
    State().compute = Ref<ComputeAssistant>(this);
}

} // namespace Orvane
