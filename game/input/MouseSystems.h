#pragma once

#include "engine/ecs/System.h"
#include "engine/physics/CollisionWorld.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/input/InputComponents.h"

namespace Orvane
{

/// Keeps the closest hit on a dynamic body, and with `ignoreTrigger` none on a trigger. Static bodies are
/// never kept.
template <class Hit>
class MouseHitCollector final : public Engine::HitCollector<Hit>
{
public:
    MouseHitCollector(bool ignoreTrigger, const Engine::CollisionWorld& world)
        : ignoreTrigger(ignoreTrigger), numBodies(world.MovingBodyCount()), bodies(world.Bodies())
    {
    }

    float MaxFraction() const override { return m_MaxFraction; }
    int NumHits() const { return m_NumHits; }
    const Hit& ClosestHit() const { return m_ClosestHit; }

    bool AddHit(const Hit& hit) override
    {
        if (hit.bodyIndex < 0 || hit.bodyIndex >= numBodies)
            return false;
        if (ignoreTrigger)
        {
            const Engine::ColliderShape* const leaf = bodies[hit.bodyIndex].collider->Leaf(hit.colliderKey);
            if (leaf && leaf->GetMaterial().IsTrigger())
                return false;
        }
        m_MaxFraction = hit.fraction;
        m_NumHits = 1;
        m_ClosestHit = hit;
        return true;
    }

    bool ignoreTrigger = false;
    int numBodies = 0;
    std::span<const Engine::PhysicsBody> bodies;

private:
    Hit m_ClosestHit;
    float m_MaxFraction = 1.0f;
    int m_NumHits = 0;
};

using MouseClickRayCollector = MouseHitCollector<Engine::RaycastHit>;
using MousePickCollector = MouseHitCollector<Engine::RaycastHit>;
using MouseClickColliderCollector = MouseHitCollector<Engine::ColliderCastHit>;

/// Answers, while a touch is down or held, which body lies under it.
class MouseClickSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Casts the ray through the bodies.
    struct ClickJob
    {
        bool ignoreTrigger = false;
        Engine::RaycastInput rayInput;

        MouseClickResult Execute(const Engine::CollisionWorld& world) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;
};

/// Grabs the body under a touch when the touch begins, and keeps it until the touch ends.
class MousePickSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    struct PickJob
    {
        bool ignoreTrigger = false;
        Engine::RaycastInput rayInput;
        float near = 0.0f;
        Engine::Vector3 forward{0.0f};

        MousePickResult Execute(const Engine::CollisionWorld& world) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;
};

/// Pulls the picked body's picked point toward the pointer, like a stiff damped spring with a capped pull, by
/// changing its velocity once a frame. Bodies that cannot move (no physics, or an inverse mass of 0) are left
/// alone.
class MouseSpringSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    static constexpr float mc_VelocityGain = 0.95f;
    static constexpr float mc_Elasticity = 0.1f;
    static constexpr float mc_Damping = 0.5f;
    static constexpr float mc_MaxAcceleration = 250.0f;

private:
    void OnCreate() override { Require<MousePickResultComponent>(); }
    void OnUpdate() override;
};

} // namespace Orvane
