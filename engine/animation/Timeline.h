#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Orvane::Engine
{

/// Value tracks and timed events that a `TimelinePlayer` plays once through; a data asset.
class Timeline final : public Asset
{
public:
    /// In seconds. The timeline lasts at least up to its last key and event.
    float length = 0.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    float Duration() const;

    ORVANE_TYPE(Timeline, Asset, length, tracks, events)
};

/// The clock that moves a timeline player on.
enum class TimelineClock
{
    /// Game time, which the time scale slows and a pause stops.
    Game,
    /// Game time without the time scale.
    Unscaled,
};
ORVANE_ENUM(TimelineClock, Game, Unscaled)

/// Plays a timeline on its object after the update hooks, while playing: each frame the tracks write their
/// values at the new time, and the events between the old time and the new send their messages to the object,
/// in the order of the list. It stops at the end of the timeline and holds the last values. A player waits
/// for `Play`.
class TimelinePlayer final : public Component
{
public:
    Ref<Timeline> GetTimeline() const { return m_Timeline; }
    /// Stops at the start of the new timeline.
    void SetTimeline(Ref<Timeline> timeline);

    TimelineClock TimeUpdateMode() const { return m_Clock; }
    void SetTimeUpdateMode(TimelineClock clock) { m_Clock = clock; }

    /// In seconds from the start.
    double Time() const { return m_Time; }
    /// Moves to a moment of the timeline, which is clamped to it, passing no events; the next step plays
    /// the events at that very moment.
    void SetTime(double seconds);

    bool IsPlaying() const { return m_Playing; }
    /// Goes on from the current time; from the start once the end was reached.
    void Play();
    void Pause() { m_Playing = false; }
    /// Back to the start, without playing.
    void Stop();

private:
    void OnEnable() override;
    void OnDisable() override;

    static void AdvanceAll();
    void Advance(float seconds);
    void Rewind(double seconds);

    Ref<Timeline> m_Timeline;
    TimelineClock m_Clock = TimelineClock::Game;
    double m_Time = 0.0;
    bool m_Playing = false;
    /// Whether the next step also plays the events at the current time.
    bool m_AtMoment = true;
    /// Changes with each jump, so that events that jump stop the rest of their step.
    int m_Jumps = 0;
    std::vector<Action<float>> m_Writers;
    Ref<Timeline> m_BoundTimeline;

    ORVANE_TYPE(TimelinePlayer, Component, m_Timeline, m_Clock)
};

} // namespace Orvane::Engine
