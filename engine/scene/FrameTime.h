#pragma once

namespace Orvane::Engine
{

/// The times of the running frame, in seconds. Game time follows the time scale and unscaled time does not;
/// both stand still within a frame. For the time of this very moment, ask `Clock`.
class FrameTime
{
public:
    /// The number of frames that have begun.
    static int Count();

    static float Now() { return static_cast<float>(NowPrecise()); }
    static double NowPrecise();
    static float UnscaledNow() { return static_cast<float>(UnscaledNowPrecise()); }
    static double UnscaledNowPrecise();

    /// The game time since the last frame; inside a fixed step, the step.
    static float Delta();
    static float UnscaledDelta();

    /// Whether game time, or unscaled time, has come to `moment`, give or take the rounding of summed steps.
    static bool HasReached(double moment) { return NowPrecise() + mc_Tolerance >= moment; }
    static bool HasReachedUnscaled(double moment) { return UnscaledNowPrecise() + mc_Tolerance >= moment; }

    /// 0 stops game time. A negative scale is refused. A change counts from the next frame.
    static float Scale();
    static void SetScale(float scale);

    /// 0.02 unless changed. A step that is not positive is refused.
    static float FixedDelta();
    static void SetFixedDelta(float step);

private:
    friend class MainLoop;

    static constexpr double mc_Tolerance = 1e-6;

    static void BeginFrame(double unscaledDelta, double longestDelta);

    /// Enters the next fixed step that is due; false, and back in the frame, when there is none.
    static bool NextFixedStep();

    /// Back before the first frame, with the default scale and step, once the main loop has shut down.
    static void Restart();
};

} // namespace Orvane::Engine
