#pragma once

#include "engine/base/Action.h"
#include "engine/base/Type.h"
#include "engine/scene/Routine.h"
#include "game/data/BattleMapTables.h"
#include "game/data/MineMapTables.h"
#include "game/data/SceneMapTables.h"
#include "game/tool/ToolArchives.h"
#include "kernel/data/DataSOManager.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Orvane
{

/// The map editor's prepared maps: the fill of each map table by map id, in one registry per kind of map
/// object, and the fills themselves, which make the map's objects as editor objects. Main thread only.
class ToolMapManager
{
public:
    /// The most objects made in one frame.
    static constexpr int STEP = 20;

    ToolMapManager() = delete;

    /// Asks every map table type of the three map bases to register itself.
    static void Initialize();
    static void Exit() { Clear(); }
    static void Clear();

    /// Runs "RegisterMap" on a new object of the table type.
    static void RegisterMap(const Engine::Type& configType);

    static void SMRegister(int mapID, Engine::Action<> mapFunc);
    static void MORegister(int mapID, Engine::Action<> mapFunc);
    static void BMRegister(int mapID, Engine::Action<> mapFunc);
    static void SMUnregister(int mapID);
    static void MOUnregister(int mapID);
    static void BMUnregister(int mapID);
    static void CallSMap(int mapID);
    static void CallOMap(int mapID);
    static void CallBMap(int mapID);

    /// Has the summoning make the buildings as editor buildings.
    static void FillBuilding(const std::vector<std::shared_ptr<ToolBuildingDatabase::Building>>& buildings);

    template <class MapConfig, class MapData>
    static void FillSceneMap();
    template <class MapConfig, class MapData>
    static void FillMineMap();
    template <class MapConfig, class MapData>
    static void FillBuildingMap();

    /// Makes the blocks as editor blocks under their own unique ids, `STEP` a frame, and marks the grid and
    /// starts the oscillation a frame after the last. A block whose template will never be ready is skipped
    /// with an error. With `refreshID`, the unique id source then moves past it.
    static Engine::Routine WaitFillSceneMap(std::vector<ToolBlockRecord> blocks, std::uint32_t refreshID = 0);
    /// The same for mines, without waiting for templates.
    static Engine::Routine WaitFillMineMap(std::vector<ToolMineRecord> mines, std::uint32_t refreshID = 0);

private:
    static void FillSceneRows(const std::vector<const SceneMapBlockDataBase*>& rows);
    static void FillMineRows(const std::vector<const MineOreDataBase*>& rows);
    static void FillBuildingRows(int gridID, const std::vector<const BattleMapDataBase*>& rows);

    using Registry = std::map<int, Engine::Action<>>;
    static void Register(Registry& registry, std::string_view kind, int mapID, Engine::Action<> mapFunc);
    static void Call(const Registry& registry, int mapID);

    static inline Registry ms_SMFunc;
    static inline Registry ms_MOFunc;
    static inline Registry ms_BMFunc;
};

namespace ToolMapRows
{

/// The rows of a table, as their row base; a row of another type stands as null.
template <class Base, class MapData, class MapConfig>
std::vector<const Base*> Of(const MapConfig& table)
{
    std::vector<const Base*> rows;
    rows.reserve(table.datas.size());
    for (const auto& row : table.datas)
        rows.push_back(dynamic_cast<const MapData*>(row.get()));
    return rows;
}

} // namespace ToolMapRows

template <class MapConfig, class MapData>
void ToolMapManager::FillSceneMap()
{
    DataSOManager::AsyncGet<MapConfig>([](const MapConfig& table) {
        FillSceneRows(ToolMapRows::Of<SceneMapBlockDataBase, MapData>(table));
    });
}

template <class MapConfig, class MapData>
void ToolMapManager::FillMineMap()
{
    DataSOManager::AsyncGet<MapConfig>(
        [](const MapConfig& table) { FillMineRows(ToolMapRows::Of<MineOreDataBase, MapData>(table)); });
}

template <class MapConfig, class MapData>
void ToolMapManager::FillBuildingMap()
{
    DataSOManager::AsyncGet<MapConfig>([](const MapConfig& table) {
        FillBuildingRows(table.gridID, ToolMapRows::Of<BattleMapDataBase, MapData>(table));
    });
}

} // namespace Orvane
