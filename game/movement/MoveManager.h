#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "game/movement/MoveComponents.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Gives entities their movement kinds. Each operation records into the caller's command buffer or applies at
/// once through the entity manager, with the same effect.
class MoveManager final
{
public:
    /// Not movable until switched on.
    static void Born(const CommandBuffer& commands, Entity entity);
    static void Born(EntityManager& entities, Entity entity);

    static void BornCommon(const CommandBuffer& commands, Entity entity, const Engine::Vector3& direction);
    static void BornCommon(EntityManager& entities, Entity entity, const Engine::Vector3& direction);

    /// Stores the direction normalised, or zero when it is too short to normalise.
    static void BornDirection(const CommandBuffer& commands, Entity entity, const Engine::Vector3& direction);
    static void BornDirection(EntityManager& entities, Entity entity, const Engine::Vector3& direction);
    static void BornDirection(const CommandBuffer& commands, Entity entity, const Engine::Vector2& direction);
    static void BornDirection(EntityManager& entities, Entity entity, const Engine::Vector2& direction);
};

} // namespace Orvane
