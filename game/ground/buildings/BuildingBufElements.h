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

/// A building to be removed, by unique id.
struct BuildingRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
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

/// A building and a target in its view ring, keyed by the building's unique id, then the target's.
struct EntityBuildingEvent
{
    std::uint32_t uniqueID = 0;
    BuildingTarget target;
    EntityEventState state = EntityEventState::Undefined;

    EntityBuildingEvent() = default;
    EntityBuildingEvent(std::uint32_t uniqueID, const BuildingTarget& target)
        : uniqueID(uniqueID), target(target)
    {
    }

    int CompareTo(const EntityBuildingEvent& other) const
    {
        const int byBuilding = Detail::CompareKeys(uniqueID, other.uniqueID);
        return byBuilding != 0 ? byBuilding : Detail::CompareKeys(target.uniqueID, other.target.uniqueID);
    }
};

/// A building and a player of its owner within its owner radius, keyed by the building's unique id, then
/// the owner's user id.
struct EntityBuildingOwnerEvent
{
    std::uint32_t uniqueID = 0;
    BuildingOwner owner;
    EntityEventState state = EntityEventState::Undefined;

    EntityBuildingOwnerEvent() = default;
    EntityBuildingOwnerEvent(std::uint32_t uniqueID, const BuildingOwner& owner)
        : uniqueID(uniqueID), owner(owner)
    {
    }

    int CompareTo(const EntityBuildingOwnerEvent& other) const
    {
        const int byBuilding = Detail::CompareKeys(uniqueID, other.uniqueID);
        return byBuilding != 0 ? byBuilding : Detail::CompareKeys(owner.ownerID, other.owner.ownerID);
    }
};

} // namespace Orvane
