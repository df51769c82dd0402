#pragma once

#include "engine/physics/CollisionWorld.h"
#include "engine/physics/ContactEvents.h"

namespace Orvane::Engine
{

class EntityManager;
class World;

/// The bodies of an entity world (see Bodies.h) where its last fixed step found them, and what touched in
/// that step. Hits and events may thus name entities that have since been destroyed.
class PhysicsWorld final : public CollisionWorld
{
public:
    /// Null for a world without a `PhysicsSystemGroup`. Empty until the first step.
    static const PhysicsWorld* Of(const World& world);

    explicit PhysicsWorld(EntityManager& entities);
    ~PhysicsWorld();

    /// Reads the bodies, finds their contacts, keeps dynamic ones apart, and moves the entities.
    void Step(float deltaTime);

    /// One for each two leaves that touch. Two static bodies raise none.
    std::span<const CollisionEvent> CollisionEvents() const;
    std::span<const TriggerEvent> TriggerEvents() const;

    /// Works out the contact points of an event of the last step.
    CollisionDetails CalculateDetails(const CollisionEvent& event) const;

private:
    class Simulation;
    std::unique_ptr<Simulation> m_Simulation;
};

} // namespace Orvane::Engine
