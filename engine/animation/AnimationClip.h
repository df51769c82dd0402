#pragma once

#include "engine/animation/AnimatorController.h"

namespace Orvane::Engine
{

/// One animation as an asset of its own, as the expressions of a face: values over time and timed messages,
/// named like those of an animator's states.
class AnimationClip final : public Asset
{
public:
    bool loop = false;
    /// In seconds. The clip lasts at least up to its last key and event.
    float length = 0.0f;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    float Duration() const { return DurationOf(length, tracks, events); }

    ORVANE_TYPE(AnimationClip, Asset, loop, length, tracks, events)
};

} // namespace Orvane::Engine
