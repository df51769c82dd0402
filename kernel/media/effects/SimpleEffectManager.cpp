/*
 * Runs short interface and camera effects through static calls, and reports a player entering a
 * trigger zone. Both pulses go through PulseRecover, which, like ViewTween, applies the start
 * value at once and hands the caller's callback to the tween's completion.
 */
#include "kernel/media/effects/SimpleEffectManager.h"

#include "engine/scene/Tween.h"
#include "kernel/core/render/LayerUtils.h"
#include "kernel/media/audio/AudioManager.h"

namespace Orvane
{

using namespace Engine;

void SimpleEffectManager::UIValidClickSound()
{
    AudioManager::SoundPlay(VALID_CLICK_SOUND);
}

void SimpleEffectManager::UIInvalidClickSound()
{
    AudioManager::SoundPlay(INVALID_CLICK_SOUND);
}

void SimpleEffectManager::ClickShrinkRecover(Ref<SceneObject> go, Action<> ended)
{
    PulseRecover(go, ms_Shrink, std::move(ended));
}

void SimpleEffectManager::ClickExpandRecover(Ref<SceneObject> go, Action<> ended)
{
    PulseRecover(go, ms_Expand, std::move(ended));
}

void SimpleEffectManager::PulseRecover(Ref<SceneObject> go, const Vector3& from, Action<> ended)
{
    // Without an object no tween starts, so `ended` is not called.
    if (!go)
        return;
    const Ref<Transform> transform = &go->GetTransform();
    transform->SetLocalScale(from);
    // Both start scales have z at 1, so only x and y change: 0.9 to 1 or 1.5 to 1.
    Tween::Run(transform, from, Vector3(1.0f), PULSE_TIME,
               [transform](const Vector3& scale) { transform->SetLocalScale(scale); })
        .SetEase(Ease::InOutBack)
        .UseUnscaledTime()
        .OnComplete(std::move(ended));
}

void SimpleEffectManager::ViewTween(Ref<Camera> camera, float start, float finish, float time, Action<> ended)
{
    if (!camera)
        return;
    // Read once, so the whole tween writes the same field even if the camera changes its
    // projection meanwhile.
    const bool orthographic = camera->orthographic;
    const auto apply = [camera, orthographic](float zoom) {
        (orthographic ? camera->orthographicSize : camera->fieldOfView) = zoom;
    };
    apply(start);
    Tween::Run(camera, start, finish, time, apply)
        .SetEase(Ease::Linear)
        .UseUnscaledTime()
        .OnComplete(std::move(ended));
}

void GameTrigger::OnTriggerEnter(Collider& other)
{
    if (other.Owner().Layer() != LayerUtils::PlayerLayer())
        return;
    // The function is optional; the virtual hook below runs either way, after it.
    if (triggerFunction)
        triggerFunction(noteID, true, &other.Owner());
    TriggerEnterImpl(other);
}

} // namespace Orvane
