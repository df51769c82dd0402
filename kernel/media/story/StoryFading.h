#pragma once

#include "engine/ui/Canvas.h"

namespace Orvane
{

/// The fading of the story's panels, once a frame after the other updates: while busy the panel is wanted
/// fully visible and a cool-down of 0.1 s is set; when it is no longer busy, a panel that fades when done
/// fades out once the cool-down has run down. The alpha moves towards the target by the frame's share of
/// `fadeDuration`, or jumps when that is 0 or below; a panel that has faded to nothing is hidden.
struct StoryFading
{
    float targetAlpha = 0.0f;
    float coolDownTime = 0.0f;

    void Step(bool busy, bool fadeWhenDone, float fadeDuration, Engine::CanvasGroup& group);
};

} // namespace Orvane
