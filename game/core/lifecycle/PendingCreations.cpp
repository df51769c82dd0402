#include "game/core/lifecycle/PendingCreations.h"

namespace Orvane
{

PendingCreations::Ticket PendingCreations::Announce(std::uint32_t uniqueID, bool& superseded)
{
    const Ticket ticket = ++m_Next;
    const auto [slot, added] = m_Waiting.try_emplace(uniqueID, ticket);
    superseded = !added;
    slot->second = ticket;
    return ticket;
}

bool PendingCreations::Cancel(std::uint32_t uniqueID)
{
    return m_Waiting.erase(uniqueID) > 0;
}

bool PendingCreations::IsNewest(std::uint32_t uniqueID, Ticket ticket) const
{
    const auto slot = m_Waiting.find(uniqueID);
    return slot != m_Waiting.end() && slot->second == ticket;
}

bool PendingCreations::Claim(std::uint32_t uniqueID, Ticket ticket)
{
    const auto slot = m_Waiting.find(uniqueID);
    if (slot == m_Waiting.end() || slot->second != ticket)
        return false;
    m_Waiting.erase(slot);
    return true;
}

} // namespace Orvane
