#include "game/core/lifecycle/ReleaseManager.h"

#include "game/flocking/BoidComponents.h"
#include "game/ground/LifecycleTags.h"

namespace Orvane
{

using namespace Engine;

void ReleaseManager::Born(const CommandBuffer& commands, Entity entity)
{
    commands.Add<RemoveTag>(entity);
    commands.SetEnabled<RemoveTag>(entity, false);
}

void ReleaseManager::Born(EntityManager& entities, Entity entity)
{
    entities.Add<RemoveTag>(entity);
    entities.SetEnabled<RemoveTag>(entity, false);
}

void ReleaseManager::BornLive(const CommandBuffer& commands, Entity entity, float duration)
{
    if (duration > 0.0f)
        commands.Add(entity, TimeLiveComponent{0.0f, duration});
}

void ReleaseManager::BornLive(EntityManager& entities, Entity entity, float duration)
{
    if (duration > 0.0f)
        entities.Add(entity, TimeLiveComponent{0.0f, duration});
}

void ReleaseManager::BornOver(const CommandBuffer& commands, Entity entity, float overTime)
{
    commands.Add(entity, TimeToLiveComponent{overTime});
}

void ReleaseManager::BornOver(EntityManager& entities, Entity entity, float overTime)
{
    entities.Add(entity, TimeToLiveComponent{overTime});
}

} // namespace Orvane
