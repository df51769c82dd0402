#pragma once

#include "engine/animation/Timeline.h"
#include "engine/story/Flowchart.h"

namespace Orvane
{

/// Plays a cut-scene's timeline and, unless told otherwise, goes on when it stops. When the cut-scene stops,
/// the camera that follows the game takes over where the cut-scene's camera stood.
class PlayTimeline final : public Engine::Command
{
public:
    /// The stream name of the track whose output drives the main camera's brain.
    static constexpr std::string_view mc_CameraTrackName = "CameraTrack";

    std::string GetSummary() const override;
    Engine::Color GetButtonColor() const override;

private:
    void OnEnter() override;
    void Stopped();
    static void HandOverCamera();

    Engine::Ref<Engine::TimelinePlayer> m_Timeline;
    bool m_WaitUntilStopped = true;

    ORVANE_TYPE(PlayTimeline, Engine::Command, m_Timeline, m_WaitUntilStopped)
};

} // namespace Orvane
