/*
 * Ties an entity world to its physics: the group creates the step system, through which `Of` finds
 * the bodies.
 */
#include "engine/physics/PhysicsSystems.h"

#include "engine/ecs/World.h"

namespace Orvane::Engine
{

const PhysicsWorld* PhysicsWorld::Of(const World& world)
{
    const PhysicsStepSystem* const system = world.FindSystem<PhysicsStepSystem>();
    return system ? &system->Physics() : nullptr;
}

void PhysicsSystemGroup::OnCreate()
{
    GetWorld().GetOrCreateSystem<PhysicsStepSystem>();
}

} // namespace Orvane::Engine
