#pragma once

#include "engine/base/Action.h"
#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/math/Vector.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/Hits.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "kernel/data/tables/CollisionMode.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// How a batch of cached hits is repeated when it is reported.
enum class OnceMode : std::int32_t
{
    Average = 0,
    First = 1,
    Only = 2,
};
ORVANE_ENUM(OnceMode, Average, First, Only)

/// What a collision storer offers to the code that drives it and listens to it, and the records that the
/// storers, assistors and assistor elements share.
class ICollisionStorer
{
public:
    /// One hit.
    struct HitParameter
    {
        Engine::Entity entity;
        /// In the world.
        Engine::Vector3 position{0.0f};
        /// Where effects of the hit go: along the normal by the storer's effect offset.
        Engine::Vector3 fxPosition{0.0f};
        Engine::Vector3 normal{0.0f};

        static const HitParameter Null;

        /// Entity, position and normal, the vectors to within 1e-5; the effect position takes no part.
        bool Equals(const HitParameter& other) const;
        bool operator==(const HitParameter& other) const { return Equals(other); }
        std::int32_t Hash() const;
    };

    /// The size of the query shape, and where it sits from the query position.
    struct CollisionParameter
    {
        float rayVelocity = 100.0f;
        float rayAdvance = 1.0f;
        float sphereRadius = 1.0f;
        /// The full size of the box.
        Engine::Vector3 cubeSize{1.0f};
        Engine::Vector3 colliderCenter{0.0f};

        ORVANE_TYPE(CollisionParameter, void, rayVelocity, rayAdvance, sphereRadius, cubeSize, colliderCenter)
    };

    /// How an assistor counts its impacts; `impactInterval` is in milliseconds.
    struct ImpactParameter
    {
        OnceMode onceMode = OnceMode::Average;
        std::int32_t onceValid = 1;
        std::int32_t maxValid = 1;
        std::int32_t validLimit = 1;
        std::int32_t hitLimit = 1;
        std::int32_t impactCount = 1;
        std::int32_t impactInterval = 0;

        ORVANE_TYPE(ImpactParameter, void, onceMode, onceValid, maxValid, validLimit, hitLimit, impactCount,
                    impactInterval)
    };

    /// The expected total of the assistors that choose their reports against one.
    struct ExtraParameter
    {
        std::int32_t expect = 0;
        std::int32_t minProb = 0;
        float probability = 0.0f;

        ORVANE_TYPE(ExtraParameter, void, expect, minProb, probability)
    };

    /// The drawing of the query shape, for trying a scene out.
    struct DebugParameter
    {
        bool ignore = false;
        /// Milliseconds the shape stays.
        std::uint32_t time = 500;
        float scale = 1.1f;

        /// Only in program mode.
        bool IsValid() const;

        ORVANE_TYPE(DebugParameter, void, ignore, time, scale)
    };

    using SingleHitCallback = Engine::Action<const HitParameter&>;
    using MultiHitCallback = Engine::Action<const std::vector<HitParameter>&>;

    virtual ~ICollisionStorer() = default;

    virtual bool IsRayMode() const = 0;
    virtual bool IsSingleMode() const = 0;
    virtual bool ExistPriorityHit() const = 0;
    virtual void ResetPriorityHit() = 0;
    virtual HitParameter GetPriorityHit() const = 0;
    virtual void SetPriorityHit(const HitParameter& priority) = 0;
    virtual void SetQueryDesc(const Engine::QueryDescription* queryDesc) = 0;
    virtual void SetQueryLimit(int queryLimit) = 0;
    virtual void SetCollider(CollisionMode mode, const CollisionParameter& parameter) = 0;
    virtual void SetParameter(const CollisionParameter& parameter) = 0;
    virtual void SetRayParameter(float velocity, float advance) = 0;
    virtual CollisionParameter GetParameter() const = 0;
    virtual void ResetSingleHitCallback() = 0;
    virtual void SetSingleHitCallback(const SingleHitCallback& callback) = 0;
    virtual void AddSingleHitCallback(const SingleHitCallback& callback) = 0;
    virtual void RemoveSingleHitCallback(const SingleHitCallback& callback) = 0;
    virtual void ResetMultiHitCallback() = 0;
    virtual void SetMultiHitCallback(const MultiHitCallback& callback) = 0;
    virtual void AddMultiHitCallback(const MultiHitCallback& callback) = 0;
    virtual void RemoveMultiHitCallback(const MultiHitCallback& callback) = 0;
    virtual void Collision() = 0;
};

/// A scene object's physics query shape (a ray, a sphere or a box), run once per impact against the entities,
/// and the subscribers that its hits go to. It knows nothing of what a hit does. Main thread only.
class CollisionStorerBase : public Engine::Component, public ICollisionStorer
{
public:
    bool IsRayMode() const final { return m_Mode == CollisionMode::Ray; }
    bool IsSingleMode() const final { return m_Single; }
    bool ExistPriorityHit() const final { return m_Priority != HitParameter::Null; }
    void ResetPriorityHit() final { m_Priority = HitParameter::Null; }
    HitParameter GetPriorityHit() const final { return m_Priority; }
    /// The next impact delivers it, whether its query finds the entity or not.
    void SetPriorityHit(const HitParameter& priority) final { m_Priority = priority; }
    /// Null is ignored.
    void SetQueryDesc(const Engine::QueryDescription* queryDesc) final;
    /// Not clamped: a limit of 0 or less makes every impact do nothing, and 1 is the single mode.
    void SetQueryLimit(int queryLimit) final;
    void SetCollider(CollisionMode mode, const CollisionParameter& parameter) final;
    /// Only the size of the current shape.
    void SetParameter(const CollisionParameter& parameter) final;
    /// Only when both are above 0.
    void SetRayParameter(float velocity, float advance) final;
    CollisionParameter GetParameter() const final { return m_Parameter; }

