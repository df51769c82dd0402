/*
 * Builds a square grid of free and blocked cells from the text of a scene-map table, and answers
 * from it what is blocked, where a walker can stand and how it gets from one place to another. The
 * constructor sets the blocks once, and the queries turn world positions into cells with
 * `FieldLayout::CellOf`. Routes are searched in the path grid of `PathFindManager`, which is
 * shared state outside the map, so `Route` has to put this map's cells there before it asks the
 * finder.
 */
#include "sample/server/MatchMap.h"

#include "game/data/SceneMapTables.h"
#include "kernel/core/json/JsonUtils.h"
#include "kernel/world/Grid.h"
#include "sample/module/FieldLayout.h"

#include <optional>

namespace Orvane::Sample
{

std::string_view MatchMapTable();

using namespace Engine;

namespace
{

constexpr int mc_Side = FieldLayout::mc_GridCells;

constexpr std::size_t mc_Cells = static_cast<std::size_t>(mc_Side) * mc_Side;

/// Of a cell on the grid.
std::size_t IndexOf(const Vector2Int& cell)
{
    // Cells of one x lie side by side: with a side of S, cell (2, 3) has index 2 * S + 3. There is
    // no range check, so callers ask `OnGrid` first.
    return static_cast<std::size_t>(cell.x) * mc_Side + static_cast<std::size_t>(cell.y);
}

bool OnGrid(const Vector2Int& cell)
{
    return cell.x >= 0 && cell.x < mc_Side && cell.y >= 0 && cell.y < mc_Side;
}

Vector2Int CellOf(const Vector3& position)
{
    // The world's z becomes the cell's y; the height plays no part.
    return {FieldLayout::CellOf(position.x), FieldLayout::CellOf(position.z)};
}

} // namespace

class MatchMap::Cell final : public IPathNode
{
public:
    Cell(int x, int y) : m_X(x), m_Y(y) {}

    bool IsWalkable() const override { return !blocked; }
    int GetGridX() const override { return m_X; }
    int GetGridY() const override { return m_Y; }
    // Has to agree with `IndexOf`, and so differs for every cell.
    int GetNodeIndex() const override { return m_X * mc_Side + m_Y; }

    bool blocked = false;

private:
    int m_X;
    int m_Y;
};

const MatchMap& MatchMap::Sample()
{
    static const MatchMap map(MatchMapTable());
    return map;
}

MatchMap::MatchMap(std::string_view table)
{
    // y runs in the inner loop, so that the cells are pushed in the order that `IndexOf` counts
    // them.
    m_Cells.reserve(mc_Cells);
    for (int x = 0; x < mc_Side; ++x)
        for (int y = 0; y < mc_Side; ++y)
            m_Cells.push_back(std::make_shared<Cell>(x, y));
    for (const auto& row : JsonUtils::Deserialize<SM1001SOConfig>(table).datas)
    {
        // The grid check must come before the cell is looked up, since the index is not checked
        // again.
        if (!row || row->blockID < 1 || !OnGrid(row->gridPos))
            continue;
        Cell& cell = *m_Cells[IndexOf(row->gridPos)];
        // Two rows on the same cell count once: `m_Blocked` counts cells, not rows.
        m_Blocked += cell.blocked ? 0 : 1;
        cell.blocked = true;
    }
}

bool MatchMap::IsBlocked(const Vector2Int& cell) const
{
    // A cell off the grid is not blocked; testing that first also keeps the index in range.
    return OnGrid(cell) && m_Cells[IndexOf(cell)]->blocked;
}

bool MatchMap::IsBlocked(const Vector3& position) const
{
    return IsBlocked(CellOf(position));
}

Vector3 MatchMap::FreePlace(const Vector3& position) const
{
    return FieldLayout::FreePlace(position, [this](int x, int y) { return IsBlocked(Vector2Int(x, y)); });
}

std::vector<Vector3> MatchMap::Route(const Vector3& from, const Vector3& to) const
{
    if (CellOf(from) == CellOf(to))
        return {to};
    Install();
    const std::optional<std::vector<Vector3>> centres = m_Finder.FindPath(from, to);
    if (!centres || centres->empty())
        return {};
    // The finder steps diagonally past the corner of a block; the walker goes by the free side cell instead,
    // which keeps it half a cell from the block.
    std::vector<Vector3> route;
    route.reserve(centres->size() + centres->size() / 2 + 1);
    for (const Vector3& centre : *centres)
    {
        if (!route.empty())
        {
            const Vector2Int last = CellOf(route.back());
            const Vector2Int next = CellOf(centre);
            const Vector2Int across{next.x, last.y};
            const Vector2Int along{last.x, next.y};
            // From (4, 4) to (5, 5), `across` is (5, 4) and `along` is (4, 5). If only (5, 4) is
            // blocked, the centre of (4, 5) goes in between. With both or neither blocked, the
            // step stays as the finder gave it.
            if (last.x != next.x && last.y != next.y && IsBlocked(across) != IsBlocked(along))
                route.push_back(IsBlocked(across) ? FieldLayout::CellCentre(along.x, along.y)
                                                  : FieldLayout::CellCentre(across.x, across.y));
        }
        route.push_back(centre);
    }
    // The finder ends at a cell's centre, so the exact goal follows unless it is that centre.
    if (route.back() != to)
        route.push_back(to);
    return route;
}

void MatchMap::Install() const
{
    const PathFindManager::PathGrid* const current = PathFindManager::GetPathGrid();
    // The cells are this map's own objects, alive as long as the map is: seeing one of them in the path grid
    // tells that the grid is this map's.
    if (current && current->GetGridObject(0, 0) == m_Cells.front())
        return;
    // Hands out the map's own cells rather than copies, which is what the pointer comparison above
    // relies on. Corner and cell size have to match `FieldLayout`, since `Route` turns the centres
    // back into cells.
    const Grid<std::shared_ptr<Cell>> grid(
        mc_Side, mc_Side, 1.0f, Vector3(FieldLayout::mc_GridCorner, 0.0f, FieldLayout::mc_GridCorner),
        [this](auto&, int x, int y) { return m_Cells[IndexOf(Vector2Int(x, y))]; });
    PathFindManager::SetPathGrid(&grid);
}

} // namespace Orvane::Sample
