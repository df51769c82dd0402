#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Hits.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/ground/targets/TargetComponents.h"
#include "kernel/core/time/TimeGates.h"
#include "kernel/data/tables/CollisionMode.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The base of the scene-object bullets of a weapon: pooled effect copies that carry one of these. It holds
/// the bullet's row, identity, filter, target and query collider, asks the physics whether the bullet touches
/// an opponent (an entity with `OpponentTag` that is neither removed nor dead), plays the blast and hit
/// effects, appends one hit per struck entity and counts the hit against its pierce budget. After each frame
/// it goes back to the default effect pool once it is farther than its range from where it started.
///
/// It moves nothing and never decides when to collide: the kinds call `Collision` from their frame step and
/// override the virtual operations. The weapon configures it on every borrow. Main thread only.
class WeaponBulletBase : public Engine::Component
{
public:
    using HitParam = StatefulUtils::HitParam;

    /// The combat values of the bullet's row; `distance` is never taken from the row.
    struct BaseParam
    {
        /// 0: never collides; 1: single-hit queries; 2 or more: multi-hit queries.
        std::int32_t impact = 0;
        /// Hit events in all, and the most entities one multi-hit event strikes.
        std::int32_t pierce = 0;
        std::int32_t blastEffect = -1;
        std::int32_t hitEffect = -1;
        float hitFxOffset = 0.0f;
        float moveSpeed = 1.0f;
        float turnSpeed = 1.0f;
        float atk = 1.0f;
        float increase = 1.0f;
        float crit = 1.0f;
        float critDamage = 1.0f;
        float distance = 1.0f;
    };

    struct CollideParam
    {
        CollisionMode colliderMode = CollisionMode::None;
        Engine::Vector3 colliderCenter{0.0f};
        Engine::Vector3 cubeSize{0.0f};
        float sphereRadius = 0.0f;
        float rayAdvance = 0.0f;
    };

    void Signature(std::int32_t bulletID, std::int32_t unitID, std::uint32_t verifyID);
    void SetBulletID(std::int32_t bulletID) { m_BulletID = bulletID; }
    void SetVerifyID(std::uint32_t verifyID) { m_VerifyID = verifyID; }
    void SetDistance(float distance) { m_BaseParam.distance = distance; }
    void SetFilter(const Engine::CollisionFilter& filter) { m_Filter = filter; }
    void SetTargetData(const TargetElement& target) { m_Target = target; }
    std::uint32_t VerifyID() const { return m_VerifyID; }

    /// Asks for the bullet's row (at once when the table is loaded), and meanwhile clears the pierce count
    /// and arms the range check from the current position. A missing row puts the parameters back to
    /// defaults.
    void RefreshConfig();
    void ResetParam();
    void InitCollider();
    void ReleaseCollider() { m_Collider = nullptr; }
    void ResetPierce();
    void RefreshBullet() { ResetPierce(); }
    void ResetDistancing();
    bool ExistPierce() const { return m_Pierce < m_BaseParam.pierce; }
    /// Free while no hit waits for the pierce period; never once the budget is spent.
    bool CollisionPossible();
    /// One collision test now, by the row's collider mode; only rays, spheres and boxes ever hit.
    void Collision();
    void ForceRevert() { RevertImpl(); }
    /// Returns the bullet once it is at least its range from where it started.
    void CheckDistance();
    /// Gives the bullet back to the default effect pool, once: a bullet already given back is left alone.
    void RevertImpl();
    void FrustumQuery() {}

    std::int32_t BulletID() const { return m_BulletID; }
    std::int32_t UnitID() const { return m_UnitID; }
    std::int32_t Pierce() const { return m_Pierce; }
    bool Distancing() const { return m_Distancing; }
    const BaseParam& GetBaseParam() const { return m_BaseParam; }
    const CollideParam& GetCollideParam() const { return m_CollideParam; }
    const TargetElement& TargetData() const { return m_Target; }
    const Engine::CollisionFilter& Filter() const { return m_Filter; }
    /// Whether the bullet is out of the pool, from its borrow until it has been given back.
    bool IsLent() const { return m_Lent; }

    /// From the effect pool. A kind that overrides them calls these first.
    virtual void OnBorrow();
    virtual void OnRevert();

protected:
    /// Where collider casts start and end, and where hit records say the hit was.
    virtual Engine::Vector3 LocateCollisionPosition();
    /// After the hit records are queued, before the pierce count.
    virtual void PrePiercing(const HitParam& /*hit*/) {}
    virtual void PiercingSucceed(const HitParam& /*hit*/) {}
    virtual void PiercingFailure() {}
    virtual void HandleHitEntity(Engine::Entity entity);
    /// Once the row has been applied.
    virtual void OnConfigured() {}

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override { CheckDistance(); }

    /// Counts one hit event; true while budget is left.
    bool Piercing();
    void SingleHit(const HitParam& hit);
    void MultiHit(const std::vector<HitParam>& hits);
    HitParam ToHit(const Engine::RaycastHit& hit) const;

    void BlastEffect(const Engine::Vector3& position) const;
    void HitEffect(const Engine::Vector3& position) const;
    void HitEffects(const std::vector<HitParam>& hits) const;
    /// A hit effect of the row at a position of the kind's choosing.
    void HitEffectAt(const Engine::Vector3& position) const { HitEffect(position); }

    /// Forward normalised, zero when it has no length.
    Engine::Vector3 ForwardDirection() const;
    Engine::Vector3 Position() const;

    bool m_Distancing = false;
    bool m_Stall = false;
    std::int32_t m_BulletID = -1;
    std::int32_t m_UnitID = -1;
    std::uint32_t m_VerifyID = 0;
    std::int32_t m_Pierce = 0;
    Engine::Vector3 m_Origin{0.0f};
    TimeRegulator m_Regulator;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::CollisionFilter m_Filter = StatefulUtils::TeamAEffect;
    Engine::ColliderBlob m_Collider;
    Engine::QueryDescription m_QueryDesc;
    BaseParam m_BaseParam;
    CollideParam m_CollideParam;
    TargetElement m_Target = TargetElement::Null;
    bool m_Lent = true;

private:
    void RaycastQuery();
    void ColliderQuery();

    ORVANE_TYPE(WeaponBulletBase, Engine::Component)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

} // namespace Orvane
