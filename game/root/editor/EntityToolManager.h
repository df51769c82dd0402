#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/math/Vector.h"
#include "game/data/SceneMapTables.h"

#include <cstdint>

namespace Orvane
{

/// The map editor's entry into the world: previews of buildings, blocks and mines in the middle of the view,
/// their placing, the layout of the current mode shown from its store, and maps loaded and saved through the
/// JSON caches or shown from prepared map tables. The mode is that of `ToolDatabase`. Main thread only.
class EntityToolManager
{
public:
    using BuildPrepared = Engine::Action<int, int, Engine::Entity, Engine::Vector3>;
    using BlockPrepared = Engine::Action<int, SceneBlockType, Engine::Entity, Engine::Vector3>;
    using MinePrepared = Engine::Action<int, Engine::Entity, Engine::Vector3>;

    /// Frame time between emptying the field and showing a loaded map.
    static constexpr std::uint32_t mc_LoadDelay = 1000;

    EntityToolManager() = delete;

    static void Initialize();
    static void Exit();
    /// Destroys every editor object at once; the stores stay.
    static void Clear();

    static void AddMoveTag(Engine::Entity entity);
    static void RemoveMoveTag(Engine::Entity entity);

    /// These show a prepared map table, which the stores do not record.
    static void LoadBlockMap(int mapID);
    static void LoadMineMap(int mapID);
    static void LoadBuildingMap(int mapID);

    /// Clears the objects and empties the store of the current mode, without saving it.
    static void ClearMap();
    /// Empties the field, and a second later of frame time shows the mode's cache of the map id.
    static void LoadMap(int mapID);
    static void SaveMap(int mapID);

    static void BuildPrepare(int buildingID, int buildingLevel, const BuildPrepared& prepared = {});
    /// The unique id of the placed building, or 0 when refused.
    static std::uint32_t BuildStart(int buildingID, int buildingLevel, Engine::Entity entity,
                                    const Engine::Vector3& position);
    static void BlockPrepare(int blockID, SceneBlockType blockType, const BlockPrepared& prepared = {});
    static std::uint32_t BlockStart(int blockID, SceneBlockType blockType, Engine::Entity entity,
                                    const Engine::Vector3& position);
    static void MinePrepare(int mineID, const MinePrepared& prepared = {});
    static std::uint32_t MineStart(int mineID, Engine::Entity entity, const Engine::Vector3& position);

    static void LoadBuildingDatabase();
    static void LoadBlockDatabase();
    static void LoadMineDatabase();

    /// Every editor object that is not on its way out.
    static const Engine::QueryDescription& Description();
};

} // namespace Orvane
