#include "game/traps/BuildingRemoveSystem.h"

#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"

#include <unordered_map>

namespace Orvane
{

using namespace Engine;

BuildingRemoveSystem::BuildingRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void BuildingRemoveSystem::OnUpdate()
{
    const int count = m_BuildingQuery.Count();
    if (count < 1 || m_RemoveQuery.Count() != 1 || m_EffectQuery.Count() != 1)
        return;
    Buffer<BuildingRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<BuildingRemoveBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    const Entity managerEntity = m_EffectQuery.SingletonEntity();

    struct Building
    {
        Entity entity;
        Vector3 position{0.0f};
    };
    std::unordered_map<std::uint32_t, Building> buildings;
    buildings.reserve(static_cast<std::size_t>(count));
    m_BuildingQuery.ForEach([&](Entity entity, const UniqueIDComponent& uniqueID, const LocalToWorld& world) {
        buildings.try_emplace(uniqueID.identify, Building{entity, world.Position()});
    });
    const CommandBuffer commands = EndOfSimulationCommands();
    Drain<BuildingRemoveBufElement>(
        Entities(), m_RemoveQuery.SingletonEntity(), "building removal",
        [&](const BuildingRemoveBufElement& request) {
            const auto found = buildings.find(request.uniqueID);
            if (found == buildings.end())
                return;
            commands.SetEnabled<RemoveTag>(found->second.entity, true);
            commands.Append(managerEntity,
                            EffectPoolBufElement{.effectID = mc_EffectID,
                                                 .position = found->second.position,
                                                 .rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f)});
        });
}

} // namespace Orvane
