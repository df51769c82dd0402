#pragma once

#include "engine/animation/Timeline.h"
#include "engine/scene/Component.h"

namespace Orvane
{

/// Holds a cut-scene's player paused from its creation until it is asked to play, on unscaled time unless
/// told otherwise. Failures of the player are logged and swallowed.
class TimeLineAssistant final : public Engine::Component
{
public:
    /// Moves the player to `time` seconds and plays from there.
    void Play(double time);
    void Stop();

    Engine::Ref<Engine::TimelinePlayer> Director() const { return m_Director; }

private:
    void OnCreate() override;
    void OnDestroy() override { m_Director = nullptr; }

    bool m_RealTime = true;
    Engine::Ref<Engine::TimelinePlayer> m_Director;

    ORVANE_TYPE(TimeLineAssistant, Engine::Component, m_RealTime, m_Director)
};

} // namespace Orvane
