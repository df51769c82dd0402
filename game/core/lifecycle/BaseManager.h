#pragma once

#include "engine/ecs/Baker.h"
#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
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
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity)
    {
        BornTag(writer, entity);
        ReleaseManager::Born(writer, entity);
    }

    static void BornTag(Engine::EntityWriterRef writer, Engine::Entity entity)
    {
        writer.Add<BaseTag>(entity);
    }

    /// The local transform and a world matrix that is valid before any transform update.
    static void BornTransform(Engine::EntityWriterRef writer, Engine::Entity entity,
                              const Engine::Vector3& position, const Engine::Quaternion& rotation,
                              float scale)
    {
        const Engine::LocalTransform local{position, rotation, scale};
        writer.Add(entity, local);
        writer.Add(entity, Engine::LocalToWorld{local.ToMatrix()});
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
