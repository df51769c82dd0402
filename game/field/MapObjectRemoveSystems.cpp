#include "game/field/MapObjectRemoveSystems.h"

#include "engine/ecs/CommandBuffer.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/world/MinimapManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<GadaboutRemoveBufElement> gadaboutRemoveMailbox{SharedEntity::Static};

} // namespace

template <class Request, class Kind, class... Excluded>
void UniqueIDRemoval<Request, Kind, Excluded...>::Queue(std::uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return;
    if (Buffer<Request>* const mailbox = m_RemoveQuery.template Singleton<Request>())
        mailbox->push_back(Request{uniqueID});
}

template <class Request, class Kind, class... Excluded>
bool UniqueIDRemoval<Request, Kind, Excluded...>::HasWork() const
{
    if (m_LiveQuery.IsEmpty())
        return false;
    const Buffer<Request>* const mailbox = m_RemoveQuery.template Singleton<Request>();
    return mailbox && !mailbox->empty();
}

template <class Request, class Kind, class... Excluded>
void UniqueIDRemoval<Request, Kind, Excluded...>::Drain(const CommandBuffer& commands)
{
    m_IDMap.Clear();
    m_IDMap.Reserve(static_cast<std::size_t>(m_LiveQuery.Count()));
    m_LiveQuery.ForEachParallel(
        [this](Entity entity, const UniqueIDComponent& uniqueID) { m_IDMap.Add(uniqueID.identify, entity); });

    m_RemoveQuery.ForEach([&](Buffer<Request>& requests) {
        for (const Request& request : requests)
        {
            if (const Entity* const entity = m_IDMap.Find(request.uniqueID))
                commands.SetEnabled<RemoveTag>(*entity, true);
        }
        requests.clear();
    });
}

FlagRemoveSystem::FlagRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void FlagRemoveSystem::OnUpdate()
{
    if (m_Removal.HasWork())
        m_Removal.Drain(EndOfSimulationCommands());
}

GadaboutRemoveSystem::GadaboutRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void GadaboutRemoveSystem::RemoveGadabout(std::uint32_t uniqueID) const
{
    m_Removal.Queue(uniqueID);
}

void GadaboutRemoveSystem::OnUpdate()
{
    if (m_Removal.HasWork())
        m_Removal.Drain(EndOfSimulationCommands());
}

ItemRemoveSystem::ItemRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void ItemRemoveSystem::OnUpdate()
{
    if (m_Removal.HasWork())
        m_Removal.Drain(EndOfSimulationCommands());
}

MinecartRemoveSystem::MinecartRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void MinecartRemoveSystem::OnUpdate()
{
    if (m_Removal.HasWork())
        m_Removal.Drain(EndOfSimulationCommands());
}

MineRemoveSystem::MineRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void MineRemoveSystem::OnUpdate()
{
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity mine, int queryIndex, const MineComponent& data) {
        if (data.oreRemain < 1)
            commands.SetEnabled<RemoveTag>(queryIndex, mine, true);
    });
}

void MinimapRemoveSystem::OnUpdate()
{
    const CommandBuffer commands;
    m_Query.ForEach([&](Entity entity, const MinimapCleanupComponent& cleanup) {
        MinimapManager::RemoveIcon(cleanup.uniqueID);
        commands.Remove<MinimapCleanupComponent>(entity);
    });
    commands.Playback(Entities());
}

} // namespace Orvane
