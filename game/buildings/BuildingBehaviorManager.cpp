/*
 * Resolves a building's configuration id and level to its two table rows and acts on them: a view
 * event begins, ticks or ends the behaviour named in the building row, an owner event opens or
 * closes the owner panel. Both entry points drop ids and levels below 1 first, then hand an action
 * to one shared helper, which runs it at once when the building table is cached and otherwise when
 * that table arrives. The last look-up is kept in one record, valid only while the tables are
 * unchanged, so repeated events for one kind of building skip the search.
 */
#include "game/buildings/BuildingBehaviorManager.h"

#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The rows that the last look-up found. A frame's events come building by building, so the next event is
/// most often of the same kind of building; they serve it while no table has been cached or given back.
struct FoundRows
{
    // The value of `DataSOManager::Changes()` at the look-up; once it differs, the row pointers
    // below are no longer used.
    std::uint64_t tableChanges = 0;
    const BuildingSOConfig* buildings = nullptr;
    const BuildingLevelSOConfig* levels = nullptr;
    std::int32_t buildingConfigID = 0;
    std::int32_t buildingLevel = 0;
    const BuildingSOData* building = nullptr;
    const BuildingLevelSOData* level = nullptr;
};

// Answers from the kept record when tables, id and level all match, and otherwise searches and
// keeps the new result, a missing row included. There is only one record: events for the ids 5, 5,
// 7, 5 at one level search at the first, third and fourth.
const BuildingLevelSOData* FindHeldLevel(const BuildingSOConfig& buildings,
                                         const BuildingLevelSOConfig& levels, std::int32_t buildingConfigID,
                                         std::int32_t buildingLevel, const BuildingSOData*& building)
{
    static FoundRows found;
    const std::uint64_t changes = DataSOManager::Changes();
    if (found.tableChanges != changes || found.buildings != &buildings || found.levels != &levels ||
        found.buildingConfigID != buildingConfigID || found.buildingLevel != buildingLevel)
    {
        // The record is replaced before the search because `FindLevel` writes the building row
        // straight into it; assigning afterwards would reset that pointer to null.
        found = {.tableChanges = changes,
                 .buildings = &buildings,
                 .levels = &levels,
                 .buildingConfigID = buildingConfigID,
                 .buildingLevel = buildingLevel};
        found.level = BuildingBehaviorManager::FindLevel(buildings, levels, buildingConfigID, buildingLevel,
                                                         found.building);
    }
    building = found.building;
    return found.level;
}

/// Calls `act` with the rows of a building and of its level once the building table has loaded: at once when
/// it is cached, as is usual after the start, without a bound callback on the way. Nothing while the level
/// table is not loaded, nor for rows that are missing.
template <class Act>
void WithRows(std::int32_t buildingConfigID, std::int32_t buildingLevel, const Act& act)
{
    if (DataSOManager::Get<BuildingLevelSOConfig>() == nullptr)
        return;
    // The callback holds its own copies of the id, the level and `act`, because it may run after
    // `WithRows` has returned.
    const auto withBuildings = [buildingConfigID, buildingLevel, act](const BuildingSOConfig& buildings) {
        // The level table was loaded above and stays cached; it is asked for again rather than held.
        const BuildingLevelSOConfig* const levels = DataSOManager::Get<BuildingLevelSOConfig>();
        if (levels == nullptr)
            return;
        const BuildingSOData* building = nullptr;
        const BuildingLevelSOData* const level =
            FindHeldLevel(buildings, *levels, buildingConfigID, buildingLevel, building);
        // A level row is found only by way of a building row, so `building` is not null here
        // either.
        if (level != nullptr)
            act(*building, *level);
    };
    if (const BuildingSOConfig* const buildings = DataSOManager::Cached<BuildingSOConfig>())
        withBuildings(*buildings);
    else
        DataSOManager::AsyncGet<BuildingSOConfig>(withBuildings);
}

} // namespace

const BuildingLevelSOData* BuildingBehaviorManager::FindLevel(const BuildingSOConfig& buildings,
                                                              const BuildingLevelSOConfig& levels,
                                                              std::int32_t buildingConfigID,
                                                              std::int32_t buildingLevel,
                                                              const BuildingSOData*& building)
{
    building = buildings.Get(buildingConfigID);
    // Level 0 must be refused before the cast: it would pass the size check and then index with -1
    // turned into a huge unsigned number. With a list of two rows, level 2 reads entry 1 and level
    // 3 gives null.
    if (building == nullptr || buildingLevel < 1 ||
        building->levels.size() < static_cast<std::size_t>(buildingLevel))
        return nullptr;
    return levels.Get(building->levels[static_cast<std::size_t>(buildingLevel - 1)]);
}

void BuildingBehaviorManager::Behavior(BuildingEventType eventType, std::int32_t buildingConfigID,
                                       std::int32_t buildingLevel, std::uint32_t buildingUniqueID,
                                       std::uint32_t targetUniqueID, Entity targetEntity,
                                       const Vector3& targetPosition)
{
    if (buildingConfigID <= 0 || buildingLevel <= 0)
        return;
    // Everything is captured by value, the position too although it comes in by reference, since
    // the action may run after the caller's variables are gone.
    WithRows(buildingConfigID, buildingLevel,
             [=](const BuildingSOData& building, const BuildingLevelSOData& level) {
                 switch (eventType)
                 {
                 case BuildingEventType::ViewEnter:
                     BuildingBehaviors::Begin(building.behavior, building, level, buildingUniqueID,
                                              targetUniqueID, targetEntity, targetPosition);
                     break;
                 case BuildingEventType::ViewStay:
                     BuildingBehaviors::Tick(building.behavior, building, level, buildingUniqueID,
                                             targetUniqueID, targetEntity, targetPosition);
                     break;
                 case BuildingEventType::ViewExit:
                     BuildingBehaviors::End(building.behavior, building, level, buildingUniqueID,
                                            targetUniqueID, targetEntity, targetPosition);
                     break;
                 }
             });
}

void BuildingBehaviorManager::Behavior(BuildingOwnerEvent eventType, std::int32_t buildingConfigID,
                                       std::int32_t buildingLevel, std::uint32_t buildingUniqueID,
                                       const Vector3& buildingPosition, std::uint32_t ownerID,
                                       Entity /*ownerEntity*/, const Vector3& /*ownerPosition*/)
{
    if (buildingConfigID <= 0 || buildingLevel <= 0 || buildingUniqueID == 0 || ownerID == 0)
        return;
    WithRows(buildingConfigID, buildingLevel, [=](const BuildingSOData&, const BuildingLevelSOData& level) {
        // The offset comes from the level row, so the panel's place can differ between the levels
        // of one building; the owner's own entity and position play no part.
        const Vector3 position = buildingPosition + level.demolishOffset;
        if (eventType == BuildingOwnerEvent::RangeEnter)
            EventDispatcher::TriggerEvent(Events::BuildingEvent::OwnerPanel, true, buildingUniqueID, ownerID,
                                          position);
        else if (eventType == BuildingOwnerEvent::RangeExit)
            EventDispatcher::TriggerEvent(Events::BuildingEvent::OwnerPanel, false, buildingUniqueID, ownerID,
                                          position);
    });
}

} // namespace Orvane
