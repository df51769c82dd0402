#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"

namespace Orvane
{

/// What an entity needs at birth for the end of its life. Each operation records into a command buffer or
/// changes the entity at once; the entity-manager forms belong on the main thread.
class ReleaseManager
{
public:
    ReleaseManager() = delete;

    /// Gives it `RemoveTag`, switched off; the removal path only switches it on.
    static void Born(const Engine::CommandBuffer& commands, Engine::Entity entity);
    static void Born(Engine::EntityManager& entities, Engine::Entity entity);

    /// Gives it a lifetime of `duration` seconds, when that is above 0.
    static void BornLive(const Engine::CommandBuffer& commands, Engine::Entity entity, float duration);
    static void BornLive(Engine::EntityManager& entities, Engine::Entity entity, float duration);

    /// Gives a flock member the time it has left.
    static void BornOver(const Engine::CommandBuffer& commands, Engine::Entity entity, float overTime);
    static void BornOver(Engine::EntityManager& entities, Engine::Entity entity, float overTime);
};

} // namespace Orvane
