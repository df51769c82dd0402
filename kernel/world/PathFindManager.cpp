/*
 * Holds the shared path grid and runs A* searches over it, turning two world positions into a list
 * of cell centres. FindPath maps both positions to cells through PathFindManager, FindPathImpl
 * expands cells from the open heap, and CalculatePath walks the predecessor links back from the
 * end. InitNodes must run before a search uses its cell records, because it sizes them and
 * advances the search number that makes older stamps count as untouched. Cells are addressed by
 * one flat index, x times height plus y, in the grid and in the search arrays alike.
 */
#include "kernel/world/PathFindManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/PathFindUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace Orvane
{

// Null until SetPathGrid is first given a grid. A search borrows a raw pointer and a span from it,
// so replacing the grid halfway would leave both dangling.
std::shared_ptr<PathFindManager::PathGrid> PathFindManager::ms_PathGrid;

// Places each node at its own mesh index, so a node's slot and its `index` agree, which is also
// the layout SynchronizePathGrid expects.
std::optional<std::vector<PathNode>> PathFindManager::GetPathNodes()
{
    if (!ms_PathGrid)
    {
        LogManager::Error("Path finding manager no set path grid!", true);
        return std::nullopt;
    }
    const int width = ms_PathGrid->GetWidth();
    const int height = ms_PathGrid->GetHeight();
    std::vector<PathNode> nodes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
        {
            PathNode& node = nodes[static_cast<std::size_t>(ms_PathGrid->GetMeshIndex(x, y))];
            node.gridX = x;
            node.gridY = y;
            node.index = ms_PathGrid->GetMeshIndex(x, y);
            node.Reset(IsWalkable(x, y));
        }
    return nodes;
}

// Returns without logging for a null array or a missing path grid; only a wrong length is
// reported. A 3 by 4 grid, for example, takes exactly 12 nodes.
void PathFindManager::SynchronizePathGrid(std::vector<PathNode>* nodes)
{
    if (nodes == nullptr || !ms_PathGrid)
        return;
    const std::size_t cells = static_cast<std::size_t>(ms_PathGrid->GetWidth()) *
                              static_cast<std::size_t>(ms_PathGrid->GetHeight());
    if (nodes->size() != cells)
    {
        LogManager::Error(fmt::format("Path finding manager synchronize grid failure: path={} nodes={}",
                                      cells, nodes->size()));
        return;
    }
    // Node i belongs to cell i: both arrays run x-major over the same grid.
    const std::span<const std::shared_ptr<IPathNode>> cellObjects = ms_PathGrid->GetCells();
    for (std::size_t i = 0; i < cells; ++i)
    {
        const IPathNode* cell = cellObjects[i].get();
        (*nodes)[i].Reset(cell != nullptr && cell->IsWalkable());
    }
}

// Contains is false without a path grid, so passing it also makes the dereference below valid. On
// failure the index is set to -1 rather than left as it was.
bool PathFindManager::GetPathNodeIndex(int x, int y, int& index)
{
    if (!Contains(x, y))
    {
        index = -1;
        return false;
    }
    index = ms_PathGrid->GetMeshIndex(x, y);
    return true;
}

bool PathFindManager::GetPathPosition(int x, int y, Engine::Vector3& worldPosition)
{
    if (!Contains(x, y))
    {
        worldPosition = Engine::Vector3(0.0f);
        return false;
    }
    worldPosition = ms_PathGrid->GetCenterPosition(x, y);
    return true;
}

// Only the missing grid is handled here, with -1 for both coordinates; a position outside the grid
// is left to the grid's own answer.
bool PathFindManager::GetGridPosition(const Engine::Vector3& worldPosition, int& x, int& y)
{
    if (!ms_PathGrid)
    {
        x = -1;
        y = -1;
        return false;
    }
    return ms_PathGrid->GetGridPosition(worldPosition, x, y);
}

bool PathFindManager::IsWalkable(int x, int y)
{
    if (!Contains(x, y))
        return false;
    const IPathNode* cell =
        ms_PathGrid->GetCells()[static_cast<std::size_t>(ms_PathGrid->GetMeshIndex(x, y))].get();
    return cell != nullptr && cell->IsWalkable();
}

std::optional<std::vector<Engine::Vector3>> PathFinding::FindPath(const Engine::Vector3& startWorldPosition,
                                                                  const Engine::Vector3& endWorldPosition)
{
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    if (!PathFindManager::GetGridPosition(startWorldPosition, startX, startY) ||
        !PathFindManager::GetGridPosition(endWorldPosition, endX, endY))
        return std::nullopt;
    // Start and end in one cell give the same empty answer as an unreachable end, so a caller that
    // needs to tell them apart must compare the cells itself.
    if (startX == endX && startY == endY)
        return std::nullopt;
    const std::optional<std::vector<PathNode>> nodes = FindPathImpl(startX, startY, endX, endY);
    if (!nodes || nodes->empty())
        return std::nullopt;
    std::vector<Engine::Vector3> positions;
    positions.reserve(nodes->size());
    for (const PathNode& node : *nodes)
    {
        Engine::Vector3 position{0.0f};
        if (PathFindManager::GetPathPosition(node.gridX, node.gridY, position))
            positions.push_back(position);
    }
    if (positions.empty())
        return std::nullopt;
    return positions;
}

void PathFinding::ClearList()
{
    m_OpenList.clear();
    m_CloseList.clear();
}

// Prepares the records for one search and fails for a missing or zero-sized grid. A new grid of
// the same shape reuses the arrays, since walkability is read again on first touch.
bool PathFinding::InitNodes()
{
    const PathFindManager::PathGrid* grid = PathFindManager::GetPathGrid();
    if (grid == nullptr || grid->GetWidth() <= 0 || grid->GetHeight() <= 0)
        return false;
    // A grid of another shape, even one with as many cells, needs records of its own cells.
    if (m_Cells.empty() || grid->GetWidth() != m_Width || grid->GetHeight() != m_Height)
    {
        // Indices depend on the height: cell (1, 0) is index 6 in a 4 by 6 grid but 4 in a 6 by 4
        // one, though both have 24 cells.
        m_Width = grid->GetWidth();
        m_Height = grid->GetHeight();
        m_Cells.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), Cell{});
        m_Stamps.assign(m_Cells.size(), 0);
        m_Search = 0;
    }
    // The number shares 32 bits with two flags, leaving 30. On reaching 2^30 the stamps are zeroed
    // and counting restarts at 1, so no old stamp can match a reused number and a zero stamp never
    // looks current.
    if (++m_Search >= (1u << (32 - mc_StampShift)))
    {
        m_Stamps.assign(m_Stamps.size(), 0);
        m_Search = 1;
    }
    return true;
}

