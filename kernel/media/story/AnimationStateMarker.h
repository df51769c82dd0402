#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/Timeline.h"

namespace Orvane
{

/// At its time, plays a named state on the animator of the receiver.
class AnimationStateMarker final : public Engine::TimelineMarker
{
public:
    const std::string& TriggerName() const { return m_TriggerName; }

private:
    std::string m_TriggerName;

    ORVANE_TYPE(AnimationStateMarker, Engine::TimelineMarker, m_TriggerName)
};

/// Hears the animation-state markers of the timeline on its object.
class AnimationStateReceiver final : public Engine::Component, public Engine::NotificationReceiver
{
public:
    void OnNotify(Engine::TimelinePlayer& origin, const Engine::TimelineMarker& marker) override;

private:
    Engine::Ref<Engine::Animator> m_Animator;

    ORVANE_TYPE(AnimationStateReceiver, Engine::Component, m_Animator)
};

} // namespace Orvane
