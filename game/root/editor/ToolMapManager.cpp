/*
 * Fills the map editor with the blocks, mines and buildings of prepared map tables. Initialize
 * finds the table types and has each one register a fill under its map id; a later call with that
 * id loads the table and copies its rows into records. Blocks and mines then go to a coroutine
 * that spreads the work over frames and stops if the world changes, while buildings go to the
 * summoning as one list. The registries hold only the fills, so an id that was not registered, or
 * was cleared, makes the call do nothing.
 */
#include "game/root/editor/ToolMapManager.h"

#include "engine/ecs/World.h"
#include "game/combat/FlickerManager.h"
#include "game/field/MineMapManager.h"
#include "game/grid/GridManager.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/buildings/GarrisonSlots.h"
#include "game/movement/OscillationManager.h"
#include "game/movement/SpeedManager.h"
#include "game/root/summon/SummonManager.h"
#include "game/scene/SceneMapFactory.h"
#include "game/tool/ToolComponents.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/core/runtime/TypeUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <exception>
#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

// The search in Initialize goes by this attribute, which also pairs each table type with the type
// of its rows.
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<ToolSMSOConfig>(), &TypeOf<ToolSMSOData>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<ToolMOSOConfig>(), &TypeOf<ToolMOSOData>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<ToolBMSOConfig>(), &TypeOf<ToolBMSOData>()))

// The registry makes a table object only to ask for its map id and drops it afterwards, so the fills that are
// kept hold nothing of it.

void ToolSMSOConfig::RegisterMap()
{
    // The id is read now, while the table object exists; the fill captures nothing and finds the
    // table again by its type when it runs.
    ToolMapManager::SMRegister(mapID, [] { ToolMapManager::FillSceneMap<ToolSMSOConfig, ToolSMSOData>(); });
}

void ToolSMSOConfig::UnregisterMap()
{
    ToolMapManager::SMUnregister(mapID);
}

// Fills directly, past the registry, so it works whether or not the id is registered.
void ToolSMSOConfig::FillMap()
{
    ToolMapManager::FillSceneMap<ToolSMSOConfig, ToolSMSOData>();
}

void ToolMOSOConfig::RegisterMap()
{
    ToolMapManager::MORegister(mapID, [] { ToolMapManager::FillMineMap<ToolMOSOConfig, ToolMOSOData>(); });
}

void ToolMOSOConfig::UnregisterMap()
{
    ToolMapManager::MOUnregister(mapID);
}

void ToolMOSOConfig::FillMap()
{
    ToolMapManager::FillMineMap<ToolMOSOConfig, ToolMOSOData>();
}

void ToolBMSOConfig::RegisterMap()
{
    ToolMapManager::BMRegister(mapID,
                               [] { ToolMapManager::FillBuildingMap<ToolBMSOConfig, ToolBMSOData>(); });
}

void ToolBMSOConfig::UnregisterMap()
{
    ToolMapManager::BMUnregister(mapID);
}

void ToolBMSOConfig::FillMap()
{
    ToolMapManager::FillBuildingMap<ToolBMSOConfig, ToolBMSOData>();
}