// Sifts up by moving larger parents down and writing the entry once at its final place. The
// children of slot 0 are slots 1 to 4 and those of slot 1 are 5 to 8, so slot 5 finds its parent
// as (5 - 1) / 4 = 1.
void PathFinding::PushOpen(const OpenEntry& entry)
{
    constexpr std::size_t arity = 4;
    const std::uint64_t key = entry.Key();
    std::size_t position = m_OpenList.size();
    m_OpenList.push_back(entry);
    while (position > 0)
    {
        const std::size_t parent = (position - 1) / arity;
        if (m_OpenList[parent].Key() <= key)
            break;
        m_OpenList[position] = m_OpenList[parent];
        position = parent;
    }
    m_OpenList[position] = entry;
}

// The list must not be empty. The last entry fills the hole at the root and sinks below every
// smaller child on its way; both entries are copied first because the slots are overwritten.
PathFinding::OpenEntry PathFinding::PopOpen()
{
    constexpr std::size_t arity = 4;
    const OpenEntry top = m_OpenList.front();
    const OpenEntry last = m_OpenList.back();
    m_OpenList.pop_back();
    const std::size_t count = m_OpenList.size();
    if (count == 0)
        return top;
    const std::uint64_t key = last.Key();
    std::size_t position = 0;
    for (;;)
    {
        const std::size_t first = position * arity + 1;
        if (first >= count)
            break;
        // The last group of children may hold fewer than four entries.
        const std::size_t end = std::min(first + arity, count);
        std::size_t child = first;
        std::uint64_t childKey = m_OpenList[first].Key();
        for (std::size_t other = first + 1; other < end; ++other)
        {
            const std::uint64_t otherKey = m_OpenList[other].Key();
            if (otherKey < childKey)
            {
                child = other;
                childKey = otherKey;
            }
        }
        if (key <= childKey)
            break;
        m_OpenList[position] = m_OpenList[child];
        position = child;
    }
    m_OpenList[position] = last;
    return top;
}

// Must come before any read of a cell's record or walkable flag in the current search. The
// returned reference stays valid throughout the search, as only InitNodes reassigns the array.
PathFinding::Cell& PathFinding::Touch(int index, std::span<const std::shared_ptr<IPathNode>> cells)
{
    const auto at = static_cast<std::size_t>(index);
    std::uint32_t& stamp = m_Stamps[at];
    Cell& cell = m_Cells[at];
    if (stamp >> mc_StampShift != m_Search)
    {
        const IPathNode* node = cells[at].get();
        const bool walkable = node != nullptr && node->IsWalkable();
        // Overwriting the whole stamp also drops the closed flag left by an earlier search.
        stamp = (m_Search << mc_StampShift) | (walkable ? mc_Walkable : 0u);
        cell = Cell{};
    }
    return cell;
}

// The search number is compared as well, so a cell closed in an earlier search reads as open to
// this one.
bool PathFinding::IsClosed(int index) const
{
    const std::uint32_t stamp = m_Stamps[static_cast<std::size_t>(index)];
    return stamp >> mc_StampShift == m_Search && (stamp & mc_Closed) != 0;
}

// The cell must have been touched in this search; otherwise the flag would join an outdated stamp
// and IsClosed would still return false.
void PathFinding::Close(int index)
{
    m_Stamps[static_cast<std::size_t>(index)] |= mc_Closed;
    m_CloseList.push_back(index);
}

