/*
 * Drives an object's animator by table id, by parameter name or by hashed trigger, and passes
 * animation events on to a handler. `OnCreate` finds the animator, notes its speed and turns the
 * authored list into a map, so playing by id works only after it has run. The `AnimTrigger`
 * overloads and `AutoTrigger` then go through `Play`, which asks `Playable` for the entry and may
 * make its id current. `AnimTriggerAssistor` works without the table and remembers just its last
 * trigger.
 */
#include "kernel/media/draw/AnimDataStorer.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// An animator assigned beforehand wins; otherwise the children are searched, inactive ones
// included.
Ref<Animator> FindAnimator(const Ref<Animator>& set, const SceneObject& owner)
{
    return set ? set : owner.GetComponentInChildren<Animator>(Inactive::Include);
}

} // namespace

void AnimDataStorer::OnCreate()
{
    m_Animator = FindAnimator(m_Animator, Owner());
    if (m_Animator)
    {
        // Taken before this class changes the speed, since `ResetSpeed` returns to this value.
        // Without an animator it stays 1.
        m_AnimSpeed = m_Animator->Speed();
        LogManager::Debug(fmt::format("{} Animator original speed: {}", Name(), m_AnimSpeed));
    }
    if (m_AnimDatas.empty())
        return;
    for (const AnimData& data : m_AnimDatas)
    {
        if (data.animID < 1)
            continue;
        // `emplace` does not overwrite, so the first entry with an id stays and later duplicates
        // are only logged.
        if (!m_Anims.emplace(data.animID, data).second)
            LogManager::Error(fmt::format("Obj {} duplicate anim id: {}", Owner().Name(), data.animID));
    }
    // The count falls below the expected number when ids under 1 were skipped or duplicates
    // dropped.
    LogManager::Debug(fmt::format("{} fill anims data complete: count={} expect={}", Owner().Name(),
                                  m_Anims.size(), m_AnimDatas.size()));
    // The map holds its own copies, and playing reads only those; entries added to the list after
    // this point are not picked up.
    m_AnimDatas = {};
}

const AnimDataStorer::AnimData* AnimDataStorer::Playable(int animID) const
{
    // Rejecting the current id keeps a recorded animation from restarting on repeated calls. The
    // animator is checked here so that the `apply` callbacks can use it unchecked.
    if (animID < 0 || animID == m_CurrentID || !m_Animator)
        return nullptr;
    const auto found = m_Anims.find(animID);
    // The pointer refers into the map and stays valid until `OnDestroy` clears it.
    return found != m_Anims.end() ? &found->second : nullptr;
}

void AnimDataStorer::Play(int animID, std::optional<ParameterMode> asked,
                          const std::function<void(const AnimData&)>& apply)
{
    const AnimData* data = Playable(animID);
    if (!data)
        return;
    // No asked mode, as from `AutoTrigger`, matches every entry. An entry without a name sets no
    // parameter but can still be recorded below.
    if (!data->name.empty() && (!asked || *asked == data->mode))
        apply(*data);
    // If id 3 is a recorded Bool entry, `AnimTrigger(3)` sets nothing yet makes 3 current, and
    // `AnimTrigger(3, true)` then returns early until the id is reset or replaced. Unrecorded
    // entries can be played repeatedly.
    if (data->record)
        m_CurrentID = animID;
}

void AnimDataStorer::AnimTrigger(int animID)
{
    Play(animID, ParameterMode::Trigger, [this](const AnimData& data) { m_Animator->SetTrigger(data.name); });
}

// The type of the second argument selects the mode, so passing 1 asks for an Integer entry and
// `true` for a Bool one. The argument is used instead of the value stored in the entry.
void AnimDataStorer::AnimTrigger(int animID, bool value)
{
    Play(animID, ParameterMode::Bool,
         [this, value](const AnimData& data) { m_Animator->SetBool(data.name, value); });
}

void AnimDataStorer::AnimTrigger(int animID, int value)
{
    Play(animID, ParameterMode::Integer,
         [this, value](const AnimData& data) { m_Animator->SetInteger(data.name, value); });
}

void AnimDataStorer::AnimTrigger(int animID, float value)
{
    Play(animID, ParameterMode::Float,
         [this, value](const AnimData& data) { m_Animator->SetFloat(data.name, value); });
}

void AnimDataStorer::AutoTrigger(int animID)
{
    Play(animID, std::nullopt, [this](const AnimData& data) {
        switch (data.mode)
        {
        case ParameterMode::Trigger:
            return m_Animator->SetTrigger(data.name);
        case ParameterMode::Bool:
            return m_Animator->SetBool(data.name, data.paramBool);
        case ParameterMode::Integer:
            return m_Animator->SetInteger(data.name, data.paramInt);
        case ParameterMode::Float:
            return m_Animator->SetFloat(data.name, data.paramFloat);
        }
    });
}