namespace
{

/// Whether the world that a fill began in is still the one that runs.
bool IsLive(const World* world)
{
    // The manager is asked whether it is up before the world is fetched. The old pointer is only
    // compared, never followed, so it may point to a world that is gone.
    return EntityWorldManager::Initialized() && &EntityWorldManager::GetWorld() == world;
}

/// Gives a made block its editor identity, its cell and the motion of its type.
SceneMapFactory::Completed SetUpBlock(const ToolBlockRecord& block)
{
    // The record is captured by value, so the callback does not depend on the coroutine's list
    // still existing when it runs.
    return [block](bool result, Ref<SceneObject>, Entity entity, const Vector3& position) {
        // A failed make has no entity to set up, and the world may have been shut down before the
        // callback runs.
        if (!result || !EntityWorldManager::Initialized())
            return;
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        entities.Add(entity, ToolSceneBlockComponent{.uniqueID = block.uniqueID,
                                                     .blockID = block.blockID,
                                                     .blockType = block.blockType,
                                                     .occupation = GridOccupation::Single});
        entities.Add(entity, UniqueIDComponent{block.uniqueID});
        // Every block takes a single cell here, and the component above must name the same
        // occupation.
        GridManager::Born(entities, entity, GridOccupation::Single, true);
        // Motion needs both the type and usable values: a flicker block with prepareTime 2 and
        // backTime 0 stays plain, as does a block of another type with oscillatingSpeed 3.
        // recoverTime is not tested, so zero passes through.
        if (block.blockType == SceneBlockType::Flicker && block.prepareTime > 0.0f && block.backTime > 0.0f)
            FlickerManager::Born(entities, entity, {block.prepareTime, block.backTime, block.recoverTime});
        else if (block.blockType == SceneBlockType::Oscillation && block.oscillatingSpeed > 0.0f)
        {
            SpeedManager::SimpleBorn(entities, entity, {block.oscillatingSpeed, 1.0f});
            // The oscillation gets the position the factory reports, not one worked out from the
            // record's cell.
            OscillationManager::Born(entities, entity,
                                     {block.oscillatingRadius, block.oscillatingDirection, position});
        }
    };
}

} // namespace

// Running this twice without Clear in between keeps the first registrations and logs an error for
// each repeated id.
void ToolMapManager::Initialize()
{
    for (const GenericType& base :
         {GenericType::Of<SceneMapBlockConfigBase>(), GenericType::Of<BattleMapConfigBase>(),
          GenericType::Of<MineOreConfigBase>()})
    {
        for (const DataSOInfo& found : TypeUtils::FindSOs<RegisterSOAttribute>(base))
        {
            if (found.configType)
                RegisterMap(*found.configType);
        }
    }
}

// Drops the fills but does not stop coroutines already started; those end by themselves or when
// their world goes.
void ToolMapManager::Clear()
{
    ms_SMFunc.clear();
    ms_MOFunc.clear();
    ms_BMFunc.clear();
}

void ToolMapManager::RegisterMap(const Type& configType)
{
    // Failures are logged here and go no further, so one bad table does not keep Initialize from
    // reaching the rest.
    try
    {
        if (!configType.create)
            throw std::runtime_error(configType.fullName + " cannot be created");
        // The type's own destroy function is the deleter, so the object is released even when the
        // invoked method throws.
        const std::shared_ptr<void> table(configType.create(), configType.destroy);
        // A type without an instance method of this name is passed over without an error.
        if (const Method* const method = configType.FindMethod("RegisterMap"); method && !method->isStatic)
            method->Invoke({table.get(), &configType}, Value());
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Register map config exception: ") + error.what());
    }
}

// The first registration of an id wins. With id 7 registered twice, the second fill is logged and
// dropped; id 0 or an empty fill is refused too.
void ToolMapManager::Register(Registry& registry, std::string_view kind, int mapID, Action<> mapFunc)
{
    if (!mapFunc || mapID < 1)
        LogManager::Error(
            fmt::format("ToolMapManager register {} map parameter is invalid: {}", kind, mapID));
    else if (registry.contains(mapID))
        LogManager::Error(fmt::format("ToolMapManager repeat register {} map: {}", kind, mapID));
    else
    {
        registry.emplace(mapID, std::move(mapFunc));
        LogManager::Debug(fmt::format("ToolMapManager register {} map: {}", kind, mapID));
    }
}

// An id below 1, an unknown id and an empty fill all end quietly.
void ToolMapManager::Call(const Registry& registry, int mapID)
{
    const auto found = mapID > 0 ? registry.find(mapID) : registry.end();
    if (found == registry.end() || !found->second)
        return;
    // The copy keeps the fill alive while it runs, even if it unregisters its own id or clears the
    // registry.
    const Action<> action = found->second;
    action();
}

void ToolMapManager::SMRegister(int mapID, Action<> mapFunc)
{
    Register(ms_SMFunc, "scene", mapID, std::move(mapFunc));
}

void ToolMapManager::MORegister(int mapID, Action<> mapFunc)
{
    Register(ms_MOFunc, "mine", mapID, std::move(mapFunc));
}

