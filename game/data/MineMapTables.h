#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/MapConfigBases.h"

#include <cstdint>

// The ore placements of the mine maps. A map table registers its fill with the mine map registry under its
// own map id; the registry finds the table types through `RegisterSOAttribute` and calls `RegisterMap` on a
// fresh object of each, so the id that counts is the default below.

namespace Orvane::inline Data
{

/// One mine placed on a grid cell.
struct MineOreDataBase : DataSOBase
{
    /// Row id in the mine table; below 1 the row places no mine.
    std::int32_t mineID = -1;
    Engine::Vector2Int gridPos{0, 0};
    float positionY = 0.0f;
    /// Minimap icon; above 0 the mine gets one.
    std::int32_t minimapID = -1;

    ORVANE_TYPE(MineOreDataBase, DataSOBase, mineID, gridPos, positionY, minimapID)
};

struct MO1001SOData : MineOreDataBase
{
    std::string_view JsonFilename() const override { return "MO1001"; }

    ORVANE_TYPE(MO1001SOData, MineOreDataBase)
};

/// The ore map of the game's mine mode.
struct MO1001SOConfig : MineOreConfigBase<MO1001SOData>
{
    int mapID = 1001;

    std::string_view InspectorName() const override { return "矿石地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(MO1001SOConfig, MineOreConfigBase, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct ToolMOSOData : MineOreDataBase
{
    std::string_view JsonFilename() const override { return "ToolMO"; }

    ORVANE_TYPE(ToolMOSOData, MineOreDataBase)
};

/// The mines that the map editor places; the editor's map manager fills it under its own id.
struct ToolMOSOConfig : MineOreConfigBase<ToolMOSOData>
{
    int mapID = 4000;

    std::string_view InspectorName() const override { return "工具矿场地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(ToolMOSOConfig, MineOreConfigBase, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

} // namespace Orvane::inline Data
