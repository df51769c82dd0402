/*
 * Turns the map editor's requests into entities and store records in two steps. A Prepare call
 * makes a preview that carries ToolMoveTag and a tool component with a fresh unique id; the
 * matching Start call reads that component back, fixes the entity in the grid and records it in
 * the store of its kind under the same id. Loading runs the other way: a store is filled from its
 * JSON cache and its records go to ToolMapManager to be shown. ClearMap, LoadMap and SaveMap pick
 * the store by the mode current when they run.
 */
#include "game/root/editor/EntityToolManager.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/BuildingSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/field/MineMapManager.h"
#include "game/grid/GridManager.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/tool/ToolMoveTag.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/root/editor/ToolMapManager.h"
#include "game/scene/SceneMapFactory.h"
#include "game/tool/ToolArchives.h"
#include "game/tool/ToolComponents.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

ToolMode CurrentMode()
{
    return CoreDatabase::Get<ToolDatabase>().GetMode();
}

/// The records of a store whose unique id is not 0, in its order.
template <class Database, class Record = typename Database::Record>
std::vector<Record> StoredRecords()
{
    // These are copies of the records, not shared pointers, so the coroutines that receive them
    // keep their list even if the store is emptied or reloaded meanwhile.
    std::vector<Record> records;
    CoreDatabase::Get<Database>().ForEach([&](std::uint32_t uniqueID, const std::shared_ptr<Record>& record) {
        if (uniqueID != 0 && record)
            records.push_back(*record);
    });
    return records;
}

/// The building preview, made at once.
void MakeBuildPreview(int buildingID, int buildingLevel, const BuildingSOData& row,
                      const BuildingLevelSOData& level, const EntityToolManager::BuildPrepared& prepared)
{
    // Runs inside the table callback of BuildPrepare, when the world may not exist; then no
    // preview is made and `prepared` is not called.
    if (!EntityWorldManager::Initialized())
        return;
    const std::uint32_t uniqueID = UniqueIdentifyManager::GenerateID();
    const float scale = level.scale;
    const Vector3 position = GridManager::WorldToGridWorldCenter(CameraManager::FloorCenter());
    Entity made;
    EntityNoDrawCreator::CreateSimpleEntity([&](const CommandBuffer& commands, Entity entity) {
        // `made` is a local captured by reference, so this callback has to run before
        // CreateSimpleEntity returns. If it has not run, `made` keeps its default value and the
        // check below ends the method without calling `prepared`.
        made = entity;
        ReleaseManager::Born(commands, entity);
        BaseManager::BornTransform(commands, entity, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), scale);
        DrawMeshManager::Born(
            commands, entity,
            {.drawID = level.redDrawID,
             .boundSize = Vector3(scale),
             .offset = DrawMeshManager::FootprintOffset(row.grid, GridManager::Grid().cellSize)});
        commands.Add<ClickTag>(entity);
        commands.Add<ToolMoveTag>(entity);
        // BuildStart reads the unique id and footprint back from this component, and
        // ToolDragSystem tests the same footprint against the blank cells.
        commands.Add(entity, ToolBuildingComponent{.uniqueID = uniqueID,
                                                   .configID = buildingID,
                                                   .level = buildingLevel,
                                                   .occupation = row.grid});
        StatefulUtils::CollisionDest(commands, entity,
                                     StatefulUtils::ColliderParam{.mode = row.colliderMode,
                                                                  .scale = scale,
                                                                  .radius = row.sphereRadius,
                                                                  .size = row.cubeSize,
                                                                  .center = row.colliderCenter,
                                                                  .filter = StatefulUtils::Neutrality});
    });
    if (made == Entity{})
        return;
    if (prepared)
        prepared(buildingID, buildingLevel, made, position);
}

/// The unique id and footprint of a placed object, through the deferred buffer.
void Place(Entity entity, GridOccupation occupation, std::optional<std::uint32_t> uniqueID)
{
    EntityToolManager::RemoveMoveTag(entity);
    // MineStart passes no id, so a placed mine gets no UniqueIDComponent here; its id stays in
    // ToolMineComponent.
    if (uniqueID)
        EntityCommonSystem::AddComponent(entity, UniqueIDComponent{*uniqueID});
    EntityCommonSystem::AddComponent(entity, GridOccupationComponent{.occupation = occupation});
    EntityCommonSystem::AddTag<GridOccupyTag>(entity);
    GridManager::Occupying(entity);
}

} // namespace

