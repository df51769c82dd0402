#pragma once

namespace Orvane
{

/// Whether the game stands still. For the main thread.
class PauseState
{
public:
    /// A time scale at or below this counts as a pause.
    static constexpr float mc_TSPause = 1e-5f;

    static bool Pause() { return ApplicationPause() || TimeScalePause(); }
    static bool TimeScalePause();

    /// What the platform last reported, as relayed by the driver's assistant.
    static bool ApplicationPause();
    static void SetApplicationPause(bool pause);
};

} // namespace Orvane
