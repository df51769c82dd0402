#include "sample/module/FieldGrid.h"

#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "game/grid/GridManager.h"
#include "game/grid/GridUtils.h"
#include "game/ground/grid/GridComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

using Sample::FieldLayout;

struct Unit
{
    Entity entity;
    /// Given its occupation record, and then its cleanup record in the frame after.
    bool born = false;
    /// Asked for a claim once.
    bool claimed = false;
};

struct State
{
    /// Told apart from the state of an earlier field, whose loads may still answer.
    unsigned generation = 0;
    bool preparing = false;
    bool ready = false;
    bool cellsMade = false;
    std::vector<Unit> units;
};

State& GridState()
{
    static State state;
    return state;
}

} // namespace

void FieldGrid::Prepare(const Action<>& ready)
{
    State& state = GridState();
    if (state.preparing)
        return;
    state.preparing = true;
    const unsigned generation = state.generation;
    // The lines are drawn with the shader of the grid table's material, found by its name once that is
    // loaded; the grid is made after its drawing is set up, which would otherwise drop the grid's mesh.
    DataSOManager::AsyncGet<GridSOConfig>([generation, ready](const GridSOConfig& table) {
        MaterialManager::AsyncGet(table.gridMatID, [generation, ready](Ref<Material> material) {
            State& current = GridState();
            if (current.generation != generation || !current.preparing || !EntityWorldManager::Initialized())
                return;
            if (!material)
                LogManager::Warning("FieldGrid found no material for the grid's lines; they are not drawn");
            GridManager::Initialize();
            GridManager::InitGrid(FieldLayout::mc_GridID);
            const GridComponent grid = GridManager::Grid();
            if (grid.width != FieldLayout::mc_GridCells || grid.height != FieldLayout::mc_GridCells ||
                grid.origin.x != FieldLayout::mc_GridCorner || grid.origin.z != FieldLayout::mc_GridCorner)
                LogManager::FormatError("FieldGrid: grid row {0} does not cover the field",
                                        FieldLayout::mc_GridID);
            current.ready = grid.width > 0;
            if (current.ready && ready)
                ready();
        });
    });
}

bool FieldGrid::IsReady()
{
    return GridState().ready;
}

void FieldGrid::AddUnit(Entity unit)
{
    GridState().units.push_back({.entity = unit});
}

