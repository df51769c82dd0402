#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Orvane::Engine
{

class TimelinePlayer;
struct TimelineClip;

/// A clip as its behaviour sees it in one call: where the clip stands in its own time.
struct ClipPlayable
{
    TimelinePlayer& director;
    const TimelineClip& clip;
    /// Seconds since the clip's start, times its speed.
    double localTime = 0.0;
    /// The playing has passed the clip's end; false while it only paused.
    bool ended = false;
    /// What the player binds to the clip's track; null for nothing.
    Ref<Object> binding;

    double Duration() const;
    double Speed() const;
    /// The speed of the player that plays the clip.
    float RootSpeed() const;
};

/// What a clip makes for each playing of its timeline. It hears the playing start and stop, the clip begin
/// (play) and end or pause, and each frame in between with the object bound to the clip's track.
class ClipBehaviour
{
public:
    virtual ~ClipBehaviour() = default;

    virtual void OnGraphStart(const ClipPlayable& /*playable*/) {}
    virtual void OnGraphStop(const ClipPlayable& /*playable*/) {}
    virtual void OnBehaviourPlay(const ClipPlayable& /*playable*/) {}
    virtual void OnBehaviourPause(const ClipPlayable& /*playable*/) {}
    virtual void ProcessFrame(const ClipPlayable& /*playable*/, Ref<Object> /*binding*/) {}
};

/// What a clip plays; content names the kind with a type tag.
class ClipAsset
{
public:
    virtual ~ClipAsset() = default;

    /// Null plays nothing.
    virtual std::shared_ptr<ClipBehaviour> CreateBehaviour() const { return nullptr; }
    /// The length that the asset's own content has; 0 when it has none.
    virtual double Duration() const { return 0.0; }

    ORVANE_TYPE(ClipAsset, void)
};

/// A stretch of a clip track: from `start`, for `duration` seconds, at `timeScale`.
struct TimelineClip
{
    std::string displayName;
    double start = 0.0;
    double duration = 0.0;
    double timeScale = 1.0;
    double easeInDuration = 0.0;
    double blendInDuration = 0.0;
    std::shared_ptr<ClipAsset> asset;

    double End() const { return start + duration; }

    ORVANE_TYPE(TimelineClip, void, displayName, start, duration, timeScale, easeInDuration, blendInDuration,
                asset)
};

/// A row of clips, whose behaviours act on the object that the player binds to the track. The name is the
/// track's stream name, by which callers find its output.
struct ClipTrack
{
    std::string name;
    std::vector<TimelineClip> clips;

    ORVANE_TYPE(ClipTrack, void, name, clips)
};

/// A moment at which the player tells the receivers on its object; content names the kind with a type tag.
class TimelineMarker
{
public:
    virtual ~TimelineMarker() = default;

    double time = 0.0;

    ORVANE_TYPE(TimelineMarker, void, time)
};

/// A component that hears the markers that the player on its object passes.
class NotificationReceiver
{
public:
    virtual ~NotificationReceiver() = default;
    virtual void OnNotify(TimelinePlayer& origin, const TimelineMarker& marker) = 0;
};

/// Value tracks, timed events, clip tracks and markers that a `TimelinePlayer` plays once through; a data
/// asset.
class Timeline final : public Asset
{
public:
    /// In seconds. The timeline lasts at least up to its last key, event, clip end and marker.
    float length = 0.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    std::vector<ClipTrack> clipTracks;
    std::vector<std::shared_ptr<TimelineMarker>> markers;

    float Duration() const;

    ORVANE_TYPE(Timeline, Asset, length, tracks, events, clipTracks, markers)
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
///
/// The clips' behaviours live from the first `Play` to the stop, at the end or by `Stop`, which `Stopped`
/// announces. In each frame a clip whose stretch holds the time is played and processed, and one that the
/// time has left is ended; a pause pauses the playing clips, which the next frame plays again. Markers
/// between the old time and the new reach the `NotificationReceiver`s on the object.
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

    /// The rate at which the time moves; 1 unless set.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    bool IsPlaying() const { return m_Playing; }
    /// Goes on from the current time; from the start once the end was reached.
    void Play();
    void Pause();
    /// Back to the start, without playing.
    void Stop();

    /// What the clips of a clip track act on, by the track's index; null for none.
    void SetGenericBinding(int track, Ref<Object> binding);
    Ref<Object> GetGenericBinding(int track) const;

    Event<>& Stopped() { return m_Stopped; }

private:
    void OnEnable() override;
    void OnDisable() override;

    static void AdvanceAll();
    void Advance(float seconds);
    void Rewind(double seconds);

    struct Graph;
    void StartGraph();
    void StopGraph();
    void PlayClips(double time);
    void Notify(double from, double to, bool atMoment);

    Ref<Timeline> m_Timeline;
    TimelineClock m_Clock = TimelineClock::Game;
    double m_Time = 0.0;
    bool m_Playing = false;
    /// Whether the next step also plays the events at the current time.
    bool m_AtMoment = true;
    /// Changes with each jump, so that events that jump stop the rest of their step.
    int m_Jumps = 0;
    float m_Speed = 1.0f;
    std::vector<Action<float>> m_Writers;
    Ref<Timeline> m_BoundTimeline;
    std::vector<Ref<Object>> m_Bindings;
    std::shared_ptr<Graph> m_Graph;
    Event<> m_Stopped;

    ORVANE_TYPE(TimelinePlayer, Component, m_Timeline, m_Clock)
};

} // namespace Orvane::Engine
