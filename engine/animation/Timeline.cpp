/*
 * Steps the playing timelines: writes track values, sends events, drives clip behaviours and
 * passes markers. Enabled players sit in one shared list that AdvanceAll walks in the Animation
 * phase, calling Advance on those that play. Callbacks may call Play, SetTime or Stop in mid-step,
 * so jumps go through Rewind, which counts them in m_Jumps, and Advance drops the rest of its step
 * when the count has changed after an event or the clips. The Graph lives from StartGraph to
 * StopGraph; loops over its slots hold their own shared pointer, so that a stop from a callback
 * leaves the slots valid.
 */
#include "engine/animation/Timeline.h"

#include "engine/animation/TrackBinding.h"
#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Engine
{
namespace
{

struct Players
{
    std::vector<Ref<TimelinePlayer>> enabled;
    bool isListening = false;
};

} // namespace

/// The behaviours of one playing, clip by clip and track by track, and which clips play now.
struct TimelinePlayer::Graph
{
    struct Slot
    {
        int track = 0;
        /// A copy, so that the behaviours of a playing keep their clips whatever happens to the asset.
        TimelineClip clip;
        std::shared_ptr<ClipBehaviour> behaviour;
        bool playing = false;
        /// Paused with the player while its stretch held the time.
        bool held = false;
    };

    Ref<Timeline> timeline;
    std::vector<Slot> slots;
};

// These three are defined here because the header declares ClipPlayable before TimelineClip and
// TimelinePlayer are complete.
double ClipPlayable::Duration() const
{
    return clip.duration;
}

double ClipPlayable::Speed() const
{
    return clip.timeScale;
}

float ClipPlayable::RootSpeed() const
{
    return director.Speed();
}

// Advance clamps its step to this value, so a clip end or marker left out here could never be
// reached.
float Timeline::Duration() const
{
    float duration = DurationOf(length, tracks, events);
    for (const ClipTrack& track : clipTracks)
    {
        for (const TimelineClip& clip : track.clips)
            duration = std::max(duration, static_cast<float>(clip.End()));
    }
    for (const auto& marker : markers)
    {
        if (marker)
            duration = std::max(duration, static_cast<float>(marker->time));
    }
    return duration;
}

void TimelinePlayer::SetTimeline(Ref<Timeline> timeline)
{
    // Stops while m_Timeline is still the old one, so that the behaviours and the Stopped
    // listeners see the timeline they belong to. Clearing m_BoundTimeline makes Advance bind again
    // even when the same timeline is set.
    StopGraph();
    m_Timeline = timeline;
    m_Writers.clear();
    m_BoundTimeline = nullptr;
    Stop();
}

void TimelinePlayer::SetTime(double seconds)
{
    const double end = m_Timeline ? m_Timeline->Duration() : 0.0;
    // NaN is replaced first because std::clamp would let it through.
    Rewind(std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, end));
}

void TimelinePlayer::Play()
{
    // m_AtMoment tells a time that was set from one that was played to. After SetTime(2) on a
    // timeline of 2 seconds, Play still runs the events at 2; after playing to 2 it starts over.
    if (m_Timeline && m_Time >= m_Timeline->Duration() && !m_AtMoment)
        Rewind(0.0);
    m_Playing = true;
    if (!m_Graph)
        StartGraph();
}

void TimelinePlayer::Pause()
{
    m_Playing = false;
    if (!m_Graph)
        return;
    const std::shared_ptr<Graph> graph = m_Graph;
    for (Graph::Slot& slot : graph->slots)
    {
        // The flag is cleared before the callback, so a behaviour that calls Stop from it is not
        // paused a second time by StopGraph.
        if (!std::exchange(slot.playing, false))
            continue;
        slot.held = true;
        slot.behaviour->OnBehaviourPause({*this, slot.clip, (m_Time - slot.clip.start) * slot.clip.timeScale,
                                          false, GetGenericBinding(slot.track)});
    }
}