void FieldGrid::Tick(EntityManager& entities)
{
    State& state = GridState();
    if (!state.ready)
        return;
    // The cells are made in the frame after the grid's settings: claims before that would find none.
    if (!state.cellsMade)
    {
        const QueryDescription cells{.all = {ComponentType::Of<GridCellComponent>()}};
        state.cellsMade = !EntityQuery(entities, cells).IsEmpty();
        if (!state.cellsMade)
            return;
    }
    // Who holds each cell, as the last occupation pass left it.
    const GridComponent grid = GridManager::Grid();
    std::vector<Entity> holders(static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height));
    Query<const GridCellComponent>(entities).ForEach([&](const GridCellComponent& cell) {
        if (cell.state == static_cast<std::uint8_t>(GridCellState::Occupied) &&
            GridUtils::Contains(cell.gridPosition, grid))
            holders[static_cast<std::size_t>(GridUtils::GetMeshIndex(cell.gridPosition, grid))] = cell.occupy;
    });
    const auto holds = [&](Entity unit, const Vector2Int& cell) {
        return GridUtils::Contains(cell, grid) &&
               holders[static_cast<std::size_t>(GridUtils::GetMeshIndex(cell, grid))] == unit;
    };
    // A unit's claim is made in the occupation pass of the frame in which it asks for it, where it stands as
    // this tick sees it, once the unit has its cleanup record: a unit new to the grid gets that in its first
    // frame and asks in a later tick. Until a claim is made its cell still reads free, so the cell under a
    // unit that waits for its first claim or for the pass is kept for it, and so is each cell asked for
    // below: no two units are given one cell, and none takes a cell that it did not find free.
    const auto waiting = [&entities](const Unit& unit) {
        return unit.born &&
               (!entities.Has<GridOccupationCleanupComponent>(unit.entity) ||
                (entities.Has<GridOccupyTag>(unit.entity) && entities.IsEnabled<GridOccupyTag>(unit.entity)));
    };
    std::map<std::pair<std::int32_t, std::int32_t>, Entity> kept;
    // The claims that other occupiers, the buildings among them, have asked for and not yet made: a unit asks
    // for none of their cells, and one that holds such a cell asks for nothing until that claim is made,
    // since its claim in the same pass would release the cell from under the other.
    std::set<Entity> ours;
    for (const Unit& unit : state.units)
        ours.insert(unit.entity);
    std::set<std::pair<std::int32_t, std::int32_t>> others;
    const QueryDescription occupiers{.all = {ComponentType::Of<GridOccupationComponent>(),
                                             ComponentType::Of<GridOccupyTag>(),
                                             ComponentType::Of<LocalToWorld>()}};
    for (const Entity occupier : EntityQuery(entities, occupiers).ToEntities())
    {
        if (ours.contains(occupier) || !entities.IsEnabled<GridOccupyTag>(occupier))
            continue;
        GridUtils::ForEachOccupiedCell(
            GridUtils::WorldToGridPosition(entities.Get<LocalToWorld>(occupier).Position(), grid),
            entities.Get<GridOccupationComponent>(occupier).occupation, grid,
            [&](const Vector2Int& cell) { others.emplace(cell.x, cell.y); });
    }
    const auto yields = [&](const Unit& unit) {
        const GridOccupationComponent* const occupation = entities.Find<GridOccupationComponent>(unit.entity);
        return occupation && std::ranges::any_of(occupation->occupiedCells, [&](const Vector2Int& cell) {
                   return others.contains({cell.x, cell.y});
               });
    };
    for (const Unit& unit : state.units)
    {
        const LocalToWorld* const world = entities.Find<LocalToWorld>(unit.entity);
        if (world && unit.born && (!unit.claimed || waiting(unit)))
        {
            const Vector2Int cell = GridManager::WorldToGridPosition(world->Position());
            kept.emplace(std::pair(cell.x, cell.y), unit.entity);
        }
    }
    for (Unit& unit : state.units)
    {
        const LocalToWorld* const world = entities.Find<LocalToWorld>(unit.entity);
        if (!world || waiting(unit) || yields(unit))
            continue;
        const Vector2Int cell = GridManager::WorldToGridPosition(world->Position());
        // A claim never fails, and a later claim frees the cells of the one before: a unit that claimed a
        // building's cell would free it on leaving. So a unit claims only a free cell, and over a taken one
        // keeps the cell it came from; one put where another unit stood first holds none until that is free.
        if (holds(unit.entity, cell) || !GridManager::CheckBlankValid(cell, GridOccupation::Single) ||
            others.contains({cell.x, cell.y}))
            continue;
        if (const auto [keeper, fresh] = kept.emplace(std::pair(cell.x, cell.y), unit.entity);
            !fresh && keeper->second != unit.entity)
            continue;
        if (!unit.born)
        {
            unit.born = true;
            GridManager::Born(entities, unit.entity, GridOccupation::Single, false);
            continue;
        }
        if (!entities.Has<GridOccupyTag>(unit.entity))
            continue;
        entities.SetEnabled<GridOccupyTag>(unit.entity, true);
        unit.claimed = true;
        GridManager::GridDirty();
    }
}

void FieldGrid::Exit()
{
    State& state = GridState();
    const unsigned generation = state.generation + 1;
    if (state.ready && EntityWorldManager::Initialized())
        GridManager::Exit();
    state = {};
    state.generation = generation;
}

} // namespace Orvane