void ToolMapManager::BMRegister(int mapID, Action<> mapFunc)
{
    Register(ms_BMFunc, "building", mapID, std::move(mapFunc));
}

// Erasing an unknown id does nothing, and ids below 1 cannot be present because Register refuses
// them.
void ToolMapManager::SMUnregister(int mapID)
{
    if (mapID > 0)
        ms_SMFunc.erase(mapID);
}

void ToolMapManager::MOUnregister(int mapID)
{
    if (mapID > 0)
        ms_MOFunc.erase(mapID);
}

void ToolMapManager::BMUnregister(int mapID)
{
    if (mapID > 0)
        ms_BMFunc.erase(mapID);
}

void ToolMapManager::CallSMap(int mapID)
{
    Call(ms_SMFunc, mapID);
}

void ToolMapManager::CallOMap(int mapID)
{
    Call(ms_MOFunc, mapID);
}

void ToolMapManager::CallBMap(int mapID)
{
    Call(ms_BMFunc, mapID);
}

void ToolMapManager::FillBuilding(
    const std::vector<std::shared_ptr<ToolBuildingDatabase::Building>>& buildings)
{
    if (!buildings.empty())
        SummonManager::CreateToolBuilding(buildings);
}

// Copies all that the coroutine needs out of the rows, since it runs on after this call and must
// hold no pointer into the table.
void ToolMapManager::FillSceneRows(const std::vector<const SceneMapBlockDataBase*>& rows)
{
    std::vector<ToolBlockRecord> blocks;
    blocks.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index)
    {
        const SceneMapBlockDataBase* const row = rows[index];
        if (!row || row->blockID < 1)
            continue;
        // The id comes from the row's place in the table, not from the count of kept blocks: if
        // the second of three rows is skipped, the others get 1 and 3. It is therefore never 0.
        blocks.push_back({.uniqueID = static_cast<std::uint32_t>(index + 1),
                          .blockID = row->blockID,
                          .blockType = row->blockType,
                          .gridPos = row->gridPos,
                          .positionY = row->positionY,
                          .minimapID = row->minimapID,
                          .oscillatingSpeed = row->oscillatingSpeed,
                          .oscillatingRadius = row->oscillatingRadius,
                          .oscillatingDirection = row->oscillatingDirection,
                          .prepareTime = row->prepareTime,
                          .backTime = row->backTime,
                          .recoverTime = row->recoverTime});
    }
    // The test is on rows, not blocks, so a table whose rows were all skipped still marks the grid
    // and refreshes the id source. Three rows pass 4, one above the highest possible id.
    if (!rows.empty())
        RoutineHost::CoroutineOn(
            WaitFillSceneMap(std::move(blocks), static_cast<std::uint32_t>(rows.size() + 1)));
}

// Works as FillSceneRows does, with ids again counted from 1 by place in the table, gaps included.
void ToolMapManager::FillMineRows(const std::vector<const MineOreDataBase*>& rows)
{
    std::vector<ToolMineRecord> mines;
    mines.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index)
    {
        const MineOreDataBase* const row = rows[index];
        if (!row || row->mineID < 1)
            continue;
        mines.push_back({.uniqueID = static_cast<std::uint32_t>(index + 1),
                         .mineID = row->mineID,
                         .gridPos = row->gridPos,
                         .positionY = row->positionY,
                         .minimapID = row->minimapID});
    }
    if (!rows.empty())
        RoutineHost::CoroutineOn(
            WaitFillMineMap(std::move(mines), static_cast<std::uint32_t>(rows.size() + 1)));
}

void ToolMapManager::FillBuildingRows(int gridID, const std::vector<const BattleMapDataBase*>& rows)
{
    // The grid is set up before the buildings are made; a gridID of 0 or less leaves the current
    // grid as it is.
    if (gridID > 0)
        GridManager::InitGrid(gridID);
    std::vector<std::shared_ptr<ToolBuildingDatabase::Building>> buildings;
    buildings.reserve(rows.size());
    for (const BattleMapDataBase* const row : rows)
    {
        if (!row)
            continue;
        // Unlike blocks and mines, a building keeps the id written in its row, so reordering the
        // table does not change it.
        auto building = std::make_shared<ToolBuildingDatabase::Building>(
            ToolBuildingDatabase::Building{.uniqueID = static_cast<std::uint32_t>(row->id),
                                           .buildingID = row->buildingID,
                                           .buildingLevel = row->buildingLevel,
                                           .gridPos = row->gridPos});
        CopyGarrisonSlots(*row, *building);
        buildings.push_back(std::move(building));
    }
    FillBuilding(buildings);
}

