/*
 * Changes the teams of entities through a mailbox and lists drawn entities with their teams.
 * Requests are queued by unique id and take effect when the influence system next updates: it
 * empties the mailbox into a map and then writes the matching tags. The fill job reads those tags,
 * so a queued change shows in its list after that update.
 */
#include "game/influence/InfluenceManageSystem.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/DieTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/InPlay.h"
#include "kernel/core/log/LogManager.h"

#include <boost/unordered/unordered_flat_map.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<InfluenceBufElement> influenceMailbox{SharedEntity::Static};

} // namespace

void InfluenceManageSystem::ChangeInfluence(std::uint32_t uniqueID, std::uint8_t influence)
{
    if (uniqueID != 0)
        ChangeInfluences(std::span(&uniqueID, 1), influence);
}

void InfluenceManageSystem::ChangeInfluences(std::span<const std::uint32_t> uniqueIDs, std::uint8_t influence)
{
    // Without a mailbox the requests are dropped silently.
    Buffer<InfluenceBufElement>* const mailbox = Entities().Singleton<InfluenceBufElement>();
    if (!mailbox)
        return;

    for (const std::uint32_t uniqueID : uniqueIDs)
    {
        // Id 0 is skipped by itself, so the rest of the batch is still queued.
        if (uniqueID != 0)
            mailbox->push_back({uniqueID, influence});
    }
}

void InfluenceSystem::OnUpdate()
{
    // The first change of an id in the frame is the one that holds.
    boost::unordered_flat_map<std::uint32_t, std::uint8_t> changes;
    for (const Entity mailbox : m_ManagerQuery.ToEntities())
    {
        // `try_emplace` leaves an existing entry alone: team 1 and then team 2 for id 7 gives team
        // 1.
        Drain<InfluenceBufElement>(Entities(), mailbox, "influence", [&](const InfluenceBufElement& change) {
            changes.try_emplace(change.uniqueID, change.influence);
        });
    }
    if (changes.empty())
        return;

    // The map is complete by now and is just read here, so the parallel callbacks can share it
    // without a lock.
    m_InfluenceQuery.ForEachParallel([&changes](const UniqueIDComponent& uniqueID, InfluenceTag& tag) {
        if (const auto change = changes.find(uniqueID.identify); change != changes.end())
            tag.team = change->second;
    });
}

void InfluenceSystem::FillJob::Run(EntityManager& entities) const
{
    if (!parallelList)
        return;

    bool overflowed = false;
    Query<InfluenceTag, DrawCheckComponent, InPlay>(entities).ForEach(
        [&](Entity entity, const InfluenceTag& tag, const DrawCheckComponent& check) {
            if (!check.draw)
                return;
            // The list's capacity is a hard limit, so it never grows here. With room for two more,
            // a third drawn entity is left out.
            if (parallelList->size() < parallelList->capacity())
                parallelList->push_back({tag.team, entity});
            else
                overflowed = true;
        });
    // Reported after the loop, so an overflow logs one error per run, however many entities were
    // left out.
    if (overflowed)
        LogManager::FormatError("InfluenceSystem fill job list is full: {0}", parallelList->capacity());
}

} // namespace Orvane
