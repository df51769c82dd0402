#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace Orvane::Engine
{

float AnimatorState::Duration() const
{
    float duration = std::max(length, 0.0f);
    for (const AnimationTrack& track : tracks)
        duration = std::max(duration, track.curve.EndTime());
    for (const AnimationEvent& event : events)
        duration = std::max(duration, event.time);
    return duration;
}

} // namespace Orvane::Engine