const QueryDescription& EntityToolManager::Description()
{
    // Built on the first call and kept, so the returned reference stays valid. Placing does not
    // take the tool component away, so previews and placed objects both match; RemoveTag keeps out
    // those already being removed.
    static const QueryDescription description{
        .any = TypesOf<ToolBuildingComponent, ToolSceneBlockComponent, ToolMineComponent>(),
        .none = TypesOf<RemoveTag>()};
    return description;
}

void EntityToolManager::Initialize()
{
    ToolMapManager::Initialize();
}

void EntityToolManager::Exit()
{
    // The objects are released before the map manager is shut down, the reverse of the order in
    // which they came up.
    Clear();
    ToolMapManager::Exit();
}

void EntityToolManager::Clear()
{
    // With no world there is nothing to release, so Exit and the map calls may come here without
    // one.
    if (EntityWorldManager::Initialized())
        EntityRemoveManager::Release(Description());
}

void EntityToolManager::AddMoveTag(Entity entity)
{
    EntityCommonSystem::AddTag<ToolMoveTag>(entity);
}

void EntityToolManager::RemoveMoveTag(Entity entity)
{
    EntityCommonSystem::RemoveTag<ToolMoveTag>(entity);
}

void EntityToolManager::LoadBlockMap(int mapID)
{
    // Objects of all three kinds go, not just blocks. The stores are left as they were, so a later
    // SaveMap writes their records and not the map shown here.
    Clear();
    ToolMapManager::CallSMap(mapID);
}

void EntityToolManager::LoadMineMap(int mapID)
{
    Clear();
    ToolMapManager::CallOMap(mapID);
}

void EntityToolManager::LoadBuildingMap(int mapID)
{
    Clear();
    ToolMapManager::CallBMap(mapID);
}

void EntityToolManager::ClearMap()
{
    Clear();
    // Clear has removed the objects of every kind, but only one store is emptied. In Mine mode,
    // for example, building records survive without objects until LoadBuildingDatabase shows them
    // again.
    switch (CurrentMode())
    {
    case ToolMode::Building:
        CoreDatabase::Get<ToolBuildingDatabase>().Clear();
        break;
    case ToolMode::SceneBlock:
        CoreDatabase::Get<ToolSceneDatabase>().Clear();
        break;
    case ToolMode::Mine:
        CoreDatabase::Get<ToolMineDatabase>().Clear();
        break;
    }
}

void EntityToolManager::LoadMap(int mapID)
{
    // An id of 0 or below is refused before anything is cleared, so the current layout and its
    // store survive a bad call.
    if (mapID <= 0)
        return;
    ClearMap();
    TimerManager::AddFrameTimer(mc_LoadDelay, [mapID] {
        // The mode is read again when the timer fires, not kept from the call. LoadMap(3) in
        // Building mode, followed by a switch to Mine within the delay, empties the building store
        // and then loads mine map 3.
        switch (CurrentMode())
        {
        case ToolMode::Building:
            // The store has to be filled first: LoadBuildingDatabase shows what the store holds
            // and does not read the JSON itself. The other two modes keep the same order.
            CoreDatabase::Get<ToolBuildingDatabase>().LoadJson(mapID);
            LoadBuildingDatabase();
            break;
        case ToolMode::SceneBlock:
            CoreDatabase::Get<ToolSceneDatabase>().LoadJson(mapID);
            LoadBlockDatabase();
            break;
        case ToolMode::Mine:
            CoreDatabase::Get<ToolMineDatabase>().LoadJson(mapID);
            LoadMineDatabase();
            break;
        }
    });
}

void EntityToolManager::SaveMap(int mapID)
{
    if (mapID <= 0)
        return;
    // What is saved is the store, not the world. A preview that was prepared but not yet started
    // has no record and is left out.
    switch (CurrentMode())
    {
    case ToolMode::Building:
        CoreDatabase::Get<ToolBuildingDatabase>().SaveJson(mapID);
        break;
    case ToolMode::SceneBlock:
        CoreDatabase::Get<ToolSceneDatabase>().SaveJson(mapID);
        break;
    case ToolMode::Mine:
        CoreDatabase::Get<ToolMineDatabase>().SaveJson(mapID);
        break;
    }
}

