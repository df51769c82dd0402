#pragma once

#include "engine/ecs/EntityManager.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"

#include <cstdint>

namespace Orvane::Tests
{

/// A living unit of `team` under `uniqueID` at `position`, with the base parts and the transform that every
/// entity of the field is born with, and its world matrix in place.
inline Engine::Entity TeamUnit(Engine::EntityManager& entities, std::uint8_t team, std::uint32_t uniqueID,
                               const Engine::Vector3& position)
{
    const Engine::Entity entity = entities.Create(UniqueIDComponent{uniqueID}, InfluenceTag{team}, DieTag{});
    entities.SetEnabled<DieTag>(entity, false);
    BaseManager::Born(entities, entity);
    BaseManager::BornTransform(entities, entity, position, Engine::Quaternion(1, 0, 0, 0), 1.0f);
    return entity;
}

} // namespace Orvane::Tests