void TimelinePlayer::Stop()
{
    m_Playing = false;
    // Rewinds before stopping the graph, so a clip that ends after 0 gets `ended` as false: it was
    // cut short.
    Rewind(0.0);
    StopGraph();
}

void TimelinePlayer::SetGenericBinding(int track, Ref<Object> binding)
{
    if (track < 0)
        return;
    if (m_Bindings.size() <= std::size_t(track))
        m_Bindings.resize(std::size_t(track) + 1);
    m_Bindings[std::size_t(track)] = binding;
}

Ref<Object> TimelinePlayer::GetGenericBinding(int track) const
{
    return track >= 0 && std::size_t(track) < m_Bindings.size() ? m_Bindings[std::size_t(track)] : nullptr;
}

void TimelinePlayer::StartGraph()
{
    if (!m_Timeline)
        return;
    auto graph = std::make_shared<Graph>();
    graph->timeline = m_Timeline;
    for (std::size_t track = 0; track < m_Timeline->clipTracks.size(); ++track)
    {
        for (const TimelineClip& clip : m_Timeline->clipTracks[track].clips)
        {
            // Only clips that yield a behaviour get a slot, so the other methods use
            // slot.behaviour without a null check.
            if (auto behaviour = clip.asset ? clip.asset->CreateBehaviour() : nullptr)
                graph->slots.push_back({int(track), clip, std::move(behaviour)});
        }
    }
    m_Graph = graph;
    // Callbacks start only once the slots are complete, since a playable refers to the clip inside
    // its slot and a growing vector would move it.
    for (const Graph::Slot& slot : graph->slots)
        slot.behaviour->OnGraphStart({*this, slot.clip, 0.0, false, GetGenericBinding(slot.track)});
}

void TimelinePlayer::StopGraph()
{
    // Detaching the graph first makes a nested call return at once, so Stopped is raised once for
    // each graph.
    const std::shared_ptr<Graph> graph = std::exchange(m_Graph, nullptr);
    if (!graph)
        return;
    for (Graph::Slot& slot : graph->slots)
    {
        const ClipPlayable playable{*this, slot.clip, (m_Time - slot.clip.start) * slot.clip.timeScale,
                                    m_Time >= slot.clip.End(), GetGenericBinding(slot.track)};
        if (std::exchange(slot.playing, false))
            slot.behaviour->OnBehaviourPause(playable);
        slot.behaviour->OnGraphStop(playable);
    }
    m_Stopped.Raise();
}

void TimelinePlayer::PlayClips(double time)
{
    const std::shared_ptr<Graph> graph = m_Graph;
    if (!graph)
        return;
    for (Graph::Slot& slot : graph->slots)
    {
        const TimelineClip& clip = slot.clip;
        // The end is exclusive: of two clips at 1 to 3 and 3 to 5, only the second plays at 3.
        const bool inside = clip.start <= time && time < clip.End();
        // Local time stays within the clip. With start 1, duration 2 and timeScale 2, time 2.5
        // gives 3, and time 5 gives 4.
        const ClipPlayable playable{*this, clip,
                                    std::clamp(time - clip.start, 0.0, clip.duration) * clip.timeScale,
                                    !inside && time >= clip.End(), GetGenericBinding(slot.track)};
        const bool held = std::exchange(slot.held, false);
        if (inside)
        {
            if (!std::exchange(slot.playing, true))
                slot.behaviour->OnBehaviourPlay(playable);
            slot.behaviour->ProcessFrame(playable, GetGenericBinding(slot.track));
        }
        else if (std::exchange(slot.playing, false) || (held && playable.ended))
        {
            // A clip that the player paused and then left behind still hears its end.
            slot.behaviour->OnBehaviourPause(playable);
        }
        // The behaviour stopped or restarted the playing, so the remaining slots belong to a graph
        // that is no longer current.
        if (m_Graph != graph)
            return;
    }
}

