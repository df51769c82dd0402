/*
 * Gives entities a minimap icon and keeps it at their position: Born attaches the request,
 * MinimapAddSystem turns it into an icon, and MinimapSystem then passes on the entity's position.
 */
#include "game/field/MinimapSystems.h"

#include "engine/ecs/CommandBuffer.h"
#include "kernel/world/MinimapManager.h"

namespace Orvane
{

using namespace Engine;

void EntityMinimapManager::Born(EntityWriterRef writer, Entity entity, std::int32_t configID)
{
    if (configID > 0)
        writer.Add(entity, MinimapComponent{.uniqueID = 0, .configID = configID});
}

void MinimapAddSystem::OnUpdate()
{
    // Adding a component while the query is being walked could disturb it, so the additions wait
    // for Playback.
    const CommandBuffer commands;
    m_Query.ForEach([&](Entity entity, const LocalToWorld& world, MinimapComponent& minimap) {
        minimap.uniqueID = MinimapManager::AddIcon(minimap.configID, world.Position());
        commands.Add(entity, MinimapCleanupComponent{minimap.uniqueID});
    });
    commands.Playback(Entities());
}

void MinimapSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    m_Query.ForEach([](const MinimapComponent& minimap, const LocalToWorld& world) {
        MinimapManager::Synchronization(minimap.uniqueID, world.Position());
    });
}

} // namespace Orvane
