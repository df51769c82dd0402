/*
 * Answers from the ids gathered by `Fill`, and scans the query once for an id that was not asked
 * for.
 */
#include "game/core/identity/UniqueIDLookup.h"

namespace Orvane
{

using namespace Engine;

void UniqueIDLookup::Find(const EntityQuery& query)
{
    // Stored before the early return, so later lookups can scan even when no mailbox held an
    // entry.
    m_Query = &query;
    if (m_Found.empty())
        return;
    query.ForEach([&](Entity entity, const UniqueIDComponent& uniqueID) {
        const auto found = m_Found.find(uniqueID.identify);
        // A null entity means not yet found, which keeps the first match.
        if (found != m_Found.end() && found->second == Entity{})
            found->second = entity;
    });
}

Entity UniqueIDLookup::operator[](std::uint32_t uniqueID)
{
    if (const auto found = m_Found.find(uniqueID); found != m_Found.end())
        return found->second;
    Entity first;
    if (m_Query != nullptr)
    {
        m_Query->ForEach([&](Entity entity, const UniqueIDComponent& carried) {
            if (first == Entity{} && carried.identify == uniqueID)
                first = entity;
        });
    }
    // Misses are remembered too, as null until the next `Fill`.
    m_Found.emplace(uniqueID, first);
    return first;
}

} // namespace Orvane