void TimelinePlayer::Notify(double from, double to, bool atMoment)
{
    const Ref<Timeline> timeline = m_Timeline;
    for (const auto& marker : timeline->markers)
    {
        // Takes markers after `from` up to and including `to`. A step from 1.0 to 1.1 skips a
        // marker at 1.0, which the step before has passed, unless the time was just set there.
        if (!marker || !((from < marker->time || (atMoment && from == marker->time)) && marker->time <= to))
            continue;
        for (const Ref<Component>& component : Owner().GetComponents<Component>())
        {
            if (auto* receiver = dynamic_cast<NotificationReceiver*>(component.Get()))
                receiver->OnNotify(*this, *marker);
        }
    }
}

void TimelinePlayer::Rewind(double seconds)
{
    // Leaves the graph and m_Playing alone; the callers decide about those.
    m_Time = seconds;
    m_AtMoment = true;
    ++m_Jumps;
}

void TimelinePlayer::OnEnable()
{
    Players& players = Immortal<Players>();
    if (!std::exchange(players.isListening, true))
        MainLoop::On(Phase::Animation).Add(&TimelinePlayer::AdvanceAll);
    players.enabled.push_back(this);
}

void TimelinePlayer::OnDisable()
{
    // Only the stepping ends here. m_Playing and the graph stay, so a player enabled again goes on
    // where it was.
    std::erase(Immortal<Players>().enabled, this);
}

void TimelinePlayer::AdvanceAll()
{
    // Walks a copy, since a step can enable or disable players and so change the list. The checks
    // inside skip those that went away or were disabled meanwhile.
    for (const Ref<TimelinePlayer>& player : std::vector(Immortal<Players>().enabled))
    {
        if (player && player->IsActiveAndEnabled() && player->m_Playing)
        {
            const float seconds = (player->m_Clock == TimelineClock::Unscaled ? FrameTime::UnscaledDelta()
                                                                              : FrameTime::Delta()) *
                                  player->m_Speed;
            RunGuarded(&TimelinePlayer::Advance, *player, seconds);
        }
    }
}

void TimelinePlayer::Advance(float seconds)
{
    if (!m_Timeline)
        return;
    const Ref<Timeline> timeline = m_Timeline;
    if (m_BoundTimeline != timeline)
    {
        m_Writers = BindTracks(timeline->tracks, GetTransform());
        m_BoundTimeline = timeline;
    }

    if (!m_Graph || m_Graph->timeline != timeline)
    {
        StopGraph();
        StartGraph();
    }

    const double duration = timeline->Duration();
    const double from = m_Time;
    // A negative step counts as 0, so a negative speed holds the time. From 1.9 in a timeline of 2
    // seconds, a step of 0.2 ends at 2.0.
    const double to = std::min(from + std::max(seconds, 0.0f), duration);
    const bool atMoment = std::exchange(m_AtMoment, false);
    m_Time = to;
    const bool atEnd = to >= duration;
    // Cleared before any callback, so that a Play called from one at the end holds: it rewinds and
    // sets the flag again.
    if (atEnd)
        m_Playing = false;

    // Writers match tracks by index, as BindTracks returns one for each track in order.
    for (std::size_t index = 0; index < timeline->tracks.size(); ++index)
        m_Writers[index](timeline->tracks[index].curve.Evaluate(static_cast<float>(to)));
    const int jumps = m_Jumps;
    for (const AnimationEvent& event : timeline->events)
    {
        const bool passes = (from < event.time || (atMoment && from == event.time)) && event.time <= to;
        if (passes)
            Owner().SendMessage(event.method);
        // An event may move the time or disable the player; what is left of this step would then
        // belong to a moment already abandoned.
        if (m_Jumps != jumps || !IsActiveAndEnabled())
            return;
    }
    PlayClips(to);
    if (m_Jumps != jumps || !m_Timeline)
        return;
    Notify(from, to, atMoment);
    // Comes last, so that clips and markers at the very end are still served before the behaviours
    // stop.
    if (atEnd && m_Jumps == jumps && !m_Playing)
        StopGraph();
}

} // namespace Orvane::Engine