void EntityToolManager::BuildPrepare(int buildingID, int buildingLevel, const BuildPrepared& prepared)
{
    if (buildingID < 1 || buildingLevel < 1)
    {
        LogManager::Error(fmt::format("Build prepare parameter is invalid: {}", buildingID));
        return;
    }
    // The level table has to be at hand already; a null ends the call with no preview and no
    // callback. The pointer is captured below, so the table must stay loaded until that callback
    // runs.
    const BuildingLevelSOConfig* const levels = DataSOManager::Get<BuildingLevelSOConfig>();
    if (!levels)
        return;
    // The capture by value copies `prepared` although it is a reference parameter, so the caller's
    // action need not outlive this call.
    DataSOManager::AsyncGet<BuildingSOConfig>([=](const BuildingSOConfig& table) {
        const BuildingSOData* const row = table.Get(buildingID);
        // Levels count from 1 and the list from 0: level 3 needs at least three entries and reads
        // index 2, while a row with two entries makes nothing.
        if (!row || row->levels.size() < static_cast<std::size_t>(buildingLevel))
            return;
        const BuildingLevelSOData* const level =
            levels->Get(row->levels[static_cast<std::size_t>(buildingLevel - 1)]);
        if (level)
            MakeBuildPreview(buildingID, buildingLevel, *row, *level, prepared);
    });
}

std::uint32_t EntityToolManager::BuildStart(int buildingID, int buildingLevel, Entity entity,
                                            const Vector3& position)
{
    ToolBuildingComponent building;
    // The unique id and footprint come from the preview's component, but the building id and level
    // are recorded as passed, so the caller should hand back the values `prepared` received. A
    // refusal returns before the entity or the store is touched.
    if (buildingID < 1 || buildingLevel < 1 || entity == Entity{} ||
        !EntityCommonSystem::QueryComponent(entity, building))
        return 0;
    Place(entity, building.occupation, building.uniqueID);
    CoreDatabase::Get<ToolBuildingDatabase>().AddBuilding(std::make_shared<ToolBuildingDatabase::Building>(
        ToolBuildingDatabase::Building{.uniqueID = building.uniqueID,
                                       .buildingID = buildingID,
                                       .buildingLevel = buildingLevel,
                                       .gridPos = GridManager::WorldToGridPosition(position)}));
    return building.uniqueID;
}

void EntityToolManager::BlockPrepare(int blockID, SceneBlockType blockType, const BlockPrepared& prepared)
{
    if (blockID < 1)
    {
        LogManager::Error(fmt::format("Block prepare parameter is invalid: {}", blockID));
        return;
    }
    DataSOManager::AsyncGet<SceneBlockSOConfig>([=](const SceneBlockSOConfig& table) {
        // An id missing from the table ends here silently; only an id below 1 is logged.
        if (!table.Get(blockID) || !EntityWorldManager::Initialized())
            return;
        const std::uint32_t uniqueID = UniqueIdentifyManager::GenerateID();
        const Vector2Int cell = GridManager::WorldToGridPosition(CameraManager::FloorCenter());
        SceneMapFactory::GenerateToolBlock(
            blockID, uniqueID, EntityWorldManager::GetEntityManager(), cell, 0.1f,
            [=](bool result, Ref<SceneObject>, Entity entity, const Vector3& position) {
                // The world is checked again because this callback may come later than the check
                // above.
                if (!result || !EntityWorldManager::Initialized())
                    return;
                EntityManager& entities = EntityWorldManager::GetEntityManager();
                entities.Add<ToolMoveTag>(entity);
                // The component goes on before `prepared` is called, since BlockStart refuses an
                // entity without it. It carries the same unique id that was given to
                // GenerateToolBlock.
                entities.Add(entity, ToolSceneBlockComponent{.uniqueID = uniqueID,
                                                             .blockID = blockID,
                                                             .blockType = blockType,
                                                             .occupation = GridOccupation::Single});
                if (prepared)
                    prepared(blockID, blockType, entity, position);
            });
    });
}

