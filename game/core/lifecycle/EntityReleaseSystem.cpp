#include "game/core/lifecycle/EntityReleaseSystem.h"

#include "engine/ecs/World.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

EntityReleaseSystem::EntityReleaseSystem()
{
    UpdateLast();
}

void EntityReleaseSystem::OnUpdate()
{
    if (m_Query.Count() < 1)
        return;
    const CommandBuffer commands;
    commands.Destroy(m_Query);
    commands.Playback(Entities());
}

void EntityLiveSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;

    const LiveJob job{deltaTime};
    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, TimeLiveComponent& live) {
        if (job.Run(live))
            commands.Add<ReleaseTag>(queryIndex, entity);
    });
}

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
