/*
 * Takes a snapshot of the marked entities, registers them one by one, and removes their marks
 * together after the loop.
 */
#include "game/core/identity/IdentifyRegisterSystem.h"

#include "engine/ecs/World.h"
#include "game/core/elements/ElementCommonManager.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

using namespace Engine;

IdentifyRegisterSystem::IdentifyRegisterSystem()
{
    Require<IdentifyRegisterTag>();
}

void IdentifyRegisterSystem::OnUpdate()
{
    // Copied first: a registration may enter a state whose steps change entities.
    const std::vector<Entity> marked = m_Marked.ToEntities();
    // Nothing changes between the two copies, so one index pairs an entity with its id.
    const std::vector<UniqueIDComponent> ids = m_Marked.ToComponents<UniqueIDComponent>();
    const CommandBuffer commands;
    for (std::size_t index = 0; index < marked.size(); ++index)
    {
        if (ids[index].identify != 0)
            ElementCommonManager::RegisterEntity(ids[index].identify, marked[index], true);
        commands.Remove<IdentifyRegisterTag>(marked[index]);
    }
    // Playing back here clears the marks before the next update could register the same entities
    // again.
    commands.Playback(Entities());
}

} // namespace Orvane
