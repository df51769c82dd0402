#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Query.h"
#include "game/ground/IdentityComponents.h"

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <span>

namespace Orvane
{

/// Resolves the unique ids of a frame's mailboxes to the entities of a query that carry them: of two entities
/// with one id, the first in query order answers for it, and an id that none carries answers the null entity.
/// The ids to resolve are asked for first and found in one pass over the query, so that a frame pays for its
/// requests and a walk of the ids rather than for a table of every entity; the storage stays from frame to
/// frame. The query must demand `UniqueIDComponent`.
class UniqueIDLookup
{
public:
    /// Forgets the frame before's ids, asks for the id of every entry of the mailboxes `T` of `mailboxes`,
    /// and finds the entities of `query` that carry them. The query is kept until the next fill, for an id
    /// that comes up without having been asked for, as one appended while the mailboxes are drained.
    template <Engine::BufferElement T, class IdOf>
    void Fill(const Engine::EntityManager& entities, std::span<const Engine::Entity> mailboxes,
              const Engine::EntityQuery& query, const IdOf& idOf)
    {
        m_Found.clear();
        for (const Engine::Entity mailbox : mailboxes)
        {
            if (const Engine::Buffer<T>* const buffer = entities.Find<T>(mailbox))
            {
                for (const T& entry : *buffer)
                    m_Found.try_emplace(idOf(entry), Engine::Entity{});
            }
        }
        Find(query);
    }

    /// The entity that carries `uniqueID`, or the null entity.
    Engine::Entity operator[](std::uint32_t uniqueID);

private:
    void Find(const Engine::EntityQuery& query);

    boost::unordered_flat_map<std::uint32_t, Engine::Entity> m_Found;
    const Engine::EntityQuery* m_Query = nullptr;
};

} // namespace Orvane
