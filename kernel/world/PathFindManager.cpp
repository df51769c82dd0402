#include "kernel/world/PathFindManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/PathFindUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

namespace Orvane
{

std::shared_ptr<PathFindManager::PathGrid> PathFindManager::ms_PathGrid;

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

bool PathFinding::InitNodes()
{
    const PathFindManager::PathGrid* grid = PathFindManager::GetPathGrid();
    if (grid == nullptr)
        return false;
    // A grid of another shape, even one with as many cells, needs nodes of its own cells.
    if (m_Nodes.empty() || grid->GetWidth() != m_Width || grid->GetHeight() != m_Height)
    {
        std::optional<std::vector<PathNode>> nodes = PathFindManager::GetPathNodes();
        if (!nodes)
            return false;
        m_Nodes = std::move(*nodes);
        m_Width = grid->GetWidth();
        m_Height = grid->GetHeight();
    }
    if (m_Marks.size() != m_Nodes.size() || ++m_Search == 0)
    {
        m_Marks.assign(m_Nodes.size(), Marks{});
        m_Search = 1;
    }
    return true;
}

std::optional<std::vector<PathNode>> PathFinding::FindPathImpl(int startX, int startY, int endX, int endY)
{
    if (!InitNodes())
        return std::nullopt;
    ClearList();
    const int height = m_Height;
    const auto indexOf = [height](int x, int y) { return x * height + y; };
    const auto distance = [](const PathNode& a, const PathNode& b) {
        return PathFindUtils::CalculateDiagonalCost(a, b);
    };
    const int endIndex = indexOf(endX, endY);
    const std::span<const std::shared_ptr<IPathNode>> cells = PathFindManager::GetPathGrid()->GetCells();
    const PathNode& end = Touch(endIndex, cells);
    PathNode& start = Touch(indexOf(startX, startY), cells);
    start.gCost = 0;
    start.hCost = distance(start, end);
    start.fCost = start.hCost;

    int opened = 0;
    const auto open = [&](const PathNode& node) {
        Marks& marks = m_Marks[static_cast<std::size_t>(node.index)];
        if (marks.order < 0)
            marks.order = opened++;
        m_OpenList.push_back({node.fCost, marks.order, node.index});
        std::push_heap(m_OpenList.begin(), m_OpenList.end(), std::greater<>());
    };
    const auto close = [&](int index) {
        m_Marks[static_cast<std::size_t>(index)].closed = true;
        m_CloseList.push_back(index);
    };
    const auto isClosed = [&](int index) {
        const Marks& marks = m_Marks[static_cast<std::size_t>(index)];
        return marks.touchedIn == m_Search && marks.closed;
    };
    open(start);

    static constexpr int mc_Neighbours[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                                {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    while (!m_OpenList.empty())
    {
        std::pop_heap(m_OpenList.begin(), m_OpenList.end(), std::greater<>());
        const int currentIndex = m_OpenList.back().index;
        m_OpenList.pop_back();
        if (isClosed(currentIndex))
            continue;
        const PathNode& current = m_Nodes[static_cast<std::size_t>(currentIndex)];
        if (currentIndex == endIndex)
            return CalculatePath(current);
        close(currentIndex);
        for (const auto& [dx, dy] : mc_Neighbours)
        {
            const int x = current.gridX + dx;
            const int y = current.gridY + dy;
            if (x < 0 || x >= m_Width || y < 0 || y >= m_Height)
                continue;
            const int neighbourIndex = indexOf(x, y);
            if (isClosed(neighbourIndex))
                continue;
            PathNode& neighbour = Touch(neighbourIndex, cells);
            if (!neighbour.isWalkable)
            {
                close(neighbourIndex);
                continue;
            }
            const int tentative = current.gCost + distance(current, neighbour);
            if (tentative >= neighbour.gCost)
                continue;
            neighbour.Synchronize(current.index, tentative, distance(neighbour, end), 0);
            neighbour.CalculateFCost();
            open(neighbour);
        }
    }
    return std::nullopt;
}

PathNode& PathFinding::Touch(int index, std::span<const std::shared_ptr<IPathNode>> cells)
{
    const auto at = static_cast<std::size_t>(index);
    PathNode& node = m_Nodes[at];
    if (m_Marks[at].touchedIn != m_Search)
    {
        m_Marks[at] = {m_Search, -1, false};
        const IPathNode* cell = cells[at].get();
        node.Reset(cell != nullptr && cell->IsWalkable());
    }
    return node;
}

std::vector<PathNode> PathFinding::CalculatePath(const PathNode& endNode) const
{
    std::vector<PathNode> path{endNode};
    // Each link points to a node closed earlier, so the walk ends; the bound guards the array all the same.
    while (path.back().ExistPreNode() && path.size() <= m_Nodes.size())
        path.push_back(m_Nodes[static_cast<std::size_t>(path.back().preNodeIndex)]);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace Orvane
