/*
 * Runs the engine frame by frame. `Step` and `Tick` settle how much time has passed and hand it to
 * `RunFrame`, which works through hooks, phases, routines and destruction in a fixed order.
 * `Shutdown` ends a run and resets the shared state so that another can follow.
 */
#include "engine/scene/MainLoop.h"

#include "engine/base/Clock.h"
#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/base/MainThread.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace Orvane::Engine
{
namespace
{

struct Loop
{
    std::array<Event<>, static_cast<std::size_t>(Phase::Shutdown) + 1> phases;
    std::optional<double> lastTick;
    bool inFrame = false;
    bool paused = false;
    bool focused = true;
};

// Atomics set up at compile time and kept outside `Loop`, so that a quit request touches nothing
// that must first be constructed.
constinit std::atomic<bool> quitRequested = false;
constinit std::atomic<int> exitStatus = 0;

void Run(Phase phase)
{
    RaiseGuarded(MainLoop::On(phase));
}

} // namespace

Event<>& MainLoop::On(Phase phase)
{
    return Immortal<Loop>().phases.at(static_cast<std::size_t>(phase));
}

void MainLoop::Step(double seconds)
{
    if (!(seconds >= 0 && std::isfinite(seconds)))
        throw std::invalid_argument(fmt::format("A frame cannot take {} seconds.", seconds));
    // The time serves as its own limit, so a step is never shortened.
    RunFrame(seconds, seconds);
}

void MainLoop::Tick()
{
    constexpr double longestDelta = 1.0 / 3.0;
    const double now = Clock::Seconds();
    // The first tick of a run has no predecessor and takes zero seconds.
    const double previous = std::exchange(Immortal<Loop>().lastTick, now).value_or(now);
    RunFrame(now - previous, longestDelta);
}

void MainLoop::RunFrame(double unscaledDelta, double longestDelta)
{
    auto& loop = Immortal<Loop>();
    // The flag stays set when this throws, because the outer frame is still running.
    if (std::exchange(loop.inFrame, true))
        throw std::logic_error("A frame cannot run inside another.");

    FrameTime::BeginFrame(unscaledDelta, longestDelta);
    MainThread::RunPosted();
    Run(Phase::Initialization);
    Run(Phase::Input);
    Component::RunStartHooks();
    // May run no step or several: at normal scale and the default step of 0.02, a third of a
    // second holds 16 or 17.
    while (FrameTime::NextFixedStep())
    {
        Component::RunFrameHooks(Component::FixedUpdate);
        Run(Phase::FixedStep);
    }
    Component::RunFrameHooks(Component::Update);
    Detail::RoutineState::ResumeAll(false);
    Detail::DelayedCall::RunAll();
    Run(Phase::Animation);
    Run(Phase::Simulation);
    Component::RunFrameHooks(Component::LateUpdate);
    Run(Phase::Presentation);
    Run(Phase::Draw);
    Detail::RoutineState::ResumeAll(true);
    Objects::Collect();
    loop.inFrame = false;
}

template <class Hook, class... Args>
void MainLoop::TellComponents(Hook hook, Args... args)
{
    for (const Ref<Component>& component : SceneObject::FindComponents<Component>())
    {
        // Checked at each turn, as an earlier component's hook may have destroyed this one.
        if (component && component->m_Created)
            RunGuarded(hook, *component, args...);
    }
}

void MainLoop::SetPaused(bool paused)
{
    if (std::exchange(Immortal<Loop>().paused, paused) != paused)
        TellComponents(&Component::OnPause, paused);
}

void MainLoop::SetFocused(bool focused)
{
    if (std::exchange(Immortal<Loop>().focused, focused) != focused)
        TellComponents(&Component::OnFocus, focused);
}

void MainLoop::RequestQuit()
{
    quitRequested = true;
}

bool MainLoop::IsQuitRequested()
{
    return quitRequested;
}

void MainLoop::SetExitStatus(int status)
{
    exitStatus = status;
}

int MainLoop::Shutdown()
{
    TellComponents(&Component::OnQuit);
    for (const Ref<SceneObject>& root : SceneManager::AllRoots())
        DestroyNow(root);
    Run(Phase::Shutdown);
    MainThread::DropPosted();
    Objects::DestroyAll();

    // A later frame begins a new run of the engine.
    auto& loop = Immortal<Loop>();
    loop.lastTick.reset();
    loop.paused = false;
    loop.focused = true;
    quitRequested = false;
    FrameTime::Restart();
    // Read last, so that a status set by a quit hook, a destroy hook or a shutdown listener still
    // counts.
    return exitStatus.exchange(0);
}

} // namespace Orvane::Engine
