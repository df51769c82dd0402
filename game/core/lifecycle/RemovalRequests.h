#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/QueryDescription.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/PendingCreations.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

namespace Orvane
{

/// A removal request in a kind's mailbox on the static entity. A request names the entity that it means, so
/// that one made again under the same id before the request is served stays; one that names the null entity
/// takes the live entity of the kind that carries the id when it is served.
template <class Request>
concept RemovalRequest = requires(Request request)
{
    {
        request.uniqueID
        } -> std::convertible_to<std::uint32_t>;
    {
        request.entity
        } -> std::convertible_to<Engine::Entity>;
};

/// The requests of one kind's mailbox, for its manager on the main thread. Each does nothing while the
/// mailbox does not exist.
template <RemovalRequest Request>
class RemovalRequests
{
public:
    RemovalRequests() = delete;

    /// Appends a request; id 0 is not queued.
    static void Append(Engine::EntityManager& entities, std::uint32_t uniqueID, Engine::Entity entity = {})
    {
        if (uniqueID == 0)
            return;
        if (Engine::Buffer<Request>* const mailbox = entities.Singleton<Request>())
            mailbox->push_back(Request{.uniqueID = uniqueID, .entity = entity});
    }

    /// Whether a request names the entity.
    static bool Names(const Engine::EntityManager& entities, Engine::Entity entity)
    {
        const Engine::Buffer<Request>* const mailbox = entities.Singleton<Request>();
        return mailbox != nullptr && std::ranges::any_of(*mailbox, [&](const Request& request) {
                   return request.entity == entity;
               });
    }

    /// Drops the requests that name no entity, for the ids.
    static void DropByID(Engine::EntityManager& entities, std::span<const std::uint32_t> uniqueIDs)
    {
        Engine::Buffer<Request>* const mailbox = entities.Singleton<Request>();
        if (mailbox == nullptr || mailbox->empty())
            return;
        const std::unordered_set<std::uint32_t> dropped(uniqueIDs.begin(), uniqueIDs.end());
        std::erase_if(*mailbox, [&](const Request& request) {
            return !request.entity && dropped.contains(request.uniqueID);
        });
    }

    /// The entities of the kind that stand under the ids and whose removal no request and no removal by
    /// entity asks for yet.
    static std::vector<EntityRemoveManager::Standing> StandingUnder(const Engine::EntityManager& entities,
                                                                    const Engine::QueryDescription& kind,
                                                                    std::span<const std::uint32_t> uniqueIDs)
    {
        std::vector<EntityRemoveManager::Standing> standing =
            EntityRemoveManager::StandingUnder(kind, uniqueIDs);
        const Engine::Buffer<Request>* const mailbox = entities.Singleton<Request>();
        if (standing.empty() || mailbox == nullptr || mailbox->empty())
            return standing;
        std::unordered_set<Engine::Entity> named;
        for (const Request& request : *mailbox)
        {
            if (request.entity)
                named.insert(request.entity);
        }
        std::erase_if(standing,
                      [&](const EntityRemoveManager::Standing& one) { return named.contains(one.entity); });
        return standing;
    }

    /// Asks, by a request that names it, for the removal of each entity of the kind that stands under one of
    /// the ids; the id of each one asked for.
    static std::vector<std::uint32_t> NameStanding(Engine::EntityManager& entities,
                                                   const Engine::QueryDescription& kind,
                                                   std::span<const std::uint32_t> uniqueIDs)
    {
        std::vector<std::uint32_t> named;
        for (const EntityRemoveManager::Standing& standing : StandingUnder(entities, kind, uniqueIDs))
        {
            Append(entities, standing.uniqueID, standing.entity);
            named.push_back(standing.uniqueID);
        }
        return named;
    }

    /// How the record of pending creations of a kind whose removals wait in this mailbox takes its entities
    /// off the field; `Kind` selects the kind's entities that may be removed. Nothing while the world is not
    /// initialised.
    template <const Engine::QueryDescription& (*Kind)()>
    static constexpr PendingCreations::Removal ForKind()
    {
        return {.standing =
                    [](PendingCreations::Ids uniqueIDs) {
                        return EntityWorldManager::Initialized()
                                   ? NameStanding(EntityWorldManager::GetEntityManager(), Kind(), uniqueIDs)
                                   : std::vector<std::uint32_t>{};
                    },
                .byID =
                    [](std::uint32_t uniqueID) {
                        if (EntityWorldManager::Initialized())
                            Append(EntityWorldManager::GetEntityManager(), uniqueID);
                    },
                .dropByID =
                    [](PendingCreations::Ids uniqueIDs) {
                        if (EntityWorldManager::Initialized())
                            DropByID(EntityWorldManager::GetEntityManager(), uniqueIDs);
                    }};
    }
};

} // namespace Orvane
