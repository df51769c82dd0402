#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

#include <map>

// The components that drive the animator of a scene object: by the game's animation ids through a table
// filled when the object is authored, by hashed trigger ids directly, and the relay of animation events.
// Every call that needs an animator, a store or a handler does nothing without it.

namespace Orvane
{

/// Maps the game's animation ids to animator parameters, remembers the id played last and keeps the
/// animator's speed at creation.
class AnimDataStorer final : public Engine::Component
{
public:
    enum class ParameterMode
    {
        Trigger = 0,
        Bool = 1,
        Integer = 2,
        Float = 3,
    };

    struct AnimData
    {
        /// Playing this entry makes its id the current one.
        bool record = false;
        bool paramBool = false;
        ParameterMode mode = ParameterMode::Trigger;
        int animID = -1;
        int paramInt = 0;
        float paramFloat = 0.0f;
        std::string name;

        ORVANE_TYPE(AnimData, void, record, paramBool, mode, animID, paramInt, paramFloat, name)
    };

    /// Nothing for a negative id, the current id, or an id without an entry; a recorded entry becomes
    /// current even when its mode is not the one asked for.
    void AnimTrigger(int animID);
    void AnimTrigger(int animID, bool value);
    void AnimTrigger(int animID, int value);
    void AnimTrigger(int animID, float value);
    /// Plays the entry with its own stored value.
    void AutoTrigger(int animID);
    void ResetTrigger();
    void ResetID() { m_CurrentID = -1; }
    void ResetSpeed();
    void AnimSpeedChange(float speed);
    void AnimSpeedZoom(float multiplier);
    void DirectBool(std::string_view name, bool value);
    void DirectInteger(std::string_view name, int value);
    void DirectFloat(std::string_view name, float value);
    void DirectTrigger(std::string_view name);
    Engine::Ref<Engine::Animator> GetAnimator() const { return m_Animator; }

    int CurrentID() const { return m_CurrentID; }
    float OriginalSpeed() const { return m_AnimSpeed; }
    std::size_t Count() const { return m_Anims.size(); }

    Engine::Ref<Engine::Animator> m_Animator;
    std::string m_Reset;
    std::vector<AnimData> m_AnimDatas;

private:
    void OnCreate() override;
    void OnDestroy() override { m_Anims.clear(); }

    /// The entry that may play, or null.
    const AnimData* Playable(int animID) const;
    void Play(int animID, std::optional<ParameterMode> asked,
              const std::function<void(const AnimData&)>& apply);

    int m_CurrentID = -1;
    float m_AnimSpeed = 1.0f;
    std::map<int, AnimData> m_Anims;

    ORVANE_TYPE(AnimDataStorer, Engine::Component, m_Animator, m_Reset, m_AnimDatas)
};
ORVANE_ENUM(AnimDataStorer::ParameterMode, Trigger, Bool, Integer, Float)

/// Forwards play, reset and speed calls to the store on its object.
class AnimBaseAssistor final : public Engine::Component
{
public:
    void AnimSpeedReset();
    void AnimSpeedChange(float speed);
    void AnimSpeedZoom(float multiplier);
    void AnimReset();
    void AnimPlay(int animID);
    void AnimPlay(int animID, bool value);
    void AnimPlay(int animID, int value);
    void AnimPlay(int animID, float value);

    Engine::Ref<AnimDataStorer> m_Storer;

    ORVANE_TYPE(AnimBaseAssistor, Engine::Component, m_Storer)
};

/// Fires hashed triggers on an animator and resets the previous trigger when another is fired.
class AnimTriggerAssistor final : public Engine::Component
{
public:
    void AnimTrigger(int id);
    void TriggerReset();
    void TriggerIdle();
    void ResetLastTrigger();
    void ResetID() { m_LastID = -1; }
    void ResetSpeed();
    void AnimSpeedChange(float speed);
    void AnimSpeedZoom(float multiplier);
    Engine::Ref<Engine::Animator> GetAnimator() const { return m_Animator; }

    int LastID() const { return m_LastID; }

    Engine::Ref<Engine::Animator> m_Animator;

private:
    void OnCreate() override;

    int m_LastID = -1;
    float m_AnimSpeed = 1.0f;

    ORVANE_TYPE(AnimTriggerAssistor, Engine::Component, m_Animator)
};

/// What a component of the game-logic module implements to hear the events of an animation.
class IAnimEvent
{
public:
    virtual ~IAnimEvent() = default;
    virtual void EventFunction() = 0;
};

/// Relays the animation events of its object to the handler on another object.
class AnimEventAdapter final : public Engine::Component
{
public:
    void EventFunction();

    Engine::Ref<Engine::SceneObject> m_Go;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Engine::Ref<IAnimEvent> m_Event;

    ORVANE_TYPE(AnimEventAdapter, Engine::Component, m_Go)
    ORVANE_METHODS(EventFunction)
};

/// The hashed ids of the animator parameters that the game uses.
struct AnimParameters
{
    static constexpr int JumpAniID = -99;

    static inline const int Reset = Engine::Animator::Hash("Reset");
    static inline const int Idle = Engine::Animator::Hash("Idle");
    static inline const int Listen = Engine::Animator::Hash("Listen");
    static inline const int Walk = Engine::Animator::Hash("Walk");
    static inline const int Run = Engine::Animator::Hash("Run");
    static inline const int Welcome = Engine::Animator::Hash("Welcome");
    static inline const int AngleX = Engine::Animator::Hash("AngleX");
    static inline const int AngleY = Engine::Animator::Hash("AngleY");
    static inline const int Stand = Engine::Animator::Hash("Stand");
    static inline const int Speed = Engine::Animator::Hash("Speed");
    static inline const int Jump = Engine::Animator::Hash("Jump");
    static inline const int Act = Engine::Animator::Hash("Act");
    static inline const int Exit = Engine::Animator::Hash("Exit");
    static inline const int Mode = Engine::Animator::Hash("LocomotionState");
};

} // namespace Orvane
