#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/math/Vector.h"
#include "game/core/identity/IdentifyManager.h"
#include "game/core/lifecycle/PendingCreations.h"
#include "game/data/BuildingSOConfig.h"
#include "game/ground/TargetLayer.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "kernel/world/GridOccupation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace msg
{
class CreateBuildings_S2C;
class DestroyBuildings_S2C;
class SyncBuildingBehaviors_S2C;
} // namespace msg

namespace Orvane
{

/// The entry through which the server's building messages reach the play field. It creates buildings, at
/// once or after a delay on its own clock, removes destroyed ones, feeds the server's behaviours of other
/// players' buildings into the local event path and keeps the count of live buildings.
class BuildingManager
{
public:
    BuildingManager() = delete;

    /// What `Born` gives a building entity.
    struct Parameter
    {
        std::uint8_t influence = 0;
        std::uint32_t ownerID = 0;
        std::uint32_t uniqueID = 0;
        std::int32_t configID = 0;
        /// The level's bullet-unit row; 0 or less is none.
        std::int32_t unitID = 0;
        /// The building's socket row; 0 or less is none.
        std::int32_t socketID = 0;
        std::int32_t level = 0;
        Engine::Vector2Int gridPos{0, 0};
        BuildingClassify classify = BuildingClassify::Core;
        GridOccupation occupation = GridOccupation::Single;
        BuildingTriggerMode triggerMode = BuildingTriggerMode::None;
        BuildingAttackMode attackMode = BuildingAttackMode::Target;
        BuildingBattleMode battleMode = BuildingBattleMode::Network;
        BuildingBehavior behavior = BuildingBehavior::None;
        TargetLayer selfLayer = TargetLayer::None;
        TargetLayer targetLayers = TargetLayer::None;
        float viewRadius = 0.0f;
        float viewBlind = 0.0f;
        float ownerRadius = 0.0f;
        float swingSpeed = 0.0f;
        float swingAngle = 0.0f;
        Engine::Quaternion baseRot{1.0f, 0.0f, 0.0f, 0.0f};
    };

    struct GarrisonParameter
    {
        BuildingGarrison slotAType = BuildingGarrison::None;
        BuildingGarrison slotBType = BuildingGarrison::None;
        std::int32_t slotAID = 0;
        std::int32_t slotBID = 0;
        std::int32_t slotALevel = 0;
        std::int32_t slotBLevel = 0;
        std::int32_t slotANumber = 0;
        std::int32_t slotBNumber = 0;
        std::int32_t garrisonLimit = 0;
    };

    /// A building of a battle map.
    struct Building
    {
        std::int32_t configID = 0;
        std::int32_t level = 0;
        std::int32_t gridX = 0;
        std::int32_t gridY = 0;
        BuildingGarrison slotAType = BuildingGarrison::None;
        BuildingGarrison slotBType = BuildingGarrison::None;
        std::int32_t slotAID = 0;
        std::int32_t slotBID = 0;
        std::int32_t slotALevel = 0;
        std::int32_t slotBLevel = 0;
        std::int32_t slotANumber = 0;
        std::int32_t slotBNumber = 0;
    };

    /// A creation message waiting on the manager's clock, with the tickets of its entries in `Pending`.
    struct BornElement
    {
        float bornTime = 0.0f;
        std::shared_ptr<const msg::CreateBuildings_S2C> bornParam;
        std::vector<PendingCreations::Ticket> tickets;
        /// The creations handed to the creator that these entries superseded, counted off when it is due.
        int superseded = 0;
    };

    /// Composes the entities of a creation message and calls `Born` for each; the summoning installs it. It
    /// gets one ticket of `Pending` per entry, which it claims right before it makes the entry's entity, and
    /// makes none whose claim fails or whose entry it refuses, claiming that one too.
    using Creator =
        std::function<void(const msg::CreateBuildings_S2C&, std::span<const PendingCreations::Ticket>)>;
    /// Gives back the creator that it replaces, so that a test that sets its own puts that one back.
    static Creator SetCreator(Creator creator);

    /// The creations handed to the creator whose buildings are not made yet.
    static PendingCreations& Pending();

    static void Initialize() {}

    /// Releases every building and forgets the queue, the waiting creations, the effects, the count and the
    /// clock.
    static void Exit();

    /// Releases every building not already being removed, drops the queued messages and the waiting
    /// creations, empties the count and sets the clock back to 0.
    static void Clear();

    static int BuildingCount();
    static void Increase(int count);
    /// The count does not fall below 0.
    static void Decrease(int count);

    /// Creates the message's buildings at the first tick whose clock is `delay` seconds on; from any thread.
    /// Its entries wait in `Pending` until then, so that a removal or a newer creation meanwhile has the last
    /// word.
    static void AddQueue(const msg::CreateBuildings_S2C* message, float delay);

    /// Advances the clock by the frame time and creates what has come due, earliest first, and of each
    /// message only the entries that no later word on their ids has withdrawn or made again.
    static void Tick();

    /// Each building in the place of one that still stands under its id.
    static void AddBuildings(const msg::CreateBuildings_S2C* message);
    /// Queues the removal of each listed building, naming the building that stands under the id so that one
    /// made again under it meanwhile stays, or cancels its creation while it waits; lowers the count by the
    /// number of entries, but for those that only waited on the clock.
    static void RemoveBuildings(const msg::DestroyBuildings_S2C* message);

    /// The building whose health reached zero.
    static void RemoveBuilding(const IdentifyManager::Identify& building);

    static void Behaviors(const msg::SyncBuildingBehaviors_S2C* message);
    static void Behavior(std::int32_t eventType, std::int32_t buildingConfigID, std::int32_t buildingLevel,
                         std::uint32_t buildingUniqueID, std::uint32_t targetUniqueID);

    /// The building's own components: its layer, its target list, `BuildingComponent`, a bullet unit for a
    /// turret, and for the local player's building the buildable range around it.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// The garrison slots, with `guard` on.
    static void BornGarrison(Engine::EntityWriterRef writer, Engine::Entity entity,
                             const GarrisonParameter& parameter);

    /// Empties the building's list of targets in view.
    static void Reset(Engine::Entity entity);

    /// Battle cells have no effect on the play field.
    static void AddBattleCell(const Building& /*building*/) {}

    /// Every building not already being removed.
    static const Engine::QueryDescription& Description();
};

} // namespace Orvane
