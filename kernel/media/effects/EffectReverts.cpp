/*
 * Brings lent effect copies home and resets what they show between uses. A frame timer, the
 * release of the primary button or a tagged event ends in RevertToDefaultPool, which hands the
 * copy to the default pool or destroys its object. OnBorrow reads the delay or the tag, so a value
 * set later does not change how that use was armed. The particle helper returns nothing itself; it
 * only reacts to the same two calls.
 */
#include "kernel/media/effects/EffectReverts.h"

#include "engine/input/Input.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/effects/EffectPoolManager.h"

namespace Orvane
{

using namespace Engine;

void RevertToDefaultPool(Ref<Transform> effect)
{
    if (!effect)
        return;
    if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool())
        pool->Revert(effect);
    else
        DestroyNow(&effect->Owner());
}

void EffectRevert::SetRevertDelay(std::uint32_t delay)
{
    if (delay != 0)
        m_RevertDelay = delay;
}

void EffectRevert::OnBorrow()
{
    // A second borrow without a return in between would otherwise overwrite the ID and leave the
    // earlier timer running.
    RemoveTimer();
    m_TimerID = TimerManager::AddFrameTimer(m_RevertDelay, {this, &EffectRevert::Revert});
}

void EffectRevert::Revert()
{
    m_TimerID = 0;
    RevertToDefaultPool(&GetTransform());
}

void EffectRevert::OnRevert()
{
    RemoveTimer();
    // The member is emptied before the call, so a repeated OnRevert calls nothing and a callback
    // set from inside the call is kept.
    if (const Action<> reverted = std::exchange(m_Reverted, {}))
        reverted();
}

void EffectRevert::RemoveTimer()
{
    if (const std::uint32_t timer = std::exchange(m_TimerID, 0))
        TimerManager::RemoveFrameTimer(timer);
}

void EffectMouseUpRevert::Revert(int playerTag)
{
    // The event reaches every listening copy, so a call with 2 leaves a copy tagged 3 alone.
    if (playerTag == m_Tag)
        RevertImpl();
}

void EffectMouseUpRevert::RevertImpl()
{
    RevertToDefaultPool(&GetTransform());
}

void EffectMouseUpRevert::OnBorrow()
{
    if (m_Tag > 0)
        Listen(true);
}

void EffectMouseUpRevert::OnRevert()
{
    Listen(false);
}

void EffectMouseUpRevert::Listen(bool on)
{
    // Keeps at most one registration, and lets OnRevert and OnDestroy both ask for removal.
    if (m_Listening == on)
        return;
    m_Listening = on;
    const Listener listener{this, &EffectMouseUpRevert::Revert};
    if (on)
        EventDispatcher::AddEventListener(Events::EffectEvent::MouseUpRevert, listener);
    else
        EventDispatcher::RemoveEventListener(Events::EffectEvent::MouseUpRevert, listener);
}

void EffectMouseUpRevert::OnUpdate()
{
    if (m_Tag == 0 && Input::WasReleased(PointerButton::Primary))
        RevertImpl();
}

void EffectParticleAssistor::RenderNodeOn()
{
    if (m_RenderNode)
        m_RenderNode->Owner().SetActive(true);
}

void EffectParticleAssistor::RenderNodeOff()
{
    if (m_RenderNode)
        m_RenderNode->Owner().SetActive(false);
}

void EffectParticleAssistor::ClearTrails()
{
    for (const Ref<TrailRenderer>& trail : m_Trails)
    {
        if (trail)
            trail->Clear();
    }
}

void EffectParticleAssistor::ClearParticles()
{
    for (const Ref<ParticleSystem>& particles : m_Particles)
    {
        if (particles)
            particles->Clear();
    }
}

void EffectParticleAssistor::PlayParticles()
{
    for (const Ref<ParticleSystem>& particles : m_Particles)
    {
        if (particles)
            particles->Play();
    }
}

void EffectParticleAssistor::OnBorrow()
{
    RenderNodeOn();
    // Drops the points of the previous use, which would otherwise still be drawn at the old place.
    ClearTrails();
}

void EffectParticleAssistor::OnRevert()
{
    RenderNodeOff();
    ClearParticles();
}

void EffectParticleAssistor::OnCreate()
{
    m_Particles = Owner().GetComponentsInChildren<ParticleSystem>(Inactive::Include);
}

} // namespace Orvane