    void ResetSingleHitCallback() final { m_SingleHit.clear(); }
    void SetSingleHitCallback(const SingleHitCallback& callback) final;
    void AddSingleHitCallback(const SingleHitCallback& callback) final;
    /// The latest registration of the same receiver and operation.
    void RemoveSingleHitCallback(const SingleHitCallback& callback) final;
    void ResetMultiHitCallback() final { m_MultiHit.clear(); }
    void SetMultiHitCallback(const MultiHitCallback& callback) final;
    void AddMultiHitCallback(const MultiHitCallback& callback) final;
    void RemoveMultiHitCallback(const MultiHitCallback& callback) final;

    /// One impact: the query runs now, and its hits reach the subscribers before this returns.
    void Collision() final;

    CollisionMode Mode() const { return m_Mode; }
    int QueryLimit() const { return m_QueryLimit; }
    const Engine::QueryDescription& QueryDesc() const { return m_QueryDesc; }
    bool HasCollider() const { return static_cast<bool>(m_Collider); }

protected:
    CollisionStorerBase();

    /// Where the sphere or the box is cast.
    virtual Engine::Vector3 LocateCollisionPos() const;

    void OnCreate() override;
    void OnDestroy() override;

    bool m_Single = false;
    CollisionMode m_Mode = CollisionMode::Ray;
    int m_QueryLimit = 5;
    float m_FxOffset = 0.0f;
    HitParameter m_Priority = HitParameter::Null;
    std::vector<SingleHitCallback> m_SingleHit;
    std::vector<MultiHitCallback> m_MultiHit;
    Engine::Ref<Engine::Transform> m_Transform;
    CollisionParameter m_Parameter;
    DebugParameter m_Debug;
    Engine::ColliderBlob m_Collider;
    Engine::QueryDescription m_QueryDesc;

private:
    void BuildCollider();
    void ReleaseCollider() { m_Collider.reset(); }
    /// The ray's length in this frame; 0 or less runs no query.
    float RayLength() const;
    /// True when the single mode delivered the pending priority hit instead of a query.
    bool SinglePriority();
    void RayQuery();
    void ColliderQuery();
    void DrawShape() const;

    HitParameter ToHit(const Engine::RaycastHit& hit) const;
    void DeliverSingle(const HitParameter& hit) const;
    void DeliverMulti(const std::vector<HitParameter>& hits) const;
    /// The pending priority hit alone, after a miss.
    void DeliverPriority();
    /// The chosen hits after the priority hit, which a physics hit on its entity replaces.
    template <class Hit>
    void DeliverHits(const std::vector<Hit>& hits, std::span<const int> chosen);

    ORVANE_TYPE(CollisionStorerBase, Component, m_Mode, m_QueryLimit, m_FxOffset, m_Parameter, m_Debug)
};

/// The storer of scene-object attacks; its sphere or box may be placed one frame ahead.
class CommonCollisionStorer final : public CollisionStorerBase
{
public:
    bool m_Advance = false;

protected:
    Engine::Vector3 LocateCollisionPos() const override;

    ORVANE_TYPE(CommonCollisionStorer, CollisionStorerBase, m_Advance)
};

/// Keeps the closest hit of a ray cast whose collider's material carries one of the tags of a mask.
class RayClosestTagHitCollector final : public Engine::HitCollector<Engine::RaycastHit>
{
public:
    RayClosestTagHitCollector(const Engine::CollisionWorld& world, int tags) : m_Tags(tags), m_World(&world)
    {
    }

    float MaxFraction() const override { return m_MaxFraction; }
    bool AddHit(const Engine::RaycastHit& hit) override;
    int NumHits() const { return m_NumHits; }
    const Engine::RaycastHit& Hit() const { return m_ClosestHit; }

private:
    int m_Tags = 0;
    const Engine::CollisionWorld* m_World = nullptr;
    Engine::RaycastHit m_ClosestHit;
    float m_MaxFraction = 1.0f;
    int m_NumHits = 0;
};

/// The same for a collider cast.
class ColliderClosestTagHitCollector final : public Engine::HitCollector<Engine::ColliderCastHit>
{
public:
    ColliderClosestTagHitCollector(const Engine::CollisionWorld& world, int tags)
        : m_Tags(tags), m_World(&world)
    {
    }

    float MaxFraction() const override { return m_MaxFraction; }
    bool AddHit(const Engine::ColliderCastHit& hit) override;
    int NumHits() const { return m_NumHits; }
    const Engine::ColliderCastHit& Hit() const { return m_ClosestHit; }

private:
    int m_Tags = 0;
    const Engine::CollisionWorld* m_World = nullptr;
    Engine::ColliderCastHit m_ClosestHit;
    float m_MaxFraction = 1.0f;
    int m_NumHits = 0;
};

} // namespace Orvane
