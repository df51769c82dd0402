#pragma once

#include "engine/base/Event.h"

namespace Orvane::Engine
{

/// The places in a frame where the other layers of the engine do their work. A whole frame is:
///
/// what other threads posted, `Initialization`, `Input`, start hooks, for each fixed step its hooks and
/// `FixedStep`, update hooks, routines and delayed calls, `Animation`, `Simulation`, late hooks,
/// `Presentation`, `Draw`, the routines that wait for the end of the frame, deferred destruction.
enum class Phase
{
    Initialization,
    Input,
    FixedStep,
    Animation,
    Simulation,
    Presentation,
    Draw,
    Shutdown, ///< Not part of a frame: once, when the scenes are gone and the assets are not. Join threads
              ///< here.
};

class MainLoop
{
public:
    /// A listener's exception is logged, and the others still run.
    static Event<>& On(Phase phase);

    /// Runs one frame that is exactly `seconds` of unscaled time after the last. Not from inside a frame.
    static void Step(double seconds);

    /// Runs one frame at the time of the clock. After a stall, game time moves on by a third of a second
    /// only.
    static void Tick();

    /// Tell the components; a state that has not changed is not told again.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);

    /// Asks whoever runs the frames to shut down. Safe in a signal handler.
    static void RequestQuit();
    static bool IsQuitRequested();

    /// What the program is to end with, 0 unless something says otherwise; the shutdown may still set it.
    static void SetExitStatus(int status);

    /// The quit hooks, then the destruction of the scenes, `Phase::Shutdown`, and the destruction of the
    /// rest. Then the frame times start again from zero, focused and not paused, for a new run. Gives the
    /// exit status of the run that ended, and starts the next one at 0.
    static int Shutdown();

private:
    template <class Hook, class... Args>
    static void TellComponents(Hook hook, Args... args);
    static void RunFrame(double unscaledDelta, double longestDelta);
};

} // namespace Orvane::Engine
