#pragma once

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsSystems.h"
#include "game/core/physics/CollisionCommonSystem.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

/// The play field's world with the query service, and bodies that the physics steps of a test see.
class PhysicsTest : public GameWorldTest
{
protected:
    PhysicsTest() : m_World(CoreWorld()), m_Queries(m_World.GetOrCreateSystem<CollisionCommonSystem>()) {}

    /// One physics step of the default length, with the systems that read its events.
    void PhysicsStep()
    {
        const WorldTime frameTime = m_World.Time();
        m_Stepped += FixedStepSystemGroup::DefaultTimeStep;
        m_World.SetTime({.elapsedTime = m_Stepped, .deltaTime = FixedStepSystemGroup::DefaultTimeStep});
        m_World.GetOrCreateSystem<PhysicsSystemGroup>().Update();
        m_World.SetTime(frameTime);
    }

    static Entity StaticBody(const Vector3& position, ColliderGeometry geometry)
    {
        return Entities().Create(LocalTransform{.position = position}, LocalToWorld{},
                                 BodyCollider{ColliderShape::Create(std::move(geometry))});
    }

    static Entity Sphere(const Vector3& position, float radius = 1.0f)
    {
        return StaticBody(position, SphereGeometry{.radius = radius});
    }

    World& m_World;
    CollisionCommonSystem& m_Queries;
    double m_Stepped = 0.0;
};

} // namespace Orvane::Tests
