/*
 * Keeps the buildings of the save by unique id and turns them into one line of text and back.
 * Beside the map it holds two tables per building id, a number and the highest level seen, which
 * RefreshData feeds and which answer build conditions without a walk over the map. A saved game
 * enters through ParseData and a new one through First, which seeds the buildings of the
 * configuration. Later edits change the building in memory and then call Save. No path stores a
 * building under the unique id 0, so 0 can stand for none.
 */
#include "game/root/editor/BuildingDatabase.h"

#include "engine/base/Text.h"
#include "game/buildings/BuildingIDGenerator.h"
#include "game/tool/ArchiveItems.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

// ParseBuilding reads items 0 to 13. A new field needs this count, the reads there and
// ArchivedBuilding::ToString changed together.
constexpr std::size_t mc_RecordItems = 14;
constexpr std::string_view mc_Prefix = "Building:";

/// The record of the text, or false after logging why it was skipped.
bool ParseBuilding(std::string_view text, ArchivedBuilding& building)
{
    if (text.empty())
    {
        LogManager::Error("Building parse content is null!");
        return false;
    }
    ArchiveItems items(text);
    // Only a short record is refused; items after the fourteenth are ignored.
    if (items.Count() < mc_RecordItems)
    {
        LogManager::Error(
            fmt::format("The length of the building content parsing is too short: {}", items.Count()));
        return false;
    }
    // Read into a local first, so the caller's building stays untouched when the record turns out
    // to be bad.
    ArchivedBuilding read;
    read.uniqueID = items.UInt(0);
    read.buildingID = items.Int(1);
    read.buildingLevel = items.Int(2);
    read.buildingState = items.Int(3);
    read.timestamp = items.UInt64(4);
    read.gridPos = items.Cell(5);
    read.slotAType = items.Int(6);
    read.slotAID = items.Int(7);
    read.slotALevel = items.Int(8);
    read.slotANumber = items.Int(9);
    read.slotBType = items.Int(10);
    read.slotBID = items.Int(11);
    read.slotBLevel = items.Int(12);
    read.slotBNumber = items.Int(13);
    // One test after all the reads covers every field, so no single read has to be checked.
    if (items.IsBad() || read.buildingLevel < 1)
    {
        LogManager::Error(fmt::format("BuildingDatabase skips a record that does not read: {}", text));
        return false;
    }
    building = read;
    return true;
}

} // namespace

std::string ArchivedBuilding::ToString() const
{
    // The grid cell is one item, x and y joined by a comma, so 15 numbers make 14 items. Building
    // 7 of kind 101 at level 2, state 1, time 0, cell (3, 4) and empty slots reads
    // 7_101_2_1_0_3,4_0_0_0_0_0_0_0_0.
    return fmt::format("{}_{}_{}_{}_{}_{},{}_{}_{}_{}_{}_{}_{}_{}_{}", uniqueID, buildingID, buildingLevel,
                       buildingState, timestamp, gridPos.x, gridPos.y, slotAType, slotAID, slotALevel,
                       slotANumber, slotBType, slotBID, slotBLevel, slotBNumber);
}

bool BuildingDatabase::AddBuilding(const std::shared_ptr<Building>& building)
{
    if (!building || building->uniqueID == 0 || building->buildingID <= 0 || building->buildingLevel <= 0)
    {
        LogManager::Error("BuildingDatabase add building parameter is invalid!");
        return false;
    }
    if (m_Data.buildings.contains(building->uniqueID))
    {
        LogManager::Error(fmt::format("BuildingDatabase add an existing building: {}", building->uniqueID));
        return false;
    }
    const std::uint32_t uniqueID = building->uniqueID;
    // The map shares the object with the caller. A change the caller makes to it later shows here
    // at once, but is not followed by Save.
    m_Data.buildings.emplace(uniqueID, building);
    RefreshData(*building);
    Save();
    return true;
}

void BuildingDatabase::RemoveBuilding(std::uint32_t uniqueID)
{
    const auto found = uniqueID != 0 ? m_Data.buildings.find(uniqueID) : m_Data.buildings.end();
    if (found == m_Data.buildings.end())
        return;
    // Copied before the erase, which may free the building; the number is lowered only after the
    // entry is gone.
    const int buildingID = found->second->buildingID;
    m_Data.buildings.erase(found);
    DecreaseBuildingNumber(buildingID);
    Save();
}

// The pointer belongs to the map's entry and is good only while that entry stays, so use it at
// once and do not keep it.
BuildingDatabase::Building* BuildingDatabase::Find(std::uint32_t uniqueID)
{
    const auto found = m_Data.buildings.find(uniqueID);
    return found != m_Data.buildings.end() ? found->second.get() : nullptr;
}

