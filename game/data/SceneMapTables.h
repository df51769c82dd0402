#pragma once

#include "engine/base/Enum.h"
#include "engine/base/OrderedMap.h"
#include "engine/math/Vector.h"
#include "game/ground/SceneBlockType.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/MapConfigBases.h"

#include <cstdint>

// The tables of the scene maps: which block stands on which cell of a mode's map, the walls around it, the
// birth points, and the offsets of the spawn nodes.

namespace Orvane::inline Data
{

/// One block of a scene map.
struct SceneMapBlockDataBase : DataSOBase
{
    /// A row of the scene-block table; below 1 the row places nothing.
    int blockID = -1;
    SceneBlockType blockType = SceneBlockType::Static;
    Engine::Vector2Int gridPos{0, 0};
    float positionY = 0.0f;
    /// Above 0, the minimap icon of the block.
    int minimapID = -1;
    float oscillatingSpeed = 0.0f;
    /// Half the length of the swing.
    float oscillatingRadius = 0.0f;
    Engine::Vector3 oscillatingDirection{0.0f, 0.0f, 0.0f};
    float prepareTime = 0.0f;
    float backTime = 0.0f;
    float recoverTime = 0.0f;

    ORVANE_TYPE(SceneMapBlockDataBase, DataSOBase, blockID, blockType, gridPos, positionY, minimapID,
                oscillatingSpeed, oscillatingRadius, oscillatingDirection, prepareTime, backTime, recoverTime)
};

/// One invisible wall box around a map.
struct SceneMapBoundaryDataBase : DataSOBase
{
    Engine::Vector3 center{0.0f, 0.0f, 0.0f};
    Engine::Vector3 size{1.0f, 1.0f, 1.0f};

    ORVANE_TYPE(SceneMapBoundaryDataBase, DataSOBase, center, size)
};

struct SM1001SOData : SceneMapBlockDataBase
{
    std::string_view JsonFilename() const override { return "SM1001"; }

    ORVANE_TYPE(SM1001SOData, SceneMapBlockDataBase)
};

struct SM1001SOConfig : SceneMapBlockConfigBase<SM1001SOData>
{
    /// The id under which the map is filled.
    int mapID = 1001;

