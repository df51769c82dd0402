#pragma once

#include "kernel/world/Grid.h"
#include "kernel/world/PathNode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace Orvane
{

/// What the cell values of a path grid implement. Only `IsWalkable` is read by the finder.
class IPathNode
{
public:
    virtual ~IPathNode() = default;

    virtual bool IsWalkable() const = 0;
    virtual int GetGridX() const = 0;
    virtual int GetGridY() const = 0;
    virtual int GetNodeIndex() const = 0;
};

/// The one path grid of the scene-object world, which every `PathFinding` searches. Main thread only; the
/// grid must not change during a search.
class PathFindManager
{
public:
    using PathGrid = Grid<std::shared_ptr<IPathNode>>;

    PathFindManager() = delete;

    static void Initialize() {}
    static void Exit() {}

    /// A path grid of the same size and place whose cells are `grid`'s values seen as path nodes: the same
    /// objects for pointers, copies taken now for plain values. Null keeps the current one.
    template <class T>
    static void SetPathGrid(const Grid<T>* grid)
    {
        if (grid == nullptr)
            return;
        ms_PathGrid = std::make_shared<PathGrid>(
            grid->GetWidth(), grid->GetHeight(), grid->GetCellSize(), grid->GetOrigin(),
            [grid](PathGrid&, int x, int y) { return AsPathNode(grid->GetGridObject(x, y)); });
    }

    static const PathGrid* GetPathGrid() { return ms_PathGrid.get(); }

    /// A fresh node array, x outer and y inner; nothing, with an error, without a path grid.
    static std::optional<std::vector<PathNode>> GetPathNodes();

    /// Gives every node the reset values and its cell's walkability. A length that does not match the path
    /// grid is logged and changes nothing.
    static void SynchronizePathGrid(std::vector<PathNode>* nodes);

    static bool Contains(int x, int y) { return ms_PathGrid && ms_PathGrid->Contains(x, y); }
    static bool GetPathNodeIndex(int x, int y, int& index);
    static bool GetPathPosition(int x, int y, Engine::Vector3& worldPosition);
    static bool GetGridPosition(const Engine::Vector3& worldPosition, int& x, int& y);

    /// A missing cell object cannot be walked.
    static bool IsWalkable(int x, int y);

private:
    template <class T>
    static std::shared_ptr<IPathNode> AsPathNode(const T& cell)
    {
        using Pointee = typename GridDetail::PointeeOf<T>::Type;
        if constexpr (std::derived_from<T, IPathNode>)
            return std::make_shared<T>(cell);
        else if constexpr (std::is_same_v<T, std::shared_ptr<Pointee>>)
            return std::dynamic_pointer_cast<IPathNode>(cell);
        else if constexpr (std::is_pointer_v<T> && std::is_polymorphic_v<Pointee>)
            return std::shared_ptr<IPathNode>(std::shared_ptr<void>(), dynamic_cast<IPathNode*>(cell));
        else
            static_assert(std::is_pointer_v<T>, "the cells of a path grid must be path nodes");
    }

    static std::shared_ptr<PathGrid> ms_PathGrid;

    // The app keeps its path grid to the end; a test gives the process back without one.
    friend struct ProcessReset;
};

/// An A* search over the path grid, 8 neighbours, a straight step costing 10 and a diagonal one 14. One
/// object serves one search at a time and keeps its node array between searches.
class PathFinding
{
public:
    /// The cell centres from the start cell to the end cell, both included; nothing when either lies outside
    /// the path grid, both share a cell or no route exists. Routes may cut corners, the start cell's
    /// walkability is not tested, and among equally cheap candidates the one opened first wins.
    std::optional<std::vector<Engine::Vector3>> FindPath(const Engine::Vector3& startWorldPosition,
                                                         const Engine::Vector3& endWorldPosition);

    void ClearList();

private:
    struct OpenEntry
    {
        int fCost = 0;
        int order = 0;
        int index = 0;

        /// Cost first, then order, in one comparison; both are never negative.
        std::uint64_t Key() const
        {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(fCost)) << 32 |
                   static_cast<std::uint32_t>(order);
        }
    };

    /// A heap of four children a node: shallower than a binary one, and its children share a cache line.
    void PushOpen(const OpenEntry& entry);
    OpenEntry PopOpen();

    /// What a search knows of one cell. A cell's stamp, kept apart in a small array of its own since every
    /// step of the search tests it, counts only when it carries the current search's number, which spares
    /// clearing: a cell is reset, and its walkability read from the path grid, when the search first touches
    /// it. The grid does not change during a search, so this is the state that a reset of every node at the
    /// start gives.
    struct Cell
    {
        int order = -1; ///< Of first opening in this search; −1 while not opened.
        int gCost = PathNode::mc_NoCost;
        int preNodeIndex = -1;
    };

    static constexpr std::uint32_t mc_Walkable = 1;
    static constexpr std::uint32_t mc_Closed = 2;
    static constexpr int mc_StampShift = 2;

    bool InitNodes();
    Cell& Touch(int index, std::span<const std::shared_ptr<IPathNode>> cells);
    bool IsClosed(int index) const;
    bool IsWalkable(int index) const
    {
        return (m_Stamps[static_cast<std::size_t>(index)] & mc_Walkable) != 0;
    }
    void Close(int index);
    std::optional<std::vector<PathNode>> FindPathImpl(int startX, int startY, int endX, int endY);
    std::vector<PathNode> CalculatePath(int endIndex, int endX, int endY) const;

    std::vector<Cell> m_Cells;
    std::vector<std::uint32_t> m_Stamps; ///< The search's number, shifted past the two flags above.
    int m_Width = 0;
    int m_Height = 0;

    // The open list is a heap ordered by cost and then by the order of first opening, which picks the node a
    // scan of the list in insertion order would; entries left behind by a cheaper route are skipped.
    std::vector<OpenEntry> m_OpenList;
    std::uint32_t m_Search = 0;
    std::vector<int> m_CloseList;
};

} // namespace Orvane
