/*
 * Serves the queue of building removals once per update. Each request is resolved to an entity,
 * checked, and answered with two deferred commands: one enables the removal tag, the other queues
 * an effect. Since neither takes effect during the drain, a list of the entities already taken
 * tells later requests of the same pass what the tag can't show yet.
 */
#include "game/traps/BuildingRemoveSystem.h"

#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

BuildingRemoveSystem::BuildingRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

bool BuildingRemoveSystem::IsStanding(Entity building, std::uint32_t uniqueID) const
{
    const EntityManager& entities = Entities();
    // Existence is tested before the component lookups. A RemoveTag that is present but disabled
    // still counts as standing.
    if (!building || !entities.Exists(building) || !entities.Has<LocalToWorld>(building) ||
        (entities.Has<RemoveTag>(building) && entities.IsEnabled<RemoveTag>(building)))
        return false;
    // A request can name an entity that now carries another id; the comparison turns it down.
    const UniqueIDComponent* const id = entities.Find<UniqueIDComponent>(building);
    return entities.Has<BuildingComponent>(building) && id != nullptr && id->identify == uniqueID;
}

Entity BuildingRemoveSystem::AnotherUnder(std::uint32_t uniqueID) const
{
    Entity found;
    m_BuildingQuery.ForEach([&](Entity entity, const BuildingComponent&, const UniqueIDComponent& id,
                                const LocalToWorld&) {
        // The query still returns buildings taken in this pass, because their tag is not enabled
        // until playback.
        if (!found && id.identify == uniqueID && std::ranges::find(m_Switched, entity) == m_Switched.end())
            found = entity;
    });
    return found;
}

void BuildingRemoveSystem::OnUpdate()
{
    // Returning here leaves the requests queued, also when just the effect pool is absent.
    if (m_BuildingQuery.Count() < 1 || m_RemoveQuery.Count() != 1 || m_EffectQuery.Count() != 1)
        return;
    Buffer<BuildingRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<BuildingRemoveBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    const Entity managerEntity = m_EffectQuery.SingletonEntity();
    const Entity removeEntity = m_RemoveQuery.SingletonEntity();
    // Must come before the drain, which looks up requests without an entity in this table.
    m_Buildings.Fill<BuildingRemoveBufElement>(
        Entities(), {&removeEntity, 1}, m_BuildingQuery,
        [](const BuildingRemoveBufElement& request) { return request.uniqueID; });
    const CommandBuffer commands = EndOfSimulationCommands();
    m_Switched.clear();
    Drain<BuildingRemoveBufElement>(
        Entities(), removeEntity, "building removal", [&](const BuildingRemoveBufElement& request) {
            Entity building = request.entity ? request.entity : m_Buildings[request.uniqueID];
            // Of two buildings under one id, a request by the id takes one that no request took before it.
            const auto switched = [&](Entity entity) {
                return std::ranges::find(m_Switched, entity) != m_Switched.end();
            };
            // With A and B both under id 5, two requests by id 5 take A first; the second finds A
            // in the list and moves on to B.
            if (!request.entity && switched(building))
            {
                if (const Entity other = AnotherUnder(request.uniqueID))
                    building = other;
            }
            if (!IsStanding(building, request.uniqueID))
                return;
            // Keeps an entity from being listed twice when several requests name it.
            if (!switched(building))
                m_Switched.push_back(building);
            commands.SetEnabled<RemoveTag>(building, true);
            // The position is read now, while the building still has its transform.
            commands.Append(managerEntity, EffectPoolBufElement{
                                               .effectID = mc_EffectID,
                                               .position = Entities().Get<LocalToWorld>(building).Position(),
                                               .rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f)});
        });
}

} // namespace Orvane
