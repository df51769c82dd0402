/*
 * Turns mine map tables into mine entities. Initialize finds the table types and lets them
 * register a fill action under their map id in ms_Func, and CallMap later runs that action. The
 * action loads the table, copies its rows into plain Ore records and starts a coroutine, which
 * asks MineMapFactory for a limited number of mines per frame. Table loads and frame waits can
 * outlast the world, so entity work that resumes after one first checks that the live world is
 * still the one it started in.
 */
#include "game/field/MineMapManager.h"

#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/MapObjectTables.h"
#include "game/data/MineMapTables.h"
#include "game/field/MineGrid.h"
#include "game/field/MineManager.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/input/InputComponents.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/TypeUtils.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/MinimapManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The world while it is initialised, else null.
World* LiveWorld()
{
    return EntityWorldManager::Initialized() ? &EntityWorldManager::GetWorld() : nullptr;
}

} // namespace

ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<MO1001SOConfig>(), &TypeOf<MO1001SOData>()))

void MO1001SOConfig::RegisterMap()
{
    // The registry makes this object only to ask for its map id and drops it afterwards, so the fill that is
    // kept holds nothing of it.
    MineMapManager::Register(mapID, [] { MineMapManager::FillMap<MO1001SOConfig, MO1001SOData>(); });
}

void MO1001SOConfig::UnregisterMap()
{
    MineMapManager::Unregister(mapID);
}

// Starts the fill directly, so it does not depend on the map id having an entry in the registry.
void MO1001SOConfig::FillMap()
{
    MineMapManager::FillMap<MO1001SOConfig, MO1001SOData>();
}

namespace
{

Entity MakeMine(const MineSOData& row, std::uint32_t uniqueID, EntityManager& entities,
                const Vector3& position)
{
    const Entity mine = entities.Create();
    BaseManager::Born(entities, mine);
    const Matrix4 world = TRS(position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Vector3(row.scale));
    entities.Add(mine, LocalToWorld{world});
    entities.Add(mine, UniqueIDComponent{uniqueID});
    entities.Add(mine, DrawComponent{row.drawID});
    entities.Add(mine, DrawCheckComponent{.draw = false, .boundSize = Vector3(row.scale)});
    entities.Add(mine, DrawMeshComponent{});
    // A new mine starts full: a row with an oreLimit of 500 gives both a limit and a remainder of
    // 500.
    MineManager::BornMine(entities, mine,
                          {.oreType = row.oreType, .oreLimit = row.oreLimit, .oreRemain = row.oreLimit});
    MineGrid::BornOccupier(entities, mine, GridOccupation::Single);
    return mine;
}

Entity MakeToolMine(const MineSOData& row, std::uint32_t uniqueID, EntityManager& entities,
                    const Vector3& position)
{
    const Entity mine = entities.Create();
    BaseManager::Born(entities, mine);
    BaseManager::BornTransform(entities, mine, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), row.scale);
    entities.Add(mine, UniqueIDComponent{uniqueID});
    entities.Add(mine, DrawComponent{row.drawID});
    entities.Add(mine, DrawCheckComponent{.draw = false, .boundSize = Vector3(row.scale)});
    entities.Add(mine, DrawMeshComponent{});
    // The collider takes its shape from the row but has a fixed scale of 1; row.scale goes to the
    // transform and the bound size instead.
    StatefulUtils::CollisionDest(entities, mine,
                                 StatefulUtils::ColliderParam{.mode = row.colliderMode,
                                                              .scale = 1.0f,
                                                              .radius = row.sphereRadius,
                                                              .size = row.cubeSize,
                                                              .center = row.colliderCenter,
                                                              .filter = StatefulUtils::Neutrality},
                                 0);
    entities.Add<ClickTag>(mine);
    return mine;
}

} // namespace

void MineMapFactory::GenerateMine(std::int32_t mineID, std::uint32_t uniqueID, EntityManager& entities,
                                  const Vector2Int& gridPos, float posY, const Completed& completed)
{
    Generate(mineID, uniqueID, entities, gridPos, posY, completed, &MakeMine);
}

void MineMapFactory::GenerateToolMine(std::int32_t mineID, std::uint32_t uniqueID, EntityManager& entities,
                                      const Vector2Int& gridPos, float posY, const Completed& completed)
{
    Generate(mineID, uniqueID, entities, gridPos, posY, completed, &MakeToolMine);
}