// Expands the cheapest open cell until the end cell is popped or the heap runs dry. An unwalkable
// end is closed when first reached, so such a search visits the whole reachable area before giving
// up.
std::optional<std::vector<PathNode>> PathFinding::FindPathImpl(int startX, int startY, int endX, int endY)
{
    if (!InitNodes())
        return std::nullopt;
    // A search that reached its end leaves entries in the heap, and these would otherwise leak
    // into this one.
    ClearList();
    const int height = m_Height;
    const Engine::Vector2Int end{endX, endY};
    const int endIndex = endX * height + endY;
    const int startIndex = startX * height + startY;
    const std::span<const std::shared_ptr<IPathNode>> cells = PathFindManager::GetPathGrid()->GetCells();
    Touch(endIndex, cells);
    Cell& start = Touch(startIndex, cells);
    start.gCost = 0;

    int opened = 0;
    const auto open = [&](int index, Cell& cell, int fCost) {
        // A cell opened again by a cheaper route keeps its first order number, so ties are still
        // settled by when it was first seen.
        if (cell.order < 0)
            cell.order = opened++;
        PushOpen({fCost, cell.order, index});
    };
    // The estimate is the cost of an unobstructed route and never exceeds the real remaining cost:
    // from (0, 0) to (3, 1) it is 14 * 1 + 10 * 2 = 34.
    open(startIndex, start, PathFindUtils::CalculateDiagonalCost({startX, startY}, end));

    // Neighbours receive their order numbers in this sequence, so rearranging it can change which
    // of several equally cheap routes is returned.
    static constexpr int mc_Neighbours[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    while (!m_OpenList.empty())
    {
        const int currentIndex = PopOpen().index;
        // A cheaper route pushes a second entry instead of changing the first; the dearer one
        // surfaces later, when the cell is already closed.
        if (IsClosed(currentIndex))
            continue;
        // Tested on popping, not on opening, because a cheaper route to the end may still turn up
        // while it waits in the heap.
        if (currentIndex == endIndex)
            return CalculatePath(endIndex, endX, endY);
        Close(currentIndex);
        // Undoes the flat index: with a height of 5, index 13 is cell (2, 3).
        const Engine::Vector2Int current{currentIndex / height, currentIndex % height};
        const int currentCost = m_Cells[static_cast<std::size_t>(currentIndex)].gCost;
        // The cells that this step reads for the first time are objects of their own, wherever they lie;
        // asking for all of them first lets those reads overlap.
        for (const auto& [dx, dy] : mc_Neighbours)
        {
            const Engine::Vector2Int next{current.x + dx, current.y + dy};
            if (next.x < 0 || next.x >= m_Width || next.y < 0 || next.y >= m_Height)
                continue;
            const std::size_t at = static_cast<std::size_t>(next.x) * static_cast<std::size_t>(height) +
                                   static_cast<std::size_t>(next.y);
            // Only a hint: a null cell object does no harm here, since a prefetch does not fault.
            if (m_Stamps[at] >> mc_StampShift != m_Search)
                __builtin_prefetch(cells[at].get());
        }
        for (const auto& [dx, dy] : mc_Neighbours)
        {
            const Engine::Vector2Int next{current.x + dx, current.y + dy};
            if (next.x < 0 || next.x >= m_Width || next.y < 0 || next.y >= m_Height)
                continue;
            const int neighbourIndex = next.x * height + next.y;
            if (IsClosed(neighbourIndex))
                continue;
            Cell& neighbour = Touch(neighbourIndex, cells);
            if (!IsWalkable(neighbourIndex))
            {
                // Closing it lets later neighbours skip it at the test above.
                Close(neighbourIndex);
                continue;
            }
            const int tentative = currentCost + PathFindUtils::CalculateDiagonalCost(current, next);
            // An equal cost is rejected too, so the first of two equally cheap routes to a cell
            // keeps its link.
            if (tentative >= neighbour.gCost)
                continue;
            neighbour.preNodeIndex = currentIndex;
            neighbour.gCost = tentative;
            open(neighbourIndex, neighbour, tentative + PathFindUtils::CalculateDiagonalCost(next, end));
        }
    }
    return std::nullopt;
}

// Follows the links from the end to the start, whose predecessor is -1, then reverses the result.
// The remaining-cost estimate is computed again here because the search records do not store it.
std::vector<PathNode> PathFinding::CalculatePath(int endIndex, int endX, int endY) const
{
    const Engine::Vector2Int end{endX, endY};
    std::vector<PathNode> path;
    // Each link points to a cell closed earlier, so the walk ends; the bound guards the array all the same.
    for (int index = endIndex; index != -1 && path.size() <= m_Cells.size();)
    {
        const Cell& cell = m_Cells[static_cast<std::size_t>(index)];
        PathNode node;
        node.gridX = index / m_Height;
        node.gridY = index % m_Height;
        node.index = index;
        node.Synchronize(cell.preNodeIndex, cell.gCost,
                         PathFindUtils::CalculateDiagonalCost({node.gridX, node.gridY}, end), 0);
        node.CalculateFCost();
        node.SetWalkable(IsWalkable(index));
        path.push_back(node);
        index = cell.preNodeIndex;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace Orvane