    std::string_view InspectorName() const override { return "游戏射击地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(SM1001SOConfig, SceneMapBlockConfigBase<SM1001SOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct SM1002SOData : SceneMapBlockDataBase
{
    std::string_view JsonFilename() const override { return "SM1002"; }

    ORVANE_TYPE(SM1002SOData, SceneMapBlockDataBase)
};

struct SM1002SOConfig : SceneMapBlockConfigBase<SM1002SOData>
{
    /// The id under which the map is filled.
    int mapID = 1002;

    std::string_view InspectorName() const override { return "游戏石头地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(SM1002SOConfig, SceneMapBlockConfigBase<SM1002SOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct SM1003SOData : SceneMapBlockDataBase
{
    std::string_view JsonFilename() const override { return "SM1003"; }

    ORVANE_TYPE(SM1003SOData, SceneMapBlockDataBase)
};

struct SM1003SOConfig : SceneMapBlockConfigBase<SM1003SOData>
{
    /// The id under which the map is filled.
    int mapID = 1003;

    std::string_view InspectorName() const override { return "游戏间谍地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(SM1003SOConfig, SceneMapBlockConfigBase<SM1003SOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct SM1004SOData : SceneMapBlockDataBase
{
    std::string_view JsonFilename() const override { return "SM1004"; }

    ORVANE_TYPE(SM1004SOData, SceneMapBlockDataBase)
};

struct SM1004SOConfig : SceneMapBlockConfigBase<SM1004SOData>
{
    /// The id under which the map is filled.
    int mapID = 1004;

    std::string_view InspectorName() const override { return "游戏雪人地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(SM1004SOConfig, SceneMapBlockConfigBase<SM1004SOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct SM1005SOData : SceneMapBlockDataBase
{
    std::string_view JsonFilename() const override { return "SM1005"; }

    ORVANE_TYPE(SM1005SOData, SceneMapBlockDataBase)
};

struct SM1005SOConfig : SceneMapBlockConfigBase<SM1005SOData>
{
    /// The id under which the map is filled.
    int mapID = 1005;

    std::string_view InspectorName() const override { return "游戏计分地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(SM1005SOConfig, SceneMapBlockConfigBase<SM1005SOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct SM1006SOData : SceneMapBlockDataBase
{
    std::string_view JsonFilename() const override { return "SM1006"; }

    ORVANE_TYPE(SM1006SOData, SceneMapBlockDataBase)
};

struct SM1006SOConfig : SceneMapBlockConfigBase<SM1006SOData>
{
    /// The id under which the map is filled.
    int mapID = 1006;

    std::string_view InspectorName() const override { return "游戏矿场地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(SM1006SOConfig, SceneMapBlockConfigBase<SM1006SOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct ToolSMSOData : SceneMapBlockDataBase
{
    std::string_view JsonFilename() const override { return "ToolSM"; }

    ORVANE_TYPE(ToolSMSOData, SceneMapBlockDataBase)
};

/// The blocks that the map editor places; it registers its fill with the editor's map manager.
struct ToolSMSOConfig : SceneMapBlockConfigBase<ToolSMSOData>
{
    /// The id under which the map is filled.
    int mapID = 3000;

    std::string_view InspectorName() const override { return "工具场景地图"; }

    void RegisterMap();
    void UnregisterMap();
    void FillMap();

    ORVANE_TYPE(ToolSMSOConfig, SceneMapBlockConfigBase<ToolSMSOData>, mapID)
    ORVANE_METHODS(RegisterMap, UnregisterMap, FillMap)
};

struct MapBoundarySOData : SceneMapBoundaryDataBase
{
    std::string_view JsonFilename() const override { return "MapBoundary"; }

    ORVANE_TYPE(MapBoundarySOData, SceneMapBoundaryDataBase)
};

struct MapBoundarySOConfig : SceneMapBoundaryConfigBase<MapBoundarySOData>
{
    std::string_view InspectorName() const override { return "地图边界"; }

    ORVANE_TYPE(MapBoundarySOConfig, SceneMapBoundaryConfigBase<MapBoundarySOData>)
};

struct MineBoundarySOData : SceneMapBoundaryDataBase
{
    std::string_view JsonFilename() const override { return "MineBoundary"; }

    ORVANE_TYPE(MineBoundarySOData, SceneMapBoundaryDataBase)
};

struct MineBoundarySOConfig : SceneMapBoundaryConfigBase<MineBoundarySOData>
{
    std::string_view InspectorName() const override { return "矿场边界"; }

    ORVANE_TYPE(MineBoundarySOConfig, SceneMapBoundaryConfigBase<MineBoundarySOData>)
};

/// A birth point of a map.
struct SceneMapBornSOData : DataSOBase
{
    Engine::Vector3 bornPos{0.0f, 0.0f, 0.0f};

    std::string_view JsonFilename() const override { return "SceneMapBorns"; }

    ORVANE_TYPE(SceneMapBornSOData, DataSOBase, bornPos)
};

struct SceneMapBornSOConfig : DataSOConfigBase<SceneMapBornSOData>
{
    std::string_view InspectorName() const override { return "地图出生点"; }

    ORVANE_TYPE(SceneMapBornSOConfig, DataSOConfigBase)
};

/// How far the spawn nodes stand from their origin, by camera size.
struct SpawnNodeSOData : DataSOBase
{
    /// By size threshold, in the order of the table.
    Engine::OrderedMap<int, Engine::Vector2> offset;

    /// The offset of the first threshold above the nearest integer to `oSize`; (0, 0) when there is none.
    Engine::Vector2 GetOffset(float oSize) const;

    std::string_view JsonFilename() const override { return "SpawnNode"; }

    ORVANE_TYPE(SpawnNodeSOData, DataSOBase, offset)
};

struct SpawnNodeSOConfig : DataSOConfigBase<SpawnNodeSOData>
{
    std::string_view InspectorName() const override { return "刷新节点"; }

    ORVANE_TYPE(SpawnNodeSOConfig, DataSOConfigBase)
};

/// A point where the server places items.
struct ItemNodeSOData : DataSOBase
{
    /// The map of the node; -1 for none.
    int belongMap = -1;
    int belongArea = 1;
    Engine::Vector3 itemPos{0.0f, 0.0f, 0.0f};
    /// The rotation of an item placed here, in degrees.
    Engine::Vector3 eulerAngles{0.0f, 0.0f, 0.0f};

    std::string_view JsonFilename() const override { return "ItemNodes"; }

    ORVANE_TYPE(ItemNodeSOData, DataSOBase, belongMap, belongArea, itemPos, eulerAngles)
};

struct ItemNodeSOConfig : DataSOConfigBase<ItemNodeSOData>
{
    std::string_view InspectorName() const override { return "道具节点"; }

    ORVANE_TYPE(ItemNodeSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
