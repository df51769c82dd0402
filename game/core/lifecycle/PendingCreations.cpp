/*
 * Keeps, for one kind, a map from unique id to its newest waiting creation, and uses rising
 * tickets to settle which of several crossing creations and removals still counts. Create and
 * Queue record tickets, and Hand passes a queued one on to the creator. Whoever makes the entity
 * then calls Claim, which succeeds only for the id's newest ticket. MakeNow and Destroy erase
 * waiting entries, so that their tickets fail later. The lock covers the map and the ticket
 * counter; the removal callbacks run outside it.
 */
#include "game/core/lifecycle/PendingCreations.h"

#include <algorithm>
#include <unordered_set>

namespace Orvane
{

namespace
{

std::vector<const PendingCreations*>& Records()
{
    // Built on first use, so a record of static lifetime can enter itself whatever the order in
    // which source files are initialised, and the list outlives that record.
    static std::vector<const PendingCreations*> records;
    return records;
}

} // namespace

PendingCreations::PendingCreations(std::string_view kind, Removal removal) : m_Kind(kind), m_Removal(removal)
{
    // The list holds the record's address, and the kind is kept only as a view, so the record must
    // stay in place and the name's characters must outlive it.
    Records().push_back(this);
}

PendingCreations::~PendingCreations()
{
    std::erase(Records(), this);
}

std::vector<std::string_view> PendingCreations::Kinds()
{
    std::vector<std::string_view> kinds;
    kinds.reserve(Records().size());
    for (const PendingCreations* const record : Records())
        kinds.push_back(record->Kind());
    return kinds;
}

const PendingCreations* PendingCreations::Of(std::string_view kind)
{
    const auto found = std::ranges::find(Records(), kind, &PendingCreations::Kind);
    return found != Records().end() ? *found : nullptr;
}

void PendingCreations::Record(Ids ids, bool handed, Created& created)
{
    created.tickets.reserve(ids.size());
    const std::scoped_lock lock(m_Locker);
    for (const std::uint32_t uniqueID : ids)
    {
        const Ticket ticket = ++m_Next;
        const auto [slot, added] = m_Waiting.try_emplace(uniqueID, Creation{ticket, handed});
        // Only an older creation that was already handed over counts as superseded. If id 5 waits
        // as handed with ticket 3 and the counter is at 3, it now gets ticket 4 and the count
        // rises by one; had it waited on the clock, the count would stay.
        created.superseded += !added && slot->second.handed ? 1 : 0;
        slot->second = {ticket, handed};
        created.tickets.push_back(ticket);
    }
}

std::vector<std::uint32_t> PendingCreations::Replace(Ids ids) const
{
    if (m_Removal.dropByID != nullptr)
        m_Removal.dropByID(ids);
    return m_Removal.standing != nullptr ? m_Removal.standing(ids) : std::vector<std::uint32_t>{};
}

PendingCreations::Created PendingCreations::Create(Ids ids)
{
    Created created{.replaced = Replace(ids)};
    Record(ids, true, created);
    return created;
}

PendingCreations::Created PendingCreations::MakeNow(Ids ids)
{
    Created created{.replaced = Replace(ids)};
    const std::scoped_lock lock(m_Locker);
    for (const std::uint32_t uniqueID : ids)
    {
        const auto slot = m_Waiting.find(uniqueID);
        if (slot == m_Waiting.end())
            continue;
        created.superseded += slot->second.handed ? 1 : 0;
        m_Waiting.erase(slot);
    }
    return created;
}

PendingCreations::Created PendingCreations::Queue(Ids ids)
{
    // Removals by the id alone that wait now are dropped when the creation comes due, on the main thread.
    Created created;
    Record(ids, false, created);
    return created;
}

PendingCreations::Due PendingCreations::Hand(Ids ids, std::span<const Ticket> tickets)
{
    Due due;
    due.wanted.assign(ids.size(), false);
    std::vector<std::uint32_t> wanted;
    {
        const std::scoped_lock lock(m_Locker);
        for (std::size_t index = 0; index < ids.size() && index < tickets.size(); ++index)
        {
            const auto slot = m_Waiting.find(ids[index]);
            // An entry is refused when its id no longer waits, has a newer ticket or was handed
            // over before. For ids 5, 5 queued with tickets 1, 2, only the second entry is wanted.
            if (slot == m_Waiting.end() || slot->second.ticket != tickets[index] || slot->second.handed)
                continue;
            slot->second.handed = true;
            due.wanted[index] = true;
            wanted.push_back(ids[index]);
        }
    }
    due.count = static_cast<int>(wanted.size());
    // Called after the lock is released, because the mutex is not recursive and a callback that
    // queried this record would block on it.
    if (!wanted.empty())
        due.replaced = Replace(wanted);
    return due;
}

void PendingCreations::GiveBack(Ids ids, std::span<const Ticket> tickets)
{
    // Claim erases only a ticket that is still the newest, so a creation recorded under the id
    // since then keeps its place.
    for (std::size_t index = 0; index < ids.size() && index < tickets.size(); ++index)
        Claim(ids[index], tickets[index]);
}

PendingCreations::Withdrawn PendingCreations::Destroy(Ids ids)
{
    Withdrawn withdrawn;
    std::vector<std::uint32_t> once;
    once.reserve(ids.size());
    std::unordered_set<std::uint32_t> seen;
    std::unordered_set<std::uint32_t> cancelled;
    std::vector<std::uint32_t> waitedOnTheClock;
    {
        const std::scoped_lock lock(m_Locker);
        for (const std::uint32_t uniqueID : ids)
        {
            if (!seen.insert(uniqueID).second)
                continue;
            once.push_back(uniqueID);
            const auto slot = m_Waiting.find(uniqueID);
            if (slot == m_Waiting.end())
                continue;
            cancelled.insert(uniqueID);
            if (!slot->second.handed)
                waitedOnTheClock.push_back(uniqueID);
            m_Waiting.erase(slot);
        }
    }
    withdrawn.cancelled = static_cast<int>(cancelled.size());
    const std::vector<std::uint32_t> removed =
        m_Removal.standing != nullptr ? m_Removal.standing(once) : std::vector<std::uint32_t>{};
    const std::unordered_set<std::uint32_t> stood(removed.begin(), removed.end());
    for (const std::uint32_t uniqueID : waitedOnTheClock)
        withdrawn.uncounted += stood.contains(uniqueID) ? 0 : 1;
    // A removal by the id alone for an id whose creation was cancelled would take the next entity made
    // under it. An id named again in the message asks again, as a request of its own.
    if (m_Removal.byID == nullptr)
        return withdrawn;
    std::unordered_set<std::uint32_t> asked;
    for (const std::uint32_t uniqueID : ids)
    {
        // For ids 7, 7 with an entity standing and no creation waiting, the first 7 is covered by
        // the removal of that entity and the second is asked for by id.
        const bool again = !asked.insert(uniqueID).second;
        if (cancelled.contains(uniqueID) || (!again && stood.contains(uniqueID)))
            continue;
        m_Removal.byID(uniqueID);
    }
    return withdrawn;
}

bool PendingCreations::IsNewest(std::uint32_t uniqueID, Ticket ticket) const
{
    const std::scoped_lock lock(m_Locker);
    const auto slot = m_Waiting.find(uniqueID);
    return slot != m_Waiting.end() && slot->second.ticket == ticket;
}

bool PendingCreations::Claim(std::uint32_t uniqueID, Ticket ticket)
{
    const std::scoped_lock lock(m_Locker);
    const auto slot = m_Waiting.find(uniqueID);
    if (slot == m_Waiting.end() || slot->second.ticket != ticket)
        return false;
    // The check and the erase share one lock, so of two claims for the same ticket only one
    // succeeds.
    m_Waiting.erase(slot);
    return true;
}

std::vector<std::uint32_t> PendingCreations::Waiting() const
{
    std::vector<std::uint32_t> waiting;
    {
        const std::scoped_lock lock(m_Locker);
        waiting.reserve(m_Waiting.size());
        for (const auto& [uniqueID, creation] : m_Waiting)
            waiting.push_back(uniqueID);
    }
    std::ranges::sort(waiting);
    return waiting;
}

bool PendingCreations::IsWaiting(std::uint32_t uniqueID) const
{
    const std::scoped_lock lock(m_Locker);
    return m_Waiting.contains(uniqueID);
}

std::size_t PendingCreations::Count() const
{
    const std::scoped_lock lock(m_Locker);
    return m_Waiting.size();
}

void PendingCreations::Clear()
{
    const std::scoped_lock lock(m_Locker);
    // The ticket counter runs on, so a ticket given before the clearing cannot match a creation
    // recorded after it.
    m_Waiting.clear();
}

} // namespace Orvane
