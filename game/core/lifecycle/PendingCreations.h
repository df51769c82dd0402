#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// The creations of one kind that the server has announced and whose entities are not made yet, by unique
/// id, so that the server's last word on an id wins while its entity waits in a queue: a removal before the
/// entity is made cancels it, and a newer creation under the id supersedes an older one still on its way.
///
/// Each announcement gets a ticket; the one who makes the entity claims its ticket right before, and makes it
/// only when the ticket is still the id's newest. Main thread only.
class PendingCreations
{
public:
    using Ticket = std::uint64_t;

    /// Records a creation under the id and gives its ticket. `superseded` tells whether an older creation
    /// under the id was still waiting; it will not be made.
    Ticket Announce(std::uint32_t uniqueID, bool& superseded);

    /// Announces a creation for each entry of a creation message, in order, and gives their tickets;
    /// `superseded` counts the older creations still waiting under their ids, which will not be made.
    template <class Entries>
    std::vector<Ticket> AnnounceEach(const Entries& entries, int& superseded)
    {
        std::vector<Ticket> tickets;
        tickets.reserve(static_cast<std::size_t>(entries.size()));
        for (const auto& entry : entries)
        {
            bool older = false;
            tickets.push_back(Announce(entry.uniqueid(), older));
            superseded += older ? 1 : 0;
        }
        return tickets;
    }

    /// Forgets the waiting creation under the id; whether there was one.
    bool Cancel(std::uint32_t uniqueID);

    /// Whether the ticket is still the newest of its id, so that the entity is to be made now; its record
    /// then goes, and a later removal of the id finds the entity rather than the queue.
    bool Claim(std::uint32_t uniqueID, Ticket ticket);

    /// Whether the ticket is still the newest of its id, without claiming it.
    bool IsNewest(std::uint32_t uniqueID, Ticket ticket) const;

    bool IsWaiting(std::uint32_t uniqueID) const { return m_Waiting.contains(uniqueID); }
    std::size_t Count() const { return m_Waiting.size(); }
    void Clear() { m_Waiting.clear(); }

private:
    std::unordered_map<std::uint32_t, Ticket> m_Waiting;
    Ticket m_Next = 0;
};

} // namespace Orvane