void BuildingDatabase::UpdateBuildingLevel(std::uint32_t uniqueID, int buildingLevel)
{
    // A bad argument is logged, whereas a valid id that is not stored is passed over in silence.
    // The other update operations treat an unknown id the same way.
    if (uniqueID == 0 || buildingLevel <= 0)
    {
        LogManager::Error(
            fmt::format("BuildingDatabase update building level parameter is invalid: {} level={}", uniqueID,
                        buildingLevel));
        return;
    }
    if (Building* const building = Find(uniqueID))
    {
        building->buildingLevel = buildingLevel;
        RefreshData(*building);
        Save();
    }
}

void BuildingDatabase::UpdateBuildingState(std::uint32_t uniqueID, int buildingState)
{
    // Only the id is checked; any state is taken, negative ones included.
    if (uniqueID == 0)
    {
        LogManager::Error(
            fmt::format("BuildingDatabase update building state parameter is invalid: {}", uniqueID));
        return;
    }
    if (Building* const building = Find(uniqueID))
    {
        building->buildingState = buildingState;
        Save();
    }
}

void BuildingDatabase::UpdateBuildingPos(std::uint32_t uniqueID, const Vector2Int& gridPos)
{
    if (uniqueID == 0)
    {
        LogManager::Error(
            fmt::format("BuildingDatabase update building pos parameter is invalid: {}", uniqueID));
        return;
    }
    if (Building* const building = Find(uniqueID))
    {
        building->gridPos = gridPos;
        Save();
    }
}

void BuildingDatabase::UpdateGarrisonSlotA(std::uint32_t uniqueID, const GarrisonSlot& slot)
{
    if (uniqueID == 0)
    {
        LogManager::Error(fmt::format(
            "BuildingDatabase update building garrison slotA parameter is invalid: {}", uniqueID));
        return;
    }
    if (Building* const building = Find(uniqueID))
    {
        // The slot itself knows which fields of the building it fills, so this code stays the same
        // when the slot's fields change.
        slot.IntoSlotA(*building);
        Save();
    }
}

void BuildingDatabase::UpdateGarrisonSlotB(std::uint32_t uniqueID, const GarrisonSlot& slot)
{
    if (uniqueID == 0)
    {
        LogManager::Error(fmt::format(
            "BuildingDatabase update building garrison slotB parameter is invalid: {}", uniqueID));
        return;
    }
    if (Building* const building = Find(uniqueID))
    {
        slot.IntoSlotB(*building);
        Save();
    }
}

bool BuildingDatabase::TryGetBuilding(std::uint32_t uniqueID, std::shared_ptr<Building>& building) const
{
    const auto found = uniqueID != 0 ? m_Data.buildings.find(uniqueID) : m_Data.buildings.end();
    // The result is overwritten on failure too, so a caller never keeps a building from an earlier
    // call. On success it shares the stored object, which then outlives a removal.
    building = found != m_Data.buildings.end() ? found->second : nullptr;
    return building != nullptr;
}

void BuildingDatabase::ForEach(const Action<std::uint32_t, const std::shared_ptr<Building>&>& func) const
{
    if (!func)
        return;
    // Walks a copy, so the action may add or remove buildings. One removed on the way is still
    // visited and kept alive by the copy; one added on the way is not visited.
    for (const auto& [uniqueID, building] :
         OrderedMap<std::uint32_t, std::shared_ptr<Building>>(m_Data.buildings))
        func(uniqueID, building);
}

int BuildingDatabase::GetBuildingNumber(std::int32_t buildingID) const
{
    const auto found = m_Numbers.find(buildingID);
    return found != m_Numbers.end() ? found->second : 0;
}

bool BuildingDatabase::ConditionLevel(std::int32_t buildingID, std::int32_t buildingLevel) const
{
    const auto found = m_Levels.find(buildingID);
    // With a highest level of 3, conditions 2 and 3 hold and 4 does not. A kind that was never
    // recorded fails whatever level is asked.
    return found != m_Levels.end() && found->second >= buildingLevel;
}

void BuildingDatabase::RemoveData(const Building& building)
{
    DecreaseBuildingNumber(building.buildingID);
}