// The list is taken by value so that it lives in the coroutine across its waits.
Routine ToolMapManager::WaitFillSceneMap(std::vector<ToolBlockRecord> blocks, std::uint32_t refreshID)
{
    if (!EntityWorldManager::Initialized())
        co_return;
    const World* const world = &EntityWorldManager::GetWorld();
    int step = 0;
    for (const ToolBlockRecord& block : blocks)
    {
        // Repeats the check of FillSceneRows because this coroutine can also be started directly
        // with a list.
        if (block.blockID < 1)
            continue;
        // Stays on one block, asking the factory again until its template is ready or known never
        // to be.
        for (;;)
        {
            // With STEP at 20, the twentieth request brings step to 20, and the wait comes before
            // the twenty-first.
            if (step > STEP - 1)
            {
                step = 0;
                co_await NextFrame{};
                // The world can be replaced during any wait, so this check must follow each one
                // before entities are touched.
                if (!IsLive(world))
                    co_return;
            }
            // Unknown to the factory, or its template failed: it will never be ready.
            if (!SceneMapFactory::IsValidBlock(block.blockID) && !SceneBlockPending(block.blockID))
            {
                LogManager::Error(
                    fmt::format("Scene block invalid: {} <=> {}", block.uniqueID, block.blockID));
                // Leaves only the inner loop; the fill goes on with the next block.
                break;
            }
            SceneMapFactory::GenerateToolBlock(block.blockID, block.uniqueID,
                                               EntityWorldManager::GetEntityManager(), block.gridPos,
                                               block.positionY, SetUpBlock(block));
            // Counts requests, not finished blocks, so a template that is still pending uses up
            // the steps and forces a wait instead of holding the frame.
            ++step;
            if (SceneMapFactory::IsValidBlock(block.blockID))
                break;
        }
    }
    co_await NextFrame{};
    if (!IsLive(world))
        co_return;
    GridManager::GridDirty();
    OscillationManager::Oscillating();
    // The default of 0 leaves the id source untouched.
    if (refreshID != 0)
        UniqueIdentifyManager::Refresh(refreshID);
}

// Each mine is requested once, with no retry. For 45 mines the waits come before the 21st and the
// 41st, and one more follows the last.
Routine ToolMapManager::WaitFillMineMap(std::vector<ToolMineRecord> mines, std::uint32_t refreshID)
{
    if (!EntityWorldManager::Initialized())
        co_return;
    const World* const world = &EntityWorldManager::GetWorld();
    int step = 0;
    for (const ToolMineRecord& mine : mines)
    {
        if (mine.mineID < 1)
            continue;
        if (step > STEP - 1)
        {
            step = 0;
            co_await NextFrame{};
            if (!IsLive(world))
                co_return;
        }
        MineMapFactory::GenerateToolMine(
            mine.mineID, mine.uniqueID, EntityWorldManager::GetEntityManager(), mine.gridPos, mine.positionY,
            [mine](bool result, Entity entity, const Vector3&) {
                // A mine that could not be made is dropped without a log entry here.
                if (!result || !EntityWorldManager::Initialized())
                    return;
                EntityManager& entities = EntityWorldManager::GetEntityManager();
                entities.Add(entity, ToolMineComponent{.uniqueID = mine.uniqueID, .mineID = mine.mineID});
                GridManager::Born(entities, entity, GridOccupation::Single, true);
            });
        ++step;
    }
    co_await NextFrame{};
    if (!IsLive(world))
        co_return;
    // Mines are given no motion, so only the grid needs marking.
    GridManager::GridDirty();
    if (refreshID != 0)
        UniqueIdentifyManager::Refresh(refreshID);
}

} // namespace Orvane
