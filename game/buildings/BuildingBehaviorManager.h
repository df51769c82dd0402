#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/data/BuildingSOConfig.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "kernel/events/behaviors/Behavior.h"

#include <cstdint>

namespace Orvane
{

/// The base of the behaviour of one kind of building, registered under its `BuildingBehavior` value. The
/// view events of a building begin, tick and end it for each target; these bodies do nothing.
class BuildingBehaviorBase
    : public Behavior<BuildingBehavior, const BuildingSOData&, const BuildingLevelSOData&, std::uint32_t,
                      std::uint32_t, Engine::Entity, Engine::Vector3>
{
public:
    explicit BuildingBehaviorBase(BuildingBehavior id) : Behavior(id) {}

    void Begin(const BuildingSOData& /*buildingData*/, const BuildingLevelSOData& /*levelData*/,
               std::uint32_t /*buildingUniqueID*/, std::uint32_t /*targetUniqueID*/,
               Engine::Entity /*targetEntity*/, Engine::Vector3 /*targetPosition*/) override
    {
    }
    void End(const BuildingSOData& /*buildingData*/, const BuildingLevelSOData& /*levelData*/,
             std::uint32_t /*buildingUniqueID*/, std::uint32_t /*targetUniqueID*/,
             Engine::Entity /*targetEntity*/, Engine::Vector3 /*targetPosition*/) override
    {
    }
    void Tick(const BuildingSOData& /*buildingData*/, const BuildingLevelSOData& /*levelData*/,
              std::uint32_t /*buildingUniqueID*/, std::uint32_t /*targetUniqueID*/,
              Engine::Entity /*targetEntity*/, Engine::Vector3 /*targetPosition*/) override
    {
    }
};

/// Where the behaviours of buildings are registered and run.
using BuildingBehaviors = BehaviorManager<BuildingBehavior, const BuildingSOData&, const BuildingLevelSOData&,
                                          std::uint32_t, std::uint32_t, Engine::Entity, Engine::Vector3>;

/// Turns one building event into the call of its configured behaviour, or into the owner panel's event.
class BuildingBehaviorManager
{
public:
    BuildingBehaviorManager() = delete;

    /// Begins, ticks or ends the building row's behaviour for the target. Nothing for a configuration id
    /// or level below 1, or when the building or level row is missing.
    static void Behavior(BuildingEventType eventType, std::int32_t buildingConfigID,
                         std::int32_t buildingLevel, std::uint32_t buildingUniqueID,
                         std::uint32_t targetUniqueID, Engine::Entity targetEntity,
                         const Engine::Vector3& targetPosition);

    /// Opens the owner panel on an enter, closes it on an exit, at the building's position raised by the
    /// level row's demolish offset. Nothing for a configuration id or level below 1 or a zero id.
    static void Behavior(BuildingOwnerEvent eventType, std::int32_t buildingConfigID,
                         std::int32_t buildingLevel, std::uint32_t buildingUniqueID,
                         const Engine::Vector3& buildingPosition, std::uint32_t ownerID,
                         Engine::Entity ownerEntity, const Engine::Vector3& ownerPosition);

    /// The level row of a building's level, or null when the building row, its level list or the row is
    /// missing.
    static const BuildingLevelSOData* FindLevel(const BuildingSOConfig& buildings,
                                                const BuildingLevelSOConfig& levels,
                                                std::int32_t buildingConfigID, std::int32_t buildingLevel,
                                                const BuildingSOData*& building);
};

} // namespace Orvane