void AnimDataStorer::ResetTrigger()
{
    // Without a reset trigger name the current id is kept too; `ResetID` clears it regardless.
    if (!m_Animator || m_Reset.empty())
        return;
    m_Animator->SetTrigger(m_Reset);
    // Lets the animation that was current be played again.
    m_CurrentID = -1;
}

void AnimDataStorer::ResetSpeed()
{
    if (m_Animator)
        m_Animator->SetSpeed(m_AnimSpeed);
}

void AnimDataStorer::AnimSpeedChange(float speed)
{
    if (m_Animator)
        m_Animator->SetSpeed(speed);
}

void AnimDataStorer::AnimSpeedZoom(float multiplier)
{
    // Scales the present speed, so calls compound: 0.5 twice from 1 gives 0.25. `ResetSpeed`
    // undoes them all at once.
    if (m_Animator)
        m_Animator->SetSpeed(m_Animator->Speed() * multiplier);
}

// Bypasses the table and leaves the current id alone, as do the other direct setters.
void AnimDataStorer::DirectBool(std::string_view name, bool value)
{
    if (m_Animator)
        m_Animator->SetBool(name, value);
}

void AnimDataStorer::DirectInteger(std::string_view name, int value)
{
    if (m_Animator)
        m_Animator->SetInteger(name, value);
}

void AnimDataStorer::DirectFloat(std::string_view name, float value)
{
    if (m_Animator)
        m_Animator->SetFloat(name, value);
}

void AnimDataStorer::DirectTrigger(std::string_view name)
{
    if (m_Animator)
        m_Animator->SetTrigger(name);
}

void AnimBaseAssistor::AnimSpeedReset()
{
    if (m_Storer)
        m_Storer->ResetSpeed();
}

void AnimBaseAssistor::AnimSpeedChange(float speed)
{
    if (m_Storer)
        m_Storer->AnimSpeedChange(speed);
}

void AnimBaseAssistor::AnimSpeedZoom(float multiplier)
{
    if (m_Storer)
        m_Storer->AnimSpeedZoom(multiplier);
}

void AnimBaseAssistor::AnimReset()
{
    if (m_Storer)
        m_Storer->ResetTrigger();
}

void AnimBaseAssistor::AnimPlay(int animID)
{
    if (m_Storer)
        m_Storer->AnimTrigger(animID);
}

void AnimBaseAssistor::AnimPlay(int animID, bool value)
{
    if (m_Storer)
        m_Storer->AnimTrigger(animID, value);
}

void AnimBaseAssistor::AnimPlay(int animID, int value)
{
    if (m_Storer)
        m_Storer->AnimTrigger(animID, value);
}

void AnimBaseAssistor::AnimPlay(int animID, float value)
{
    if (m_Storer)
        m_Storer->AnimTrigger(animID, value);
}

void AnimTriggerAssistor::OnCreate()
{
    m_Animator = FindAnimator(m_Animator, Owner());
    if (!m_Animator)
        return;
    m_AnimSpeed = m_Animator->Speed();
    LogManager::Debug(fmt::format("{} animator original speed: {}", m_Animator->Owner().Name(), m_AnimSpeed));
}

void AnimTriggerAssistor::AnimTrigger(int id)
{
    if (!m_Animator)
        return;
    // The previous trigger is cleared before another is set, so the two are not left set together.
    // Firing the same id again skips this; -1 means none is remembered.
    if (m_LastID != -1 && m_LastID != id)
        m_Animator->ResetTrigger(m_LastID);
    m_Animator->SetTrigger(id);
    m_LastID = id;
}

void AnimTriggerAssistor::TriggerReset()
{
    // Goes through `AnimTrigger`, so the reset trigger itself becomes the last one and is cleared
    // by the next different trigger.
    AnimTrigger(AnimParameters::Reset);
}

void AnimTriggerAssistor::TriggerIdle()
{
    AnimTrigger(AnimParameters::Idle);
}

void AnimTriggerAssistor::ResetLastTrigger()
{
    if (!m_Animator || m_LastID == -1)
        return;
    m_Animator->ResetTrigger(m_LastID);
    // Forgetting the id makes a second call do nothing.
    m_LastID = -1;
}

void AnimTriggerAssistor::ResetSpeed()
{
    if (m_Animator)
        m_Animator->SetSpeed(m_AnimSpeed);
}

void AnimTriggerAssistor::AnimSpeedChange(float speed)
{
    if (m_Animator)
        m_Animator->SetSpeed(speed);
}

void AnimTriggerAssistor::AnimSpeedZoom(float multiplier)
{
    if (m_Animator)
        m_Animator->SetSpeed(m_Animator->Speed() * multiplier);
}

void AnimEventAdapter::OnCreate()
{
    // Looked up once, so assigning another `m_Go` later does not change the handler.
    m_Event = m_Go ? m_Go->GetComponent<IAnimEvent>() : nullptr;
}

void AnimEventAdapter::OnDestroy()
{
    m_Go = nullptr;
    m_Event = nullptr;
}

void AnimEventAdapter::EventFunction()
{
    if (m_Event)
        m_Event->EventFunction();
}

} // namespace Orvane