void BuildingDatabase::RefreshData(const Building& building)
{
    // Keeps the highest level: 2, then 5, then 3 leaves 5. The first building of a kind sets the
    // level, and later ones can only raise it.
    const auto [level, isNew] = m_Levels.try_emplace(building.buildingID, building.buildingLevel);
    if (!isNew && level->second < building.buildingLevel)
        level->second = building.buildingLevel;
    IncreaseBuildingNumber(building.buildingID);
    BuildingIDGenerator::Refresh(building.uniqueID);
}

void BuildingDatabase::IncreaseBuildingNumber(int buildingID)
{
    if (buildingID <= 0)
        return;
    // A missing entry starts at 0, so the first building of a kind reports 1.
    const int count = ++m_Numbers[buildingID];
    EventDispatcher::TriggerEvent(Events::FortressEvent::RefreshNumber, buildingID, count);
}

void BuildingDatabase::DecreaseBuildingNumber(int buildingID)
{
    const auto found = buildingID > 0 ? m_Numbers.find(buildingID) : m_Numbers.end();
    // The number never falls below 0, and no event is sent when there is nothing to lower. An
    // entry that reaches 0 stays in the table, which reads the same as a missing one.
    if (found == m_Numbers.end() || found->second <= 0)
        return;
    const int count = --found->second;
    EventDispatcher::TriggerEvent(Events::FortressEvent::RefreshNumber, buildingID, count);
}

void BuildingDatabase::ParseData(std::string_view content)
{
    for (const std::string& line : Split(content, '\n'))
    {
        std::string_view text = Trim(line);
        // Lines of other data are passed over. Content with no building line at all therefore
        // leaves the present buildings as they are.
        if (!text.starts_with(mc_Prefix))
            continue;
        // Cleared only once a building line is found, so its records replace the old data and are
        // not merged with it. With two such lines the last one wins.
        m_Levels.clear();
        m_Numbers.clear();
        m_Data.buildings.clear();
        text.remove_prefix(mc_Prefix.size());
        for (const std::string& recordText : StringConverter::ParseList(Trim(text), ';'))
        {
            auto building = std::make_shared<Building>();
            // One bad record is dropped on its own and the rest of the line is still read.
            if (!ParseBuilding(recordText, *building) || building->uniqueID == 0)
                continue;
            if (m_Data.buildings.contains(building->uniqueID))
            {
                // Counted once only, so that the build limits see the buildings that are stored.
                LogManager::Error(
                    fmt::format("BuildingDatabase repeated add building: {}", building->uniqueID));
                continue;
            }
            m_Data.buildings.emplace(building->uniqueID, building);
            LogManager::FormatInfo("BuildingDatabase add building: {0}", recordText);
            RefreshData(*building);
        }
        for (const auto& [buildingID, level] : m_Levels)
            LogManager::FormatInfo("BuildingDatabase BL: {0} <=> {1}", buildingID, level);
    }
}

std::string BuildingDatabase::PackData()
{
    std::string text(mc_Prefix);
    for (const auto& [uniqueID, building] : m_Data.buildings)
        text += building->ToString() + ';';
    // Takes off the last separator. Without the test an empty database would lose the colon of the
    // prefix, and ParseData would no longer recognise the line.
    if (!m_Data.buildings.empty())
        text.pop_back();
    return text;
}

void BuildingDatabase::Clear()
{
    // All three go together, since the levels and numbers are derived from the buildings.
    m_Data.buildings.clear();
    m_Levels.clear();
    m_Numbers.clear();
}

void BuildingDatabase::First()
{
    // The table may arrive later, so the action captures nothing and looks the database up again
    // when it runs.
    DataSOManager::AsyncGet<BuildingSOConfig>(
        [](const BuildingSOConfig& table) { CoreDatabase::Get<BuildingDatabase>().FirstLoad(table); });
}

void BuildingDatabase::FirstLoad(const BuildingSOConfig& table)
{
    for (const InitialBuilding& initial : table.initialBuildings)
    {
        // Rows with a bad id or level are skipped silently. A unique id already stored wins over
        // the configuration, so a second run adds nothing twice.
        if (initial.uniqueID == 0 || initial.buildingID <= 0 || initial.buildingLevel <= 0 ||
            m_Data.buildings.contains(initial.uniqueID))
            continue;
        // The garrison slots are not named here and keep their default values.
        auto building = std::make_shared<Building>(Building{.uniqueID = initial.uniqueID,
                                                            .buildingID = initial.buildingID,
                                                            .buildingLevel = initial.buildingLevel,
                                                            .buildingState = 1,
                                                            .timestamp = 0,
                                                            .gridPos = initial.gridPos});
        m_Data.buildings.emplace(building->uniqueID, building);
        RefreshData(*building);
    }
}

} // namespace Orvane
