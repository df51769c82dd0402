#pragma once

#include "engine/math/Curve.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/TrailRenderer.h"
#include "game/draw/systems/EntityFollowers.h"
#include "game/weapons/WeaponBulletBase.h"

#include <memory>
#include <vector>

namespace Orvane
{

struct FindRequest;

// The flying kinds of scene-object weapon bullets. Each steps itself every frame: `UpdateBegin`, its time,
// the collision test while the pierce gate allows, its movement, its life, `UpdateEnd`. An ended bullet
// hides its visual node and either goes back to the pool at once or, with `m_DelayRevert`, lets its listed
// particles fade for `m_DelayRevertTime` while it flies on unseen.

/// Moving bullets with a life time and a delayed return to the pool.
class WeaponBulletDelayBase : public WeaponBulletBase
{
public:
    /// Hides the visual node, then returns the bullet or starts its delay.
    void EndImpl();
    void DelayImpl();
    void RenderNodeOn();
    void RenderNodeOff();
    void ClearTrails();
    void CheckDelay();
    void CheckLive();

    void OnBorrow() override;
    void OnRevert() override;

    bool m_DelayRevert = false;
    float m_DelayRevertTime = 0.0f;
    float m_LiveTime = 5.0f;
    Engine::Ref<Engine::Transform> m_RenderNode;
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_DelayParticles;
    std::vector<Engine::Ref<Engine::TrailRenderer>> m_TrailRenderers;

    float Time() const { return m_Time; }

protected:
    virtual void Movement(float deltaTime);
    virtual void RenderEnd() {}
    virtual void Dead() { RevertImpl(); }
    virtual bool AssistCollision(float /*deltaTime*/) { return true; }
    virtual void CollisionAdvance(float /*deltaTime*/) { Collision(); }
    virtual bool AssistDelay() { return true; }
    virtual void UpdateBegin() {}
    virtual void UpdateEnd() {}

    void PiercingFailure() override { EndImpl(); }
    void OnCreate() override;
    void OnUpdate() override;

    /// A single ray along the path of this frame, scaled by `rayAdvance`; a hit runs the collision test.
    void RayAdvance(float deltaTime);
    /// One frame ahead along the forward.
    Engine::Vector3 AheadPosition() const;

    float m_Time = 0.0f;
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_Particles;

    ORVANE_TYPE(WeaponBulletDelayBase, WeaponBulletBase, m_DelayRevert, m_DelayRevertTime, m_LiveTime,
                m_RenderNode, m_DelayParticles, m_TrailRenderers)
};

/// Flies straight and strikes whatever its collider touches.
class WeaponBullet final : public WeaponBulletDelayBase
{
    ORVANE_TYPE(WeaponBullet, WeaponBulletDelayBase)
};

/// Flies straight; only a ray along its path starts the collision test, one frame ahead.
class WeaponProjectile final : public WeaponBulletDelayBase
{
protected:
    Engine::Vector3 LocateCollisionPosition() override { return AheadPosition(); }
    void CollisionAdvance(float deltaTime) override { RayAdvance(deltaTime); }

    ORVANE_TYPE(WeaponProjectile, WeaponBulletDelayBase)
};

/// Changes speed by `m_Acceleration` while it lies strictly between the bounds.
class WeaponBulletAccelerationBase : public WeaponBulletDelayBase
{
public:
    void ResetVelocity() { m_BaseParam.moveSpeed = m_OriginVelocity; }
    void OnBorrow() override;

    float m_Acceleration = 0.0f;
    float m_MinVelocity = 50.0f;
    float m_MaxVelocity = 500.0f;

protected:
    void OnCreate() override;
    void UpdateBegin() override;
    void OnConfigured() override { m_OriginVelocity = m_BaseParam.moveSpeed; }

    float m_OriginVelocity = 1.0f;

    ORVANE_TYPE(WeaponBulletAccelerationBase, WeaponBulletDelayBase, m_Acceleration, m_MinVelocity,
                m_MaxVelocity)
};

class WeaponAcceleratedBullet final : public WeaponBulletAccelerationBase
{
    ORVANE_TYPE(WeaponAcceleratedBullet, WeaponBulletAccelerationBase)
};

/// After `m_AttackDelay` it also strikes every `m_BeamPeriod`, drawing a lightning line to what it hits.
class WeaponBeamBall final : public WeaponBulletAccelerationBase
{
public:
    void ResetParameters();
    void BeamThunders(Engine::Entity entity);
    void OnBorrow() override;

    float m_AttackDelay = 0.5f;
    float m_BeamPeriod = 0.1f;
    std::vector<Engine::Ref<EntityLineTracker>> m_Thunders;

protected:
    void OnCreate() override;
    void HandleHitEntity(Engine::Entity entity) override;
    void UpdateEnd() override;

    bool m_Attack = false;
    float m_AttackTime = 0.0f;
    TimeRegulator m_BeamRegulator;

    ORVANE_TYPE(WeaponBeamBall, WeaponBulletAccelerationBase, m_AttackDelay, m_BeamPeriod, m_Thunders)
};

/// Its life's end ends it again instead of returning it.
class WeaponBulletBlastBase : public WeaponBulletDelayBase
{
protected:
    void Dead() override { EndImpl(); }

    ORVANE_TYPE(WeaponBulletBlastBase, WeaponBulletDelayBase)
};

/// A bullet with a trail that may keep emitting while it fades.
class WeaponTrailing final : public WeaponBulletBlastBase
{
public:
    void OnBorrow() override;

