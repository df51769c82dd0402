#pragma once

#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Small presentation effects of the interface and the cameras: the two click sounds, a shrink or expand
/// pulse of an object's scale, and a timed zoom of a camera. The tweens run on unscaled time, so a paused
/// game does not stop them; `ended` may be empty.
class SimpleEffectManager
{
public:
    SimpleEffectManager() = delete;

    /// Audio ids of the two click sounds.
    static constexpr int VALID_CLICK_SOUND = 1001;
    static constexpr int INVALID_CLICK_SOUND = 1002;
    /// Seconds of a pulse.
    static constexpr float PULSE_TIME = 0.5f;
    static constexpr Vector3 ms_Shrink{0.9f, 0.9f, 1.0f};
    static constexpr Vector3 ms_Expand{1.5f, 1.5f, 1.0f};

    static void Initialize() {}
    static void Exit() {}

    static void UIValidClickSound();
    static void UIInvalidClickSound();

    /// Jumps to the start scale and recovers to (1, 1, 1) with a slight overshoot at both ends.
    static void ClickShrinkRecover(Ref<SceneObject> go, Action<> ended = {});
    static void ClickExpandRecover(Ref<SceneObject> go, Action<> ended = {});

    /// Sets the orthographic size, or else the field of view, to `start` and moves it linearly to `finish`.
    static void ViewTween(Ref<Camera> camera, float start, float finish, float time, Action<> ended = {});

private:
    static void PulseRecover(Ref<SceneObject> go, const Vector3& from, Action<> ended);
};

/// A zone that tells the game when the player enters it, with its note id.
class GameTrigger : public Component, public ContactListener
{
public:
    int noteID = 0;
    /// (note id, entered, the entering object)
    Action<int, bool, Ref<SceneObject>> triggerFunction;
    std::string collisionFunction;
    bool useClick = false;

protected:
    virtual void TriggerEnterImpl(Collider& /*other*/) {}
    virtual void TriggerExitImpl(Collider& /*other*/) {}
    virtual void CollisionEnterImpl(const Collision& /*collision*/) {}
    virtual void CollisionExitImpl(const Collision& /*collision*/) {}

private:
    void OnTriggerEnter(Collider& other) override;

    ORVANE_TYPE(GameTrigger, Component, noteID, collisionFunction, useClick)
};

} // namespace Orvane
