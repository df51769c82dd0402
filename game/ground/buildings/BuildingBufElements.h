#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/field/EntityEventBuffers.h"

#include <cstdint>

// The mailboxes of buildings on the static entity, and the enter, stay and exit records that the view and
// owner detections merge from one frame to the next.

namespace Orvane
{

/// A behaviour request of a building for one target: the detection's view events and the server's.
struct BuildingEventBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BuildingEventType eventType = BuildingEventType::ViewEnter;
    std::int32_t buildingConfigID = 0;
    std::int32_t buildingLevel = 0;
    std::uint32_t buildingUniqueID = 0;
    std::uint32_t targetUniqueID = 0;
    Engine::Entity targetEntity;
    Engine::Vector3 targetPosition{0.0f};

    void VisitEntities(auto visit) { visit(targetEntity); }
};

/// The owner's player coming near a building or leaving it.
struct BuildingOwnerBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BuildingOwnerEvent eventType = BuildingOwnerEvent::RangeEnter;
    std::int32_t buildingConfigID = 0;
    std::int32_t buildingLevel = 0;
    std::uint32_t buildingUniqueID = 0;
    std::uint32_t ownerID = 0;
    Engine::Entity ownerEntity;
    Engine::Vector3 ownerPosition{0.0f};
    Engine::Vector3 buildingPosition{0.0f};

    void VisitEntities(auto visit) { visit(ownerEntity); }
};

/// A view change to report to the server.
struct BuildingSendBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    BuildingEventType eventType = BuildingEventType::ViewEnter;
    std::int32_t buildingConfigID = 0;
    std::int32_t buildingLevel = 0;
    std::uint32_t buildingUniqueID = 0;
    std::uint32_t targetUniqueID = 0;
};

/// A building to be removed: the live building `entity` of the unique id, or with the null entity the one
/// that carries the id when the request is served. Naming the entity removes the building that stood when the
/// request was made, and not one made again under the same id meanwhile.
struct BuildingRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;

    void VisitEntities(auto visit) { visit(entity); }
};

/// A candidate target of the view detection as it stood this frame.
struct BuildingTarget
{
    /// The target's team byte.
    std::uint8_t team = 0;
    std::uint32_t uniqueID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};
};

/// A player entity of some user as the owner detection saw it this frame.
struct BuildingOwner
{
    /// The user id of the player.
    std::uint32_t ownerID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};
};

/// A building and a target in its view ring, keyed by the building's unique id and entity, then the target's
/// unique id and entity. The entities tell apart a building or target made again under an id that another has
/// just left: its pairs are its own, and begin with an enter.
struct EntityBuildingEvent
{
    std::uint32_t uniqueID = 0;
    Engine::Entity building;
    BuildingTarget target;
    EntityEventState state = EntityEventState::Undefined;

    EntityBuildingEvent() = default;
    EntityBuildingEvent(std::uint32_t uniqueID, Engine::Entity building, const BuildingTarget& target)
        : uniqueID(uniqueID), building(building), target(target)
    {
    }

    int CompareTo(const EntityBuildingEvent& other) const
    {
        if (const int byBuilding = Detail::CompareKeys(uniqueID, other.uniqueID); byBuilding != 0)
            return byBuilding;
        if (const int byEntity = Detail::CompareKeys(building, other.building); byEntity != 0)
            return byEntity;
        if (const int byTarget = Detail::CompareKeys(target.uniqueID, other.target.uniqueID); byTarget != 0)
            return byTarget;
        return Detail::CompareKeys(target.entity, other.target.entity);
    }
};

/// A building and a player of its owner within its owner radius, keyed by the building's unique id and
/// entity, then the owner's user id and player entity, so that a building or player made again has pairs of
/// its own.
struct EntityBuildingOwnerEvent
{
    std::uint32_t uniqueID = 0;
    Engine::Entity building;
    BuildingOwner owner;
    EntityEventState state = EntityEventState::Undefined;

    EntityBuildingOwnerEvent() = default;
    EntityBuildingOwnerEvent(std::uint32_t uniqueID, Engine::Entity building, const BuildingOwner& owner)
        : uniqueID(uniqueID), building(building), owner(owner)
    {
    }

    int CompareTo(const EntityBuildingOwnerEvent& other) const
    {
        if (const int byBuilding = Detail::CompareKeys(uniqueID, other.uniqueID); byBuilding != 0)
            return byBuilding;
        if (const int byEntity = Detail::CompareKeys(building, other.building); byEntity != 0)
            return byEntity;
        if (const int byOwner = Detail::CompareKeys(owner.ownerID, other.owner.ownerID); byOwner != 0)
            return byOwner;
        return Detail::CompareKeys(owner.entity, other.owner.entity);
    }
};

} // namespace Orvane
