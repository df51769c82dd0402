#include "game/core/lifecycle/EntityCleanupSystems.h"

namespace Orvane
{

namespace
{

template <class Cleanup, class Data>
Cleanup CleanupOf(const Data& data)
{
    Cleanup cleanup;
    cleanup.blob = data.blob;
    return cleanup;
}

template <>
ColliderCleanupComponent CleanupOf<ColliderCleanupComponent>(const BodyCollider& collider)
{
    return {collider.value};
}

} // namespace

template <class Data, class Cleanup>
void EntityAddCleanupSystem::AddCleanupJob<Data, Cleanup>::Run(const ParallelCommands& parallelCmd) const
{
    query.ForEachParallel([&](Entity entity, int queryIndex, const Data& data) {
        parallelCmd.Add(queryIndex, entity, CleanupOf<Cleanup>(data));
    });
}

void EntityAddCleanupSystem::OnUpdate()
{
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Linear.Run(commands);
    m_Leader.Run(commands);
    m_Group.Run(commands);
    m_Obstacle.Run(commands);
    m_Collider.Run(commands);
}

template <class Data, class Cleanup>
void EntityDataCleanupSystem::CleanupJob<Data, Cleanup>::Run(const ParallelCommands& parallelCmd) const
{
    query.ForEachParallel([&](Entity shell, int queryIndex, Cleanup& cleanup) {
        cleanup.Dispose();
        parallelCmd.Remove<Cleanup>(queryIndex, shell);
    });
}

void EntityDataCleanupSystem::OnUpdate()
{
    const ParallelCommands commands = BeginOfPresentationCommands().Parallel();
    m_Linear.Run(commands);
    m_Leader.Run(commands);
    m_Group.Run(commands);
    m_Obstacle.Run(commands);
    m_Collider.Run(commands);
}

} // namespace Orvane
