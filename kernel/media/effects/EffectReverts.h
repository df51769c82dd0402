#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"

// The components on effect assets that give a pooled copy back by themselves. Each is armed by "OnBorrow"
// and disarmed by "OnRevert", whoever returns the copy, and returns it to the default pool; where no default
// pool exists, the copy is destroyed. Per-use values count when they are set in the borrower's
// pre-activation callback.

namespace Orvane
{

/// Gives its copy back after a delay of frame time, then calls the borrower's callback once.
class EffectRevert final : public Engine::Component
{
public:
    /// In milliseconds of frame time; 0 is ignored.
    void SetRevertDelay(std::uint32_t delay);
    void SetRevertedFunc(Engine::Action<> reverted) { m_Reverted = std::move(reverted); }
    void Revert();

    void OnBorrow();
    void OnRevert();

    std::uint32_t RevertDelay() const { return m_RevertDelay; }
    bool IsPending() const { return m_TimerID != 0; }

    std::uint32_t m_RevertDelay = 1000;

private:
    void OnDisable() override { RemoveTimer(); }
    void RemoveTimer();

    std::uint32_t m_TimerID = 0;
    Engine::Action<> m_Reverted;

    ORVANE_TYPE(EffectRevert, Engine::Component, m_RevertDelay)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Gives its copy back when the primary button is released (tag 0), or when "EffectEvent.MouseUpRevert"
/// names its player tag (above 0). Below 0 it never does.
class EffectMouseUpRevert final : public Engine::Component
{
public:
    void Signature(int playerTag) { m_Tag = playerTag; }
    void Revert(int playerTag);
    void RevertImpl();

    void OnBorrow();
    void OnRevert();

    int m_Tag = -1;

private:
    void OnUpdate() override;
    void OnDestroy() override { Listen(false); }
    void Listen(bool on);

    bool m_Listening = false;

    ORVANE_TYPE(EffectMouseUpRevert, Engine::Component, m_Tag)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Shows the visible part of an effect while it is lent and hides it when it comes back, and starts its
/// particles and trails afresh for each use.
class EffectParticleAssistor final : public Engine::Component
{
public:
    void RenderNodeOn();
    void RenderNodeOff();
    void ClearTrails();
    /// Each system by itself, not the ones below it.
    void ClearParticles();
    void PlayParticles();

    void OnBorrow();
    void OnRevert();

    Engine::Ref<Engine::Transform> m_RenderNode;
    /// Every particle system at or below the object, inactive ones too, as they were when it was created.
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Particles;
    std::vector<Engine::Ref<Engine::TrailRenderer>> m_Trails;

private:
    void OnCreate() override;

    ORVANE_TYPE(EffectParticleAssistor, Engine::Component, m_RenderNode, m_Trails)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Gives a copy back to the default pool, or destroys it where there is none.
void RevertToDefaultPool(Engine::Ref<Engine::Transform> effect);

} // namespace Orvane
