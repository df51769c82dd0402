/*
 * Gives the entities of authored objects the event buffers that the stateful event systems fill.
 */
#include "game/core/physics/StatefulEventAuthoring.h"

#include "game/core/physics/PhysicsComponents.h"

namespace Orvane
{

using namespace Engine;

void StatefulCollisionEventBaker::Bake(const StatefulCollisionEventAuthoring& authoring)
{
    const Entity entity = GetEntity(TransformUsage::Dynamic);
    // Left off otherwise, since the collecting job takes a missing component as no details wanted.
    if (authoring.calculateDetails)
        Entities().Add(entity, StatefulCollisionEventDetails{true});
    Entities().Add<StatefulCollisionEvent>(entity);
}

void StatefulTriggerEventBaker::Bake(const StatefulTriggerEventAuthoring&)
{
    Entities().Add<StatefulTriggerEvent>(GetEntity(TransformUsage::Dynamic));
}

} // namespace Orvane
