/*
 * Finds the running time of tracks and events as the largest of all their ends: length 1, a last
 * key at 2.5 and an event at 3 give 3.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace Orvane::Engine
{

float DurationOf(float length, std::span<const AnimationTrack> tracks, std::span<const AnimationEvent> events)
{
    float duration = std::max(length, 0.0f);
    for (const AnimationTrack& track : tracks)
        duration = std::max(duration, track.curve.EndTime());
    for (const AnimationEvent& event : events)
        duration = std::max(duration, event.time);
    return duration;
}

float AnimatorState::Duration() const
{
    return DurationOf(length, tracks, events);
}

} // namespace Orvane::Engine
