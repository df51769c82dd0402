#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/physics/SurfaceMaterial.h"

namespace Orvane::Engine
{

/// Two leaves that touch in a step. A is the entity with the lower index, so a pair reads alike in every
/// step.
struct ContactEvent
{
    int bodyIndexA = 0;
    int bodyIndexB = 0;
    Entity entityA;
    Entity entityB;
    ColliderKey colliderKeyA = 0;
    ColliderKey colliderKeyB = 0;
};

/// At least one of the two is a trigger.
struct TriggerEvent : ContactEvent
{
};

/// Both are solid, and at least one raises collision events.
struct CollisionEvent : ContactEvent
{
    /// Of length 1, from B towards A.
    Vector3 normal{0.0f};
    /// How hard the two pushed each other; 0 unless one is dynamic.
    float impulse = 0.0f;
};

struct CollisionDetails
{
    /// At least 1.
    int contactPointCount = 0;
    float estimatedImpulse = 0.0f;
    Vector3 averageContactPoint{0.0f};
};

} // namespace Orvane::Engine
