#pragma once

#include "engine/ecs/Query.h"
#include "game/ground/IdentityComponents.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <cstdint>

namespace Orvane::Tests
{

/// The field's entity with the unique id `uniqueID`, by a plain search of the world; null when there is none.
inline Engine::Entity UnitOf(std::uint32_t uniqueID)
{
    Engine::EntityManager& entities = EntityWorldManager::GetEntityManager();
    const Engine::QueryDescription units{.all = {Engine::ComponentType::Of<UniqueIDComponent>()}};
    for (const Engine::Entity entity : Engine::EntityQuery(entities, units).ToEntities())
    {
        if (entities.Get<UniqueIDComponent>(entity).identify == uniqueID)
            return entity;
    }
    return {};
}

} // namespace Orvane::Tests
