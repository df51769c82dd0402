#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Orvane::Engine
{

/// Names a parameter of an animator, by its name or by the `Animator::Hash` of that.
struct AnimatorParameter
{
    AnimatorParameter(int hash) : hash(hash) {}
    AnimatorParameter(std::string_view name);
    AnimatorParameter(const char* name) : AnimatorParameter(std::string_view(name)) {}
    AnimatorParameter(const std::string& name) : AnimatorParameter(std::string_view(name)) {}

    int hash = 0;
};

/// Runs a controller on its object in game time, after the update hooks. It takes one transition a frame at
/// most, without blending, and starts over when its object was deactivated.
///
/// Parameters may be set at any time, also those that the controller does not know.
class Animator final : public Component
{
public:
    /// The same in every run, and never negative.
    static int Hash(std::string_view name) { return AnimatorParameter(name).hash; }

    Ref<AnimatorController> Controller() const { return m_Controller; }
    void SetController(Ref<AnimatorController> controller);

    /// Time stands still at 0 and below.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }

    /// A trigger stays set until a transition uses it up.
    void SetTrigger(AnimatorParameter id) { SetBool(id, true); }
    void ResetTrigger(AnimatorParameter id) { SetBool(id, false); }

    void SetBool(AnimatorParameter id, bool value) { m_Values[id.hash] = value; }
    void SetInteger(AnimatorParameter id, int value) { m_Values[id.hash] = value; }
    void SetFloat(AnimatorParameter id, float value) { m_Values[id.hash] = value; }

    /// Also tells whether a trigger is set.
    bool GetBool(AnimatorParameter id) const { return ValueOf(id) != 0.0; }
    int GetInteger(AnimatorParameter id) const;
    float GetFloat(AnimatorParameter id) const { return float(ValueOf(id)); }

    /// Empty before the first frame.
    std::string StateName() const;

    /// Enters the controller's state of that name from its start; false when there is none.
    bool Play(std::string_view stateName);

private:
    struct Playback;

    void OnEnable() override;
    void OnDisable() override;

    static void AdvanceAll();
    void Advance(float seconds);
    void TakeTransition();
    bool CanTake(const AnimatorTransition& transition) const;
    bool Holds(const AnimatorCondition& condition) const;
    bool IsTrigger(const AnimatorCondition& condition) const;
    void Enter(const AnimatorState& state);
    double ValueOf(AnimatorParameter id) const;

    Ref<AnimatorController> m_Controller;
    float m_Speed = 1.0f;
    std::map<int, double> m_Values;
    /// Shared with the running step, whose events may restart the animator.
    std::shared_ptr<Playback> m_Playback;

    ORVANE_TYPE(Animator, Component, m_Controller, m_Speed)
};

} // namespace Orvane::Engine
