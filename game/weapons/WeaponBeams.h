#pragma once

#include "engine/math/Color.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "game/draw/systems/EntityFollowers.h"
#include "game/weapons/WeaponBulletBase.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

// The scene-object weapon bullets that do not fly. They are mostly kept on a weapon socket for a whole
// attack. None waits for the pierce period: whenever they run the collision test it runs.

/// A beam from the bullet along its forward, as long as its range, stretched back to the first opponent it
/// touches, with an impact effect at its end.
class WeaponBulletLinearBase : public WeaponBulletBase
{
public:
    /// A beam stretched along its local z, and the effect at its end; either may be missing.
    class LinearNode
    {
    public:
        Engine::Ref<Engine::Transform> linearFX;
        Engine::Ref<Engine::Transform> impactFX;

        void On();
        void Off();

        ORVANE_TYPE(LinearNode, void, linearFX, impactFX)
    };

    void Raycast();
    void MaxLinearLength();
    void RefreshLinearLength();
    void ResetLinearLength();
    void ImpactFX(const Engine::Vector3& position);
    Engine::Ref<Engine::Transform> GetLinearFX() const { return m_LinearNode.linearFX; }
    Engine::Ref<Engine::Transform> GetImpactFX() const { return m_LinearNode.impactFX; }
    /// Shows the look of that index instead of the current one; the stretched beam stays `m_LinearNode`.
    void ChangeLinearNodeIndex(int index);
    void LinearNodeOn(int index);
    void LinearNodeOff(int index);
    void ResetLinearNode();
    void ResetIndex() { m_FxIndex = 0; }
    void RenderNodeOn();
    void RenderNodeOff();
    void AddListeners() {}
    void RemoveListeners() {}

    float CurrentLength() const { return m_CurrentLength; }

    void OnBorrow() override;
    void OnRevert() override;

    Engine::Ref<Engine::Transform> m_RenderNode;
    LinearNode m_LinearNode;
    std::vector<LinearNode> m_Nodes;

protected:
    virtual bool IsRaycast() { return true; }
    virtual void Hitting(Engine::Entity /*entity*/) {}
    virtual void Missing() {}

    void PrePiercing(const HitParam& hit) override;
    void OnCreate() override;
    void OnUpdate() override { Raycast(); }

    std::int32_t m_FxIndex = 0;
    float m_CurrentLength = 0.0f;
    Engine::Vector3 m_LocalScale{1.0f};

    ORVANE_TYPE(WeaponBulletLinearBase, WeaponBulletBase, m_RenderNode, m_LinearNode, m_Nodes)
};

class WeaponLaser final : public WeaponBulletLinearBase
{
    ORVANE_TYPE(WeaponLaser, WeaponBulletLinearBase)
};

/// A laser that also links secondary beams from the end of its main beam to further opponents, every attack
/// period. The secondary targets take no hit of their own.
class WeaponClusterLaser final : public WeaponBulletLinearBase
{
public:
    void ResetRegulator() { m_AttackRegulator.SetPeriodPerSecond(m_AttackPeriod); }
    void ResetIdles() { m_Idles.clear(); }
    void ResetTargets() { m_Targets.clear(); }
    void AddTargets(Engine::Entity entity);
    /// Whether some secondary beam is free in this attack cycle.
    bool FindIdles();
    void FindTargets(Engine::Entity mainEntity);
    void LinkLasers(const std::vector<Engine::ColliderCastHit>& hits);
    void HittedTargets();

    const std::vector<Engine::Entity>& Targets() const { return m_Targets; }

    bool m_Viewport = true;
    float m_AttackRadius = 10.0f;
    float m_AttackPeriod = 0.5f;
    std::vector<Engine::Ref<EntityScaleTracker>> m_Lasers;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Hitting(Engine::Entity entity) override;
    void Missing() override;

    TimeRegulator m_AttackRegulator;
    std::vector<Engine::Ref<EntityScaleTracker>> m_Idles;
    /// In the order in which they were beamed.
    std::vector<Engine::Entity> m_Targets;
    Engine::ColliderBlob m_FindCollider;

    ORVANE_TYPE(WeaponClusterLaser, WeaponBulletLinearBase, m_Viewport, m_AttackRadius, m_AttackPeriod,
                m_Lasers)
};