    bool m_DelayTrailing = true;
    Engine::Ref<Engine::SceneObject> m_RendererGo;
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderer;

protected:
    void RenderEnd() override;
    bool AssistDelay() override { return !m_DelayTrailing; }

    ORVANE_TYPE(WeaponTrailing, WeaponBulletBlastBase, m_DelayTrailing, m_RendererGo, m_Renderer)
};

/// How a pursuing bullet steers.
enum class WeaponMissileType : std::int32_t
{
    Unguided = 0,
    Guided = 1,
    Predictive = 2,
};
ORVANE_ENUM(WeaponMissileType, Unguided, Guided, Predictive)

/// Steers towards its target, asks for a random one while it has none, and strikes at once within the
/// detonation distance.
class WeaponBulletPredictBase : public WeaponBulletBlastBase
{
public:
    /// Whether the collision advance should follow.
    bool PursueTarget(float deltaTime);
    void FindRandomTarget();
    void OnBorrow() override;

    bool m_AutoFindTarget = true;
    WeaponMissileType m_MissileType = WeaponMissileType::Guided;
    float m_AlignSpeed = 1.0f;
    /// Squared.
    float m_DetonationDistance = 9.0f;
    Engine::Ref<Engine::MeshRenderer> m_Renderer;

protected:
    void RenderEnd() override;
    void TurnTowards(const Engine::Vector3& point, float factor);

    Engine::Vector3 m_TargetLastPos{0.0f};

    ORVANE_TYPE(WeaponBulletPredictBase, WeaponBulletBlastBase, m_AutoFindTarget, m_MissileType, m_AlignSpeed,
                m_DetonationDistance, m_Renderer)
};

class WeaponGuideBullet final : public WeaponBulletPredictBase
{
protected:
    bool AssistCollision(float deltaTime) override { return PursueTarget(deltaTime); }

    ORVANE_TYPE(WeaponGuideBullet, WeaponBulletPredictBase)
};

class WeaponMissile final : public WeaponBulletPredictBase
{
protected:
    Engine::Vector3 LocateCollisionPosition() override { return AheadPosition(); }
    bool AssistCollision(float deltaTime) override { return PursueTarget(deltaTime); }
    void CollisionAdvance(float deltaTime) override { RayAdvance(deltaTime); }

    ORVANE_TYPE(WeaponMissile, WeaponBulletPredictBase)
};

/// Hovers along its launch direction by its curves for `m_HoverTime`, then flies as a missile.
class WeaponHoverMissile final : public WeaponBulletPredictBase
{
public:
    void RecordForward();
    /// The move curve, or the turn curve, at the hover time; 1 without keys.
    float HoverSpeed(bool move) const;
    void TurnTarget(float deltaTime);
    void OnBorrow() override;

    float m_HoverTime = 1.0f;
    Engine::Curve m_HoverMoveCurve;
    Engine::Curve m_HoverTurnCurve;

protected:
    void OnCreate() override;
    Engine::Vector3 LocateCollisionPosition() override { return AheadPosition(); }
    void Movement(float deltaTime) override;
    bool AssistCollision(float deltaTime) override;
    void CollisionAdvance(float deltaTime) override { RayAdvance(deltaTime); }

    float m_HoverElapse = 0.0f;
    Engine::Vector3 m_OriginForward{0.0f, 0.0f, 1.0f};

    ORVANE_TYPE(WeaponHoverMissile, WeaponBulletPredictBase, m_HoverTime, m_HoverMoveCurve, m_HoverTurnCurve)
};

/// Flies straight, or with `rebound` bounces inside the visible area and a depth range.
class WeaponBulletPopupBase : public WeaponBulletDelayBase
{
public:
    struct Boundary
    {
        bool rebound = false;
        Engine::Vector2 boundaryZ{5.0f, 200.0f};
        std::int32_t m_DirectionX = 1;
        std::int32_t m_DirectionY = 1;
        std::int32_t m_DirectionZ = 1;
        Engine::Vector2 m_BoundaryX{0.0f};
        Engine::Vector2 m_BoundaryY{0.0f};

        void Initialize();
        /// Moves each axis by `move` and turns at the bounds.
        Engine::Vector3 LocatePosition(const Engine::Vector3& position, float move);
        void RefreshBoundary(const Engine::Vector3& position);

        ORVANE_TYPE(Boundary, void, rebound, boundaryZ)
    };

    void InitBoundary() { m_Boundary.Initialize(); }
    void OnBorrow() override;

    Boundary m_Boundary;

protected:
    void OnStart() override { InitBoundary(); }
    void Movement(float deltaTime) override;

    ORVANE_TYPE(WeaponBulletPopupBase, WeaponBulletDelayBase, m_Boundary)
};

class WeaponPopupBullet final : public WeaponBulletPopupBase
{
    ORVANE_TYPE(WeaponPopupBullet, WeaponBulletPopupBase)
};

/// After a hit that leaves budget it turns to the nearest other opponent, or bounces off the surface.
class WeaponPopupFrisbee final : public WeaponBulletPopupBase
{
public:
    float m_Radius = 100.0f;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void PiercingSucceed(const HitParam& hit) override;
    void PiercingFailure() override { EndImpl(); }

    Engine::ColliderBlob m_SearchCollider;

    ORVANE_TYPE(WeaponPopupFrisbee, WeaponBulletPopupBase, m_Radius)
};

} // namespace Orvane
