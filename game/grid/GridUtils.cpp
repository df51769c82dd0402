/*
 * Turns cells into world positions and lists the cells around a cell, using nothing but the
 * arguments. The list builders keep only cells that pass `Contains`, so a result near the border
 * is shorter and may be empty. The anchor cell itself is not checked: one just outside the grid
 * still yields its neighbours inside.
 */
#include "game/grid/GridUtils.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

// Offsets run from `from` to `to` inclusive on both axes, x outer, so the cells come out in
// ascending mesh index.
template <class List>
void AddSquare(List& list, const Vector2Int& cell, int from, int to, bool includeSelf,
               const GridComponent& grid)
{
    for (int x = from; x <= to; ++x)
    {
        for (int y = from; y <= to; ++y)
        {
            if (x == 0 && y == 0 && !includeSelf)
                continue;
            const Vector2Int shifted{cell.x + x, cell.y + y};
            if (GridUtils::Contains(shifted, grid))
                list.Add(shifted);
        }
    }
}

} // namespace

Vector3 GridUtils::GridToWorldPosition(const Vector2Int& cell, const GridComponent& grid)
{
    return {grid.origin.x + grid.cellSize * static_cast<float>(cell.x), grid.origin.y,
            grid.origin.z + grid.cellSize * static_cast<float>(cell.y)};
}

// The cell's y runs along world z, and the height stays the origin's. With the origin at 0 and
// cell size 2, cell (3, 1) gives x = 7, z = 3.
Vector3 GridUtils::GridToWorldCenter(const Vector2Int& cell, const GridComponent& grid)
{
    const float half = grid.cellSize * 0.5f;
    return {grid.origin.x + grid.cellSize * static_cast<float>(cell.x) + half, grid.origin.y,
            grid.origin.z + grid.cellSize * static_cast<float>(cell.y) + half};
}

// Counts the whole square, unclipped: `Four` anchored on the grid's last corner cell counts 4,
// though `GetOccupiedCells` returns 1.
int GridUtils::OccupationCount(GridOccupation occupation)
{
    switch (occupation)
    {
    case GridOccupation::Single:
        return 1;
    case GridOccupation::Four:
        return 4;
    case GridOccupation::Nine:
        return 9;
    case GridOccupation::Sixteen:
        return 16;
    case GridOccupation::TwentyFive:
        return 25;
    }
    return -1;
}

GridUtils::FootprintList GridUtils::GetOccupiedCells(const Vector2Int& cell, GridOccupation occupation,
                                                     const GridComponent& grid)
{
    FootprintList list;
    ForEachOccupiedCell(cell, occupation, grid, [&](const Vector2Int& shifted) { list.Add(shifted); });
    return list;
}

GridUtils::NeighborList GridUtils::GetNeighborCells(const Vector2Int& cell, bool includeSelf,
                                                    const GridComponent& grid)
{
    NeighborList list;
    AddSquare(list, cell, -1, 1, includeSelf, grid);
    return list;
}

GridUtils::LayerList GridUtils::GetNeighborCells(const Vector2Int& cell, int layer, const GridComponent& grid)
{
    constexpr int maxLayer = 9;
    int rings = std::min(layer, maxLayer);
    // Zero and negative layers still give one ring. Nine rings make at most 19 × 19 = 361 cells,
    // below the 511 of `LayerList`.
    if (rings < 2)
        rings = 1;
    LayerList list;
    AddSquare(list, cell, -rings, rings, true, grid);
    return list;
}

GridUtils::NeighborList GridUtils::GetFourDirNeighbors(const Vector2Int& cell, const GridComponent& grid)
{
    NeighborList list;
    for (const Vector2Int& offset :
         {Vector2Int{0, 1}, Vector2Int{0, -1}, Vector2Int{-1, 0}, Vector2Int{1, 0}})
    {
        if (Contains(cell + offset, grid))
            list.Add(cell + offset);
    }
    return list;
}

} // namespace Orvane