std::uint32_t EntityToolManager::BlockStart(int blockID, SceneBlockType blockType, Entity entity,
                                            const Vector3& position)
{
    ToolSceneBlockComponent block;
    if (blockID < 1 || entity == Entity{} || !EntityCommonSystem::QueryComponent(entity, block))
        return 0;
    Place(entity, block.occupation, block.uniqueID);
    // The position is reduced to its grid cell, so where inside the cell the block stood is not
    // recorded.
    CoreDatabase::Get<ToolSceneDatabase>().AddBlock(std::make_shared<ToolSceneDatabase::Block>(
        ToolSceneDatabase::Block{.uniqueID = block.uniqueID,
                                 .blockID = blockID,
                                 .blockType = blockType,
                                 .gridPos = GridManager::WorldToGridPosition(position)}));
    return block.uniqueID;
}

void EntityToolManager::MinePrepare(int mineID, const MinePrepared& prepared)
{
    if (mineID < 1)
    {
        LogManager::Error(fmt::format("Mine prepare parameter is invalid: {}", mineID));
        return;
    }
    DataSOManager::AsyncGet<MineSOConfig>([=](const MineSOConfig& table) {
        if (!table.Get(mineID) || !EntityWorldManager::Initialized())
            return;
        const std::uint32_t uniqueID = UniqueIdentifyManager::GenerateID();
        const Vector2Int cell = GridManager::WorldToGridPosition(CameraManager::FloorCenter());
        MineMapFactory::GenerateToolMine(
            mineID, uniqueID, EntityWorldManager::GetEntityManager(), cell, 0.1f,
            [=](bool result, Entity entity, const Vector3& position) {
                if (!result || !EntityWorldManager::Initialized())
                    return;
                EntityManager& entities = EntityWorldManager::GetEntityManager();
                entities.Add<ToolMoveTag>(entity);
                // This component is given no footprint: MineStart and ToolDragSystem both treat a
                // mine as a single cell.
                entities.Add(entity, ToolMineComponent{.uniqueID = uniqueID, .mineID = mineID});
                if (prepared)
                    prepared(mineID, entity, position);
            });
    });
}

std::uint32_t EntityToolManager::MineStart(int mineID, Entity entity, const Vector3& position)
{
    ToolMineComponent mine;
    if (mineID < 1 || entity == Entity{} || !EntityCommonSystem::QueryComponent(entity, mine))
        return 0;
    Place(entity, GridOccupation::Single, std::nullopt);
    CoreDatabase::Get<ToolMineDatabase>().AddMine(std::make_shared<ToolMineDatabase::Mine>(
        ToolMineDatabase::Mine{.uniqueID = mine.uniqueID,
                               .mineID = mineID,
                               .gridPos = GridManager::WorldToGridPosition(position)}));
    return mine.uniqueID;
}

void EntityToolManager::LoadBuildingDatabase()
{
    std::vector<std::shared_ptr<ToolBuildingDatabase::Building>> buildings;
    CoreDatabase::Get<ToolBuildingDatabase>().ForEach(
        [&](std::uint32_t uniqueID, const std::shared_ptr<ToolBuildingDatabase::Building>& building) {
            // Id 0 is what the Start methods return on refusal, so a record under it is not taken
            // for a placed building.
            if (uniqueID != 0 && building)
                buildings.push_back(building);
        });
    // Called after the walk, so whatever it does to the store cannot disturb the iteration. Unlike
    // blocks and mines, buildings are handed over as the store's own shared records, and an empty
    // list is passed on too.
    ToolMapManager::FillBuilding(buildings);
}

void EntityToolManager::LoadBlockDatabase()
{
    // An empty store starts no coroutine. Otherwise the copied records are moved into it, so it
    // does not depend on this local list.
    if (std::vector<ToolBlockRecord> blocks = StoredRecords<ToolSceneDatabase>(); !blocks.empty())
        RoutineHost::CoroutineOn(ToolMapManager::WaitFillSceneMap(std::move(blocks)));
}

void EntityToolManager::LoadMineDatabase()
{
    if (std::vector<ToolMineRecord> mines = StoredRecords<ToolMineDatabase>(); !mines.empty())
        RoutineHost::CoroutineOn(ToolMapManager::WaitFillMineMap(std::move(mines)));
}

} // namespace Orvane