/// A line bent upwards from the bullet to its target, its texture scrolling. It never collides.
class WeaponCurvedBeam final : public WeaponBulletBase
{
public:
    bool FindTargetPos(Engine::Vector3& position) const;

    std::int32_t m_CurvePoints = 3;
    float m_CurveHeight = 1.0f;
    float m_BeamScale = 1.0f;
    float m_UVSpeed = 0.0f;
    Engine::Ref<Engine::LineRenderer> m_Renderer;

protected:
    void OnCreate() override;
    void OnUpdate() override;

    float m_InitUVOffset = 0.0f;

    ORVANE_TYPE(WeaponCurvedBeam, WeaponBulletBase, m_CurvePoints, m_CurveHeight, m_BeamScale, m_UVSpeed,
                m_Renderer)
};

/// A flame that goes out when the pointer is released and goes back to the pool `m_DelayTime` ms later, its
/// light fading in on the borrow and out at the end. It never collides.
class WeaponFlamethrower final : public WeaponBulletBase
{
public:
    void OnBorrow() override;
    void OnRevert() override;

    std::uint32_t m_DelayTime = 1000;
    Engine::Ref<Engine::DirectionalLight> m_Light;
    Engine::Ref<Engine::ParticleSystem> m_SubParticle;

    bool Extinguished() const { return m_Extinguished; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void Extinguish();
    void RemoveTimer();
    static void StopEmitting(const Engine::Ref<Engine::ParticleSystem>& particle);

    bool m_Extinguished = false;
    std::int32_t m_LightState = 0;
    std::uint32_t m_TimerID = 0;
    Engine::Ref<Engine::ParticleSystem> m_Particle;

    ORVANE_TYPE(WeaponFlamethrower, WeaponBulletBase, m_DelayTime, m_Light, m_SubParticle)
};

/// Follows the pointer while it is pressed and strikes along the pointer ray every attack period; the
/// release ends it.
class WeaponLineation final : public WeaponBulletBase
{
public:
    void InitScreenParameter();
    void RenderBegin();
    void RenderEnd();
    void DelayImpl();
    void CheckDelay();
    void EndImpl();
    void CheckInputUp();
    void CheckInputDrag();

    void OnBorrow() override;

    bool m_EnableTurn = false;
    bool m_EnableOffset = false;
    bool m_DelayRevert = true;
    float m_TurnSpeed = 1.0f;
    float m_DelayRevertTime = 1.0f;
    float m_AttackPeriod = 0.5f;
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderer;
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_DelayParticles;

protected:
    void OnCreate() override;
    void OnUpdate() override;

    bool m_AttackUpdate = true;
    float m_Time = 0.0f;
    TimeRegulator m_AttackRegulator;
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Particles;
    Engine::Vector3 m_ScreenPosition{0.0f};
    Engine::Vector3 m_ScreenOffset{0.0f};
    Engine::Vector3 m_LastPosition{0.0f};

    ORVANE_TYPE(WeaponLineation, WeaponBulletBase, m_EnableTurn, m_EnableOffset, m_DelayRevert, m_TurnSpeed,
                m_DelayRevertTime, m_AttackPeriod, m_Renderer, m_DelayParticles)
};

/// A ring that grows to `m_ScaleSize` and, from `m_FadeOutInterval` ms after the borrow, fades out. It never
/// collides.
class WeaponPulsewave final : public WeaponBulletBase
{
public:
    void FadeOutOn() { m_FadeOut = true; }
    void FadeOutOff() { m_FadeOut = false; }
    void RemoveTimer();

    void OnBorrow() override;
    void OnRevert() override;

    std::int32_t m_FadeOutInterval = 200;
    float m_FadeOutSpeed = 1.0f;
    float m_ScaleSpeed = 1.0f;
    Engine::Vector3 m_ScaleSize{1.0f};
    Engine::Ref<Engine::MeshRenderer> m_Renderer;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    bool m_FadeOut = false;
    bool m_Update = true;
    std::uint32_t m_TimerID = 0;
    Engine::Color m_DefaultColor = Engine::Color::White;
    Engine::Color m_CurrentColor = Engine::Color::White;

    ORVANE_TYPE(WeaponPulsewave, WeaponBulletBase, m_FadeOutInterval, m_FadeOutSpeed, m_ScaleSpeed,
                m_ScaleSize, m_Renderer)
};

} // namespace Orvane
