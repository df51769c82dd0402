#pragma once

#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"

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
    static constexpr Engine::Vector3 ms_Shrink{0.9f, 0.9f, 1.0f};
    static constexpr Engine::Vector3 ms_Expand{1.5f, 1.5f, 1.0f};

    static void Initialize() {}
    static void Exit() {}

    static void UIValidClickSound();
    static void UIInvalidClickSound();

    /// Jumps to the start scale and recovers to (1, 1, 1) with a slight overshoot at both ends.
    static void ClickShrinkRecover(Engine::Ref<Engine::SceneObject> go, Engine::Action<> ended = {});
    static void ClickExpandRecover(Engine::Ref<Engine::SceneObject> go, Engine::Action<> ended = {});

    /// Sets the orthographic size, or else the field of view, to `start` and moves it linearly to `finish`.
    static void ViewTween(Engine::Ref<Engine::Camera> camera, float start, float finish, float time,
                          Engine::Action<> ended = {});

private:
    static void PulseRecover(Engine::Ref<Engine::SceneObject> go, const Engine::Vector3& from,
                             Engine::Action<> ended);
};

/// A zone that tells the game when the player enters it, with its note id.
class GameTrigger : public Engine::Component, public Engine::ContactListener
{
public:
    int noteID = 0;
    /// (note id, entered, the entering object)
    Engine::Action<int, bool, Engine::Ref<Engine::SceneObject>> triggerFunction;
    std::string collisionFunction;
    bool useClick = false;

protected:
    virtual void TriggerEnterImpl(Engine::Collider& /*other*/) {}
    virtual void TriggerExitImpl(Engine::Collider& /*other*/) {}
    virtual void CollisionEnterImpl(const Engine::Collision& /*collision*/) {}
    virtual void CollisionExitImpl(const Engine::Collision& /*collision*/) {}

private:
    void OnTriggerEnter(Engine::Collider& other) override;

    ORVANE_TYPE(GameTrigger, Engine::Component, noteID, collisionFunction, useClick)
};

} // namespace Orvane
