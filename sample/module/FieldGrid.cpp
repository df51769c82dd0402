#include "sample/module/FieldGrid.h"

#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "game/grid/GridManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"

#include <climits>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

using Sample::FieldLayout;

/// A cell that no position converts to, so that a unit's first look at the grid always claims.
constexpr Vector2Int mc_NoCell{INT_MIN, INT_MIN};

struct Unit
{
    Entity entity;
    Vector2Int cell = mc_NoCell;
    bool born = false;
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
    for (Unit& unit : state.units)
    {
        const LocalToWorld* const world = entities.Find<LocalToWorld>(unit.entity);
        if (!world)
            continue;
        const Vector2Int cell = GridManager::WorldToGridPosition(world->Position());
        // A claim never fails, and a later claim frees the cells of the one before: a unit that claimed a
        // building's cell would free it on leaving. So a unit claims only a free cell, and over a taken one
        // keeps the cell it came from.
        if (cell == unit.cell || !GridManager::CheckBlankValid(cell, GridOccupation::Single))
            continue;
        unit.cell = cell;
        if (unit.born)
        {
            GridManager::Occupying(unit.entity);
            continue;
        }
        unit.born = true;
        GridManager::Born(entities, unit.entity, GridOccupation::Single, true);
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
