#include "game/traps/BuildingRemoveSystem.h"

#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"

namespace Orvane
{

using namespace Engine;

BuildingRemoveSystem::BuildingRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void BuildingRemoveSystem::OnUpdate()
{
    if (m_BuildingQuery.Count() < 1 || m_RemoveQuery.Count() != 1 || m_EffectQuery.Count() != 1)
        return;
    Buffer<BuildingRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<BuildingRemoveBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    const Entity managerEntity = m_EffectQuery.SingletonEntity();
    const Entity removeEntity = m_RemoveQuery.SingletonEntity();
    m_Buildings.Fill<BuildingRemoveBufElement>(
        Entities(), {&removeEntity, 1}, m_BuildingQuery,
        [](const BuildingRemoveBufElement& request) { return request.uniqueID; });
    const CommandBuffer commands = EndOfSimulationCommands();
    Drain<BuildingRemoveBufElement>(
        Entities(), removeEntity, "building removal", [&](const BuildingRemoveBufElement& request) {
            const Entity building = m_Buildings[request.uniqueID];
            if (!building)
                return;
            commands.SetEnabled<RemoveTag>(building, true);
            commands.Append(managerEntity, EffectPoolBufElement{
                                               .effectID = mc_EffectID,
                                               .position = Entities().Get<LocalToWorld>(building).Position(),
                                               .rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f)});
        });
}

} // namespace Orvane
