#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Transforms.h"

namespace Orvane::Tests
{

/// Puts an entity at `position` and its world matrix with it, as the transform systems would by the next
/// frame.
inline void MoveEntity(Engine::EntityManager& entities, Engine::Entity entity,
                       const Engine::Vector3& position)
{
    Engine::LocalTransform& transform = entities.Get<Engine::LocalTransform>(entity);
    transform.position = position;
    entities.Get<Engine::LocalToWorld>(entity) = Engine::LocalToWorld{transform.ToMatrix()};
}

} // namespace Orvane::Tests
