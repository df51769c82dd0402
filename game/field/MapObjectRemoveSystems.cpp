/*
 * Turns queued removal requests for flags, gadabouts, items and minecarts into switched-on
 * RemoveTags, marks exhausted mines the same way, and takes down minimap icons of entities that
 * are gone. The four mailbox-driven systems share one template: OnUpdate asks HasWork, and Drain
 * then gathers the requests, scans the live entities once and finally empties the mailbox. The
 * tags go through the end-of-simulation command buffer, so they are not yet on while these systems
 * run. The minimap system plays back a buffer of its own instead.
 */
#include "game/field/MapObjectRemoveSystems.h"

#include "engine/ecs/CommandBuffer.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/world/MinimapManager.h"

#include <algorithm>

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
    // Checked before the mailbox, so requests stay queued while no live entity of the kind exists.
    if (m_LiveQuery.IsEmpty())
        return false;
    const Buffer<Request>* const mailbox = m_RemoveQuery.template Singleton<Request>();
    return mailbox && !mailbox->empty();
}

template <class Request, class Kind, class... Excluded>
Entity* UniqueIDRemoval<Request, Kind, Excluded...>::Requested(std::uint32_t uniqueID)
{
    // The binary search needs m_Requested in ascending id order, which Drain establishes first.
    // The returned pointer leads into that vector, so it holds only until the vector next changes.
    const auto found =
        std::ranges::lower_bound(m_Requested, uniqueID, {}, &std::pair<std::uint32_t, Entity>::first);
    return found != m_Requested.end() && found->first == uniqueID ? &found->second : nullptr;
}

template <class Request, class Kind, class... Excluded>
void UniqueIDRemoval<Request, Kind, Excluded...>::Drain(const CommandBuffer& commands)
{
    // The requests are few and the live entities many: each live entity looks itself up among the named ones
    // and its id among the requested ones, and the first of an id in query order that no request names is the
    // one that a request by the id removes.
    m_Requested.clear();
    m_Named.clear();
    m_RemoveQuery.ForEach([this](Buffer<Request>& requests) {
        for (const Request& request : requests)
        {
            // A request with an entity is matched by that entity and its id is ignored; the others
            // get an empty slot under their id for the scan to fill.
            if (request.entity)
                m_Named.push_back(request.entity);
            else
                m_Requested.emplace_back(request.uniqueID, Entity{});
        }
    });
    // The slots are all still null here, so repeated ids are equal pairs and collapse: requests
    // for 7, 3 and 7 leave slots 3 and 7. Doing this after the scan could leave two slots for one
    // id.
    std::ranges::sort(m_Requested);
    const auto [first, last] = std::ranges::unique(m_Requested);
    m_Requested.erase(first, last);
    std::ranges::sort(m_Named);
    m_LiveQuery.ForEach([&](Entity entity, const UniqueIDComponent& uniqueID) {
        // A named entity returns before the id lookup and so never fills a slot. If A and B share
        // id 7 and A is named, a request for 7 alone takes B.
        if (std::ranges::binary_search(m_Named, entity))
        {
            commands.SetEnabled<RemoveTag>(entity, true);
            return;
        }
        Entity* const requested = Requested(uniqueID.identify);
        if (requested && !*requested)
            *requested = entity;
    });

    for (const Entity mailbox : m_RemoveQuery.ToEntities())
    {
        Orvane::Drain<Request>(m_RemoveQuery.Manager(), mailbox, "removal", [&](const Request& request) {
            // Named entities were dealt with in the scan; one that did not turn up there is no
            // longer live and needs nothing.
            if (request.entity)
                return;
            if (const Entity* const requested = Requested(request.uniqueID); requested && *requested)
                commands.SetEnabled<RemoveTag>(*requested, true);
        });
    }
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
        // A remainder of 1 keeps the mine; 0 or a negative one marks it.
        if (data.oreRemain < 1)
            commands.SetEnabled<RemoveTag>(queryIndex, mine, true);
    });
}

void MinimapRemoveSystem::OnUpdate()
{
    const CommandBuffer commands;
    // The component removals are recorded and played back after the loop, so the query does not
    // change while it is walked. Without its cleanup component an entity no longer matches, so its
    // icon is removed once.
    m_Query.ForEach([&](Entity entity, const MinimapCleanupComponent& cleanup) {
        MinimapManager::RemoveIcon(cleanup.uniqueID);
        commands.Remove<MinimapCleanupComponent>(entity);
    });
    commands.Playback(Entities());
}

} // namespace Orvane
