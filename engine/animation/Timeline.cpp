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

float Timeline::Duration() const
{
    return DurationOf(length, tracks, events);
}

void TimelinePlayer::SetTimeline(Ref<Timeline> timeline)
{
    m_Timeline = timeline;
    m_Writers.clear();
    m_BoundTimeline = nullptr;
    Stop();
}

void TimelinePlayer::SetTime(double seconds)
{
    const double end = m_Timeline ? m_Timeline->Duration() : 0.0;
    Rewind(std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, end));
}

void TimelinePlayer::Play()
{
    if (m_Timeline && m_Time >= m_Timeline->Duration() && !m_AtMoment)
        Rewind(0.0);
    m_Playing = true;
}

void TimelinePlayer::Stop()
{
    m_Playing = false;
    Rewind(0.0);
}

void TimelinePlayer::Rewind(double seconds)
{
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
    std::erase(Immortal<Players>().enabled, this);
}

void TimelinePlayer::AdvanceAll()
{
    for (const Ref<TimelinePlayer>& player : std::vector(Immortal<Players>().enabled))
    {
        if (player && player->IsActiveAndEnabled() && player->m_Playing)
        {
            const float seconds =
                player->m_Clock == TimelineClock::Unscaled ? FrameTime::UnscaledDelta() : FrameTime::Delta();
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

    const double duration = timeline->Duration();
    const double from = m_Time;
    const double to = std::min(from + std::max(seconds, 0.0f), duration);
    const bool atMoment = std::exchange(m_AtMoment, false);
    m_Time = to;
    if (to >= duration)
        m_Playing = false;

    for (std::size_t index = 0; index < timeline->tracks.size(); ++index)
        m_Writers[index](timeline->tracks[index].curve.Evaluate(static_cast<float>(to)));
    const int jumps = m_Jumps;
    for (const AnimationEvent& event : timeline->events)
    {
        const bool passes = (from < event.time || (atMoment && from == event.time)) && event.time <= to;
        if (passes)
            Owner().SendMessage(event.method);
        if (m_Jumps != jumps || !IsActiveAndEnabled())
            return;
    }
}

} // namespace Orvane::Engine