// Both kinds of mine take this path and differ only in `make`. Bad arguments report failure before
// this returns, but the table arrives through a callback, so a caller must not count on the mine
// existing when the call ends. The lambda captures copies, because the objects behind the
// reference parameters may be gone by then.
void MineMapFactory::Generate(std::int32_t mineID, std::uint32_t uniqueID, EntityManager& entities,
                              const Vector2Int& gridPos, float posY, const Completed& completed, Maker make)
{
    if (mineID < 1 || uniqueID == 0)
    {
        if (completed)
            completed(false, Entity{}, Vector3(0.0f));
        return;
    }
    // The entity manager must belong to the live world, since the callback does not use `entities`
    // but takes the manager from `world` again.
    World* const world = LiveWorld();
    if (!world || &world->Entities() != &entities)
    {
        if (completed)
            completed(false, Entity{}, Vector3(0.0f));
        return;
    }
    DataSOManager::AsyncGet<MineSOConfig>([=](const MineSOConfig& table) {
        // The world may have ended while the table loaded.
        if (!world || LiveWorld() != world)
        {
            if (completed)
                completed(false, Entity{}, Vector3(0.0f));
            return;
        }
        const MineSOData* const row = table.Get(mineID);
        if (!row)
        {
            LogManager::Error("Mine map row names an unknown mine: " + std::to_string(mineID));
            if (completed)
                completed(false, Entity{}, Vector3(0.0f));
            return;
        }
        EntityManager& live = world->Entities();
        // The grid gives the centre of the cell and posY replaces its height: a centre of (12, 0,
        // 7) with a posY of 1.5 becomes (12, 1.5, 7).
        Vector3 position = MineGrid::CellCenter(live, gridPos);
        position.y = posY;
        const Entity mine = make(*row, uniqueID, live, position);
        if (completed)
            completed(true, mine, position);
    });
}

void MineMapManager::Initialize()
{
    for (const DataSOInfo& found : TypeUtils::FindSOs<MineOreConfigBase, RegisterSOAttribute>())
    {
        if (found.configType)
            RegisterMap(*found.configType);
    }
}

void MineMapManager::RegisterMap(const Type& configType)
{
    // A standard exception from one table is logged and ends here, so that the loop in Initialize
    // goes on to the next table.
    try
    {
        if (!configType.create)
            throw std::runtime_error(configType.fullName + " cannot be created");
        // The type's own destroy function is the deleter, so the temporary table is released on
        // return and also when Invoke throws.
        const std::shared_ptr<void> table(configType.create(), configType.destroy);
        // A type without an instance method of this name is passed over without a log entry.
        if (const Method* const method = configType.FindMethod("RegisterMap"); method && !method->isStatic)
            method->Invoke({table.get(), &configType}, Value());
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("MineMapManager register map config exception: ") + error.what());
    }
}

// The first registration of an id wins: a second one is logged and dropped, so the old entry must
// be removed before another fill can take its place.
void MineMapManager::Register(std::int32_t mapID, Action<> mapFunc)
{
    if (mapFunc && mapID >= 1 && !ms_Func.contains(mapID))
    {
        ms_Func.emplace(mapID, std::move(mapFunc));
        LogManager::Debug("MineMapManager register map: " + std::to_string(mapID));
    }
    else if (mapFunc && mapID >= 1)
        LogManager::Error("MineMapManager repeat register map: " + std::to_string(mapID));
    else
        LogManager::Error("MineMapManager register map parameter is invalid: " + std::to_string(mapID));
}

void MineMapManager::Unregister(std::int32_t mapID)
{
    if (mapID >= 1)
        ms_Func.erase(mapID);
}

void MineMapManager::CallMap(std::int32_t mapID)
{
    if (mapID < 1)
        return;
    const auto found = ms_Func.find(mapID);
    if (found != ms_Func.end() && found->second)
    {
        // The action is copied because it may unregister its own id while it runs, which would
        // destroy the stored callable.
        const Action<> action = found->second;
        action();
    }
}

void MineMapManager::StartFill(std::vector<Ore> ores)
{
    DriverAssistant::CoroutineOn(WaitFillOres(std::move(ores)));
}

// The rows are taken by value so that they live in the coroutine's own frame and survive its
// waits.
Routine MineMapManager::WaitFillOres(std::vector<Ore> ores)
{
    if (ores.empty())
        co_return;
    World* const world = LiveWorld();
    if (!world)
        co_return;
    const float total = static_cast<float>(ores.size());
    int generated = 0;
    for (std::size_t i = 0; i < ores.size(); ++i)
    {
        const Ore ore = ores[i];
        // Skipped rows neither count towards the frame's limit nor shift later ids, which come
        // from the row index: if the second of three rows is skipped, the mines get ids 1 and 3.
        if (ore.mineID < 1)
            continue;
        // The limit is tested before a request, so the wait happens only when another mine
        // follows: 45 mines are requested as 20, 20 and 5 over three frames.
        if (generated >= 20)
        {
            generated = 0;
            co_await NextFrame{};
            // The world that the mines belong to may be gone by now.
            if (LiveWorld() != world)
                co_return;
        }
        const std::int32_t minimapID = ore.minimapID;
        // Adding 1 keeps the first row's id off 0, which the factory rejects.
        MineMapFactory::GenerateMine(ore.mineID, static_cast<std::uint32_t>(i + 1), world->Entities(),
                                     ore.gridPos, ore.positionY,
                                     [minimapID](bool ok, Entity, Vector3 position) {
                                         if (ok && minimapID > 0)
                                             MinimapManager::AddIcon(minimapID, position);
                                     });
        // Progress follows the row index and counts requests, not finished mines: with 50 rows,
        // the tenth reports 0.2.
        ProgressAssistant::ProgressUpdate(std::min(static_cast<float>(i + 1) / total, 1.0f));
        ++generated;
    }
    co_await NextFrame{};
    // This wait can outlast the world too, so the check is repeated before the grid is touched.
    if (LiveWorld() != world)
        co_return;
    MineGrid::Dirty(world->Entities());
}

} // namespace Orvane
