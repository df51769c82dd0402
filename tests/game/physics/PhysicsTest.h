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
        const Engine::WorldTime frameTime = m_World.Time();
        m_Stepped += Engine::FixedStepSystemGroup::DefaultTimeStep;
        m_World.SetTime(
            {.elapsedTime = m_Stepped, .deltaTime = Engine::FixedStepSystemGroup::DefaultTimeStep});
        m_World.GetOrCreateSystem<Engine::PhysicsSystemGroup>().Update();
        m_World.SetTime(frameTime);
    }

    static Engine::Entity StaticBody(const Engine::Vector3& position, Engine::ColliderGeometry geometry)
    {
        return Entities().Create(Engine::LocalTransform{.position = position}, Engine::LocalToWorld{},
                                 Engine::BodyCollider{Engine::ColliderShape::Create(std::move(geometry))});
    }

    static Engine::Entity Sphere(const Engine::Vector3& position, float radius = 1.0f)
    {
        return StaticBody(position, Engine::SphereGeometry{.radius = radius});
    }

    Engine::World& m_World;
    CollisionCommonSystem& m_Queries;
    double m_Stepped = 0.0;
};

} // namespace Orvane::Tests
