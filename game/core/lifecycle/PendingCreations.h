#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// The record of one kind of entity that the server makes under unique ids of its choosing (buildings, traps,
/// items, monsters, minecarts), so that what stands of the kind is what the server's last word on each id
/// says, however its words cross the queues that lie between a message and the entity:
///
/// - a creation under an id takes the place of what stands under it, and drops a removal by the id alone
///   that waits from an earlier word;
/// - a removal names the entity that stands under the id, so that one made again under the id before the
///   request is served stays, and cancels a creation under the id that still waits to be made;
/// - a newer creation under an id whose creation still waits supersedes the older one.
///
/// A creation that waits (in the entity creator's queue, or on a manager's clock) holds a ticket; the one
/// who makes the entity claims its ticket right before, and makes it only when the ticket is still the id's
/// newest. Every record is listed under its kind's name from the library's start (`Kinds`).
///
/// The map of waiting creations is locked, so that a creation may be put on a clock from any thread; every
/// other operation reaches the world, and is for the main thread.
class PendingCreations
{
public:
    using Ticket = std::uint64_t;
    using Ids = std::span<const std::uint32_t>;

    /// How the kind's manager takes its entities off the field. Each may be null, for nothing.
    struct Removal
    {
        /// Asks, by a request that names the entity, for the removal of each entity of the kind that stands
        /// under one of the ids and whose removal is not asked for yet; the id of each one asked for.
        std::vector<std::uint32_t> (*standing)(Ids) = nullptr;
        /// Asks for a removal by the id alone, for an id under which nothing stands or waits.
        void (*byID)(std::uint32_t) = nullptr;
        /// Drops the removals by the id alone that wait for one of the ids.
        void (*dropByID)(Ids) = nullptr;
    };

    PendingCreations(std::string_view kind, Removal removal);
    ~PendingCreations();
    PendingCreations(const PendingCreations&) = delete;
    PendingCreations& operator=(const PendingCreations&) = delete;

    /// The names of every kind's record, in the order in which they were made.
    static std::vector<std::string_view> Kinds();
    /// The record of the kind, or null.
    static const PendingCreations* Of(std::string_view kind);

    std::string_view Kind() const { return m_Kind; }

    /// The unique ids of a message's entries, in order.
    template <class Entries>
    static std::vector<std::uint32_t> IdsOf(const Entries& entries)
    {
        std::vector<std::uint32_t> ids;
        ids.reserve(static_cast<std::size_t>(entries.size()));
        for (const auto& entry : entries)
            ids.push_back(entry.uniqueid());
        return ids;
    }

    /// What a creation under ids did to what stood and waited under them.
    struct Created
    {
        /// One per id, for a creation that waits to be made.
        std::vector<Ticket> tickets;
        /// The ids of the entities that stood under them and were asked to go.
        std::vector<std::uint32_t> replaced;
        /// The creations handed to the creator under the ids that will not be made now.
        int superseded = 0;
    };

    /// The server makes entities under the ids, which the creator makes in its own time with the tickets.
    Created Create(Ids ids);
    /// The same, for entities that are made at once: nothing waits, and no tickets are given.
    Created MakeNow(Ids ids);
    /// The server's creations under the ids are put on the manager's clock; their tickets wait there until
    /// `Hand` takes them, and what stands stays until then. Any thread.
    Created Queue(Ids ids);

    /// What of a creation from the clock is to be made now.
    struct Due
    {
        /// One per id: whether its ticket is still the id's newest, so that its entity is made.
        std::vector<bool> wanted;
        int count = 0;
        /// The ids of the entities that stood under the wanted ones and were asked to go.
        std::vector<std::uint32_t> replaced;
    };

    /// A creation from the clock comes due: the entries that are still wanted are handed to the creator.
    Due Hand(Ids ids, std::span<const Ticket> tickets);
    /// The creations are not made after all: the tickets that are still their ids' newest are given back.
    void GiveBack(Ids ids, std::span<const Ticket> tickets);

    /// What a destruction of ids did.
    struct Withdrawn
    {
        /// The waiting creations that were cancelled.
        int cancelled = 0;
        /// The ids of those that only waited on the clock, under which nothing stood: nothing was counted
        /// for them yet.
        int uncounted = 0;
    };

    /// The server destroys what stands and waits under the ids: a waiting creation is cancelled, what
    /// stands goes by its entity, and any other id is asked for by the id alone.
    Withdrawn Destroy(Ids ids);

    /// Whether the ticket is still the newest of its id, so that the entity is to be made now; its record
    /// then goes, and a later removal of the id finds the entity rather than the queue.
    bool Claim(std::uint32_t uniqueID, Ticket ticket);

    /// Whether the ticket is still the newest of its id, without claiming it.
    bool IsNewest(std::uint32_t uniqueID, Ticket ticket) const;

    /// The ids whose creations wait, in ascending order.
    std::vector<std::uint32_t> Waiting() const;

    bool IsWaiting(std::uint32_t uniqueID) const;
    std::size_t Count() const;
    void Clear();

private:
    struct Creation
    {
        Ticket ticket = 0;
        /// Handed to the creator, rather than on a clock.
        bool handed = true;
    };

    /// Records a creation under each id, handed to the creator or on the clock, into `created`.
    void Record(Ids ids, bool handed, Created& created);
    /// What stands under the ids goes, and the removals by the id alone that wait for them are dropped.
    std::vector<std::uint32_t> Replace(Ids ids) const;

    std::string_view m_Kind;
    Removal m_Removal;
    mutable std::mutex m_Locker;
    std::unordered_map<std::uint32_t, Creation> m_Waiting;
    Ticket m_Next = 0;
};

} // namespace Orvane
