/*
 * Keeps the range cells and draws those that are blank. Changes to the set merely mark the mesh as
 * dirty, and `DrawMesh` rebuilds it when next called, so many additions between two draws cost one
 * rebuild. The material and property block come from `Initialize`; without them nothing is drawn.
 */
#include "game/grid/GridRangeManager.h"

#include "game/grid/GridManager.h"
#include "game/grid/GridUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/Storers.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/media/draw/DrawManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_DefaultRangeLayer = 3;

} // namespace

int GridRangeManager::RangeLayer()
{
    const GridSOConfig* const table = DataSOManager::Get<GridSOConfig>();
    return table ? table->rangeLayer : mc_DefaultRangeLayer;
}

void GridRangeManager::Initialize()
{
    ClearDraws();
    const GridSOConfig* const table = DataSOManager::Get<GridSOConfig>();
    const Ref<MaterialConfigStorer> store = MaterialConfigStorer::Instance();
    // When the table, the store or a positive id is missing, the material stays empty and
    // `DrawMesh` skips the draw.
    if (table && store && table->outlineMatID > 0)
        store->TryGet(table->outlineMatID, ms_Material);
    ms_Property = std::make_unique<PropertyBlock>();
}

void GridRangeManager::Exit()
{
    ClearDraws();
    Reset();
}

void GridRangeManager::ClearDraws()
{
    DestroyMesh();
    ms_Material = {};
    ms_Property.reset();
}

void GridRangeManager::DestroyMesh()
{
    if (ms_Mesh)
        Engine::DestroyNow(ms_Mesh);
    ms_Mesh = {};
}

void GridRangeManager::Reset()
{
    ms_Blanks.clear();
    ms_GridPositions.clear();
    Dirty();
}

void GridRangeManager::Add(const Vector2Int& cell)
{
    if (ms_GridPositions.insert(cell).second)
        Dirty();
}

void GridRangeManager::AddRange(const Vector2Int& cell)
{
    bool added = false;
    // The insertion must stand left of `||`: the other way round, the first new cell would keep
    // the rest from being inserted.
    for (const Vector2Int& ranged : GridUtils::GetNeighborCells(cell, RangeLayer(), GridManager::Grid()))
        added = ms_GridPositions.insert(ranged).second || added;
    if (added)
        Dirty();
}

void GridRangeManager::AddRange(const Vector3& world)
{
    AddRange(GridManager::WorldToGridPosition(world));
}

bool GridRangeManager::IsValid(const Vector3& world)
{
    return IsValid(GridManager::WorldToGridPosition(world));
}

void GridRangeManager::ForEach(const std::function<void(const Vector2Int&)>& callback)
{
    if (!callback || ms_GridPositions.empty())
        return;
    // Cells added by the callback are not visited in this walk.
    const CellSet copy = ms_GridPositions;
    for (const Vector2Int& cell : copy)
        callback(cell);
}

void GridRangeManager::RebuildMesh()
{
    DestroyMesh();
    // Without a `GridFindSystem` the blanks of the last rebuild are used again.
    GridManager::FillBlanks(ms_Blanks);
    ms_Mesh = GridUtils::GenerateOutlineFillMesh(ms_Blanks, ms_GridPositions, GridManager::Grid(), true);
    // Cleared even when no mesh results, so an empty range is not rebuilt on every draw.
    ms_Dirty = false;
}

void GridRangeManager::DrawMesh()
{
    if (ms_Dirty)
        RebuildMesh();
    // The identity matrix fits because the vertices are already world positions.
    if (ms_Mesh && ms_Material && ms_Property)
        DrawManager::DrawMesh(ms_Mesh, ms_Material, Matrix4(1.0f), ms_Property.get());
}

} // namespace Orvane
