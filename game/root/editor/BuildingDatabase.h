#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/math/Vector.h"
#include "game/data/BuildingSOConfig.h"
#include "game/tool/GarrisonSlot.h"
#include "kernel/data/local/LocalDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orvane
{

/// A building of the player's fortress as the device keeps it.
struct ArchivedBuilding
{
    std::uint32_t uniqueID = 0;
    int buildingID = -1;
    int buildingLevel = 1;
    int buildingState = 0;
    std::uint64_t timestamp = 0;
    Engine::Vector2Int gridPos{0, 0};
    int slotAType = 0;
    int slotBType = 0;
    int slotAID = -1;
    int slotBID = -1;
    int slotALevel = 0;
    int slotBLevel = 0;
    int slotANumber = 0;
    int slotBNumber = 0;

    /// "12_3_2_1_0_4,7_1_5_1_10_0_-1_0_0": the ids, level, state, timestamp, cell, then slot A and slot B as
    /// type, id, level and number.
    std::string ToString() const;
};

struct ArchivedBuildings
{
    Engine::OrderedMap<std::uint32_t, std::shared_ptr<ArchivedBuilding>> buildings;
};

/// The player's own buildings, in "BuildingArchive.txt" in the cache folder, with the highest level recorded
/// for each building id and the number of stored buildings of each. Every add, removal and update saves the
/// file at once. The building rows' build conditions read it. Main thread only.
class BuildingDatabase final : public LocalDatabase<BuildingDatabase, ArchivedBuildings>,
                               public IBuildingArchive
{
public:
    using Building = ArchivedBuilding;

    static constexpr std::string_view ms_File = "BuildingArchive.txt";

    /// Stores the caller's object.
    bool AddBuilding(const std::shared_ptr<Building>& building);
    void RemoveBuilding(std::uint32_t uniqueID);
    void UpdateBuildingLevel(std::uint32_t uniqueID, int buildingLevel);
    void UpdateBuildingState(std::uint32_t uniqueID, int buildingState);
    void UpdateBuildingPos(std::uint32_t uniqueID, const Engine::Vector2Int& gridPos);
    void UpdateGarrisonSlotA(std::uint32_t uniqueID, const GarrisonSlot& slot);
    void UpdateGarrisonSlotB(std::uint32_t uniqueID, const GarrisonSlot& slot);

    bool TryGetBuilding(std::uint32_t uniqueID, std::shared_ptr<Building>& building) const;
    void ForEach(const Engine::Action<std::uint32_t, const std::shared_ptr<Building>&>& func) const;

    int GetBuildingNumber(std::int32_t buildingID) const override;
    /// The recorded level never goes down, not even when a building is removed.
    bool ConditionLevel(std::int32_t buildingID, std::int32_t buildingLevel) const override;

    /// Lowers the count of the building's id only; the record stays and nothing is saved.
    void RemoveData(const Building& building);

    std::string DataFilename() const override { return std::string(ms_File); }
    void ParseData(std::string_view content) override;
    std::string PackData() override;
    void Clear() override;
    /// The initial buildings of the building table, on the first game.
    void First() override;
    ArchivedBuildings& GetData() override { return m_Data; }
    void SetData(ArchivedBuildings) override { RefuseSetData("BuildingDatabase"); }

private:
    Building* Find(std::uint32_t uniqueID);
    void RefreshData(const Building& building);
    void IncreaseBuildingNumber(int buildingID);
    void DecreaseBuildingNumber(int buildingID);
    void FirstLoad(const BuildingSOConfig& table);

    ArchivedBuildings m_Data;
    Engine::OrderedMap<int, int> m_Levels;
    Engine::OrderedMap<int, int> m_Numbers;
};

} // namespace Orvane
