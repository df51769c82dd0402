#pragma once

#include "engine/ecs/Baker.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/ground/LifecycleTags.h"

namespace Orvane
{

/// What every game entity carries from its birth. Each operation records into a command buffer, or changes
/// the entity at once through the entity manager.
class BaseManager
{
public:
    BaseManager() = delete;

    /// `BaseTag` and a switched-off `RemoveTag`; no transform.
    static void Born(const Engine::CommandBuffer& commands, Engine::Entity entity)
    {
        BornTag(commands, entity);
        ReleaseManager::Born(commands, entity);
    }

    static void Born(Engine::EntityManager& entities, Engine::Entity entity)
    {
        BornTag(entities, entity);
        ReleaseManager::Born(entities, entity);
    }

    static void BornTag(const Engine::CommandBuffer& commands, Engine::Entity entity)
    {
        commands.Add<BaseTag>(entity);
    }
    static void BornTag(Engine::EntityManager& entities, Engine::Entity entity)
    {
        entities.Add<BaseTag>(entity);
    }

    /// The local transform and a world matrix that is valid before any transform update.
    static void BornTransform(const Engine::CommandBuffer& commands, Engine::Entity entity,
                              const Engine::Vector3& position, const Engine::Quaternion& rotation,
                              float scale)
    {
        const Engine::LocalTransform local{position, rotation, scale};
        commands.Add(entity, local);
        commands.Add(entity, Engine::LocalToWorld{local.ToMatrix()});
    }

    static void BornTransform(Engine::EntityManager& entities, Engine::Entity entity,
                              const Engine::Vector3& position, const Engine::Quaternion& rotation,
                              float scale)
    {
        const Engine::LocalTransform local{position, rotation, scale};
        entities.Add(entity, local);
        entities.Add(entity, Engine::LocalToWorld{local.ToMatrix()});
    }
};

/// Help for bakers.
class EntityBakerManager
{
public:
    EntityBakerManager() = delete;

    /// Marks the entity being baked as removed from the start: an added `RemoveTag` is switched on.
    template <class T>
    static void DestroyEntity(Engine::Baker<T>& baker, Engine::Entity entity)
    {
        baker.Entities().template Add<RemoveTag>(entity);
    }
};

} // namespace Orvane
