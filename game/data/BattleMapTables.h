#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"
#include "game/ground/BuildingModes.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/MapConfigBases.h"

#include <cstdint>

// The building maps: which building of which level stands on which cell, with its garrison slots.

namespace Orvane::inline Data
{

/// One building placed on a building map.
struct BattleMapDataBase : DataSOBase
{
    /// A row of the building table.
    std::int32_t buildingID = -1;
    std::int32_t buildingLevel = 1;
    Engine::Vector2Int gridPos{0, 0};
    BuildingGarrison slotAType = BuildingGarrison::None;
    BuildingGarrison slotBType = BuildingGarrison::None;
    std::int32_t slotAID = -1;
    std::int32_t slotBID = -1;
    std::int32_t slotALevel = 1;
    std::int32_t slotBLevel = 1;
    std::int32_t slotANumber = 0;
    std::int32_t slotBNumber = 0;

    ORVANE_TYPE(BattleMapDataBase, DataSOBase, buildingID, buildingLevel, gridPos, slotAType, slotBType,
                slotAID, slotBID, slotALevel, slotBLevel, slotANumber, slotBNumber)
};

struct ToolBMSOData : BattleMapDataBase
{
    std::string_view JsonFilename() const override { return "ToolBM"; }

    ORVANE_TYPE(ToolBMSOData, BattleMapDataBase)
};

/// The buildings that the map editor places; it registers its fill with the editor's map manager.
struct ToolBMSOConfig : BattleMapConfigBase<ToolBMSOData>
{
    /// The id under which the map is filled.
    int mapID = 5000;

    std::string_view InspectorName() const override { return "工具建筑地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(ToolBMSOConfig, BattleMapConfigBase<ToolBMSOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

} // namespace Orvane::inline Data
