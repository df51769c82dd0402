/*
 * Ties the factory's entry for a clone scene object to its block entity's life: one system copies
 * the name id into a cleanup component, the other passes it to the factory once the block is gone.
 */
#include "game/scene/SceneBlockCleanupSystems.h"

#include "engine/ecs/CommandBuffer.h"
#include "game/scene/SceneMapFactory.h"

#include <vector>

namespace Orvane
{

using namespace Engine;

void SceneBlockAddCleanupSystem::OnUpdate()
{
    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const SceneBlockComponent& block) {
        commands.Add(queryIndex, entity, SceneBlockCleanupComponent{block.nameID});
    });
}

void SceneBlockCleanupSystem::OnUpdate()
{
    // Ids are collected first, so the factory is called only after the iteration ends.
    std::vector<std::uint32_t> nameIDs;
    const CommandBuffer commands = BeginOfPresentationCommands();
    m_Query.ForEach([&](Entity shell, const SceneBlockCleanupComponent& cleanup) {
        nameIDs.push_back(cleanup.nameID);
        commands.Remove<SceneBlockCleanupComponent>(shell);
    });
    for (const std::uint32_t nameID : nameIDs)
        SceneMapFactory::RemoveCloneObj(nameID);
}

} // namespace Orvane
