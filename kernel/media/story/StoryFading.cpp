/*
 * Turns a busy flag into a panel's alpha, keeping the target and the cool-down between calls.
 */
#include "kernel/media/story/StoryFading.h"

#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/runtime/Utils.h"

#include <algorithm>

namespace Orvane
{
using namespace Engine;

namespace
{

constexpr float mc_CoolDown = 0.1f;

} // namespace

void StoryFading::Step(bool busy, bool fadeWhenDone, float fadeDuration, CanvasGroup& group)
{
    const float deltaTime = FrameTime::Delta();
    if (busy)
    {
        targetAlpha = 1.0f;
        coolDownTime = mc_CoolDown;
    }
    else if (fadeWhenDone && Utils::IsZero(coolDownTime))
    {
        targetAlpha = 0.0f;
    }
    else
    {
        // With fadeWhenDone false the countdown still runs, but the target stays as it was.
        coolDownTime = std::max(0.0f, coolDownTime - deltaTime);
    }

    if (fadeDuration <= 0.0f)
    {
        group.SetAlpha(targetAlpha);
        return;
    }
    // A 0.02 s frame with a 0.25 s fade moves the alpha by 0.08.
    group.SetAlpha(MoveTowards(group.Alpha(), targetAlpha, deltaTime / fadeDuration));
    if (group.Alpha() <= 0.0f)
        group.Owner().SetActive(false);
}

} // namespace Orvane
