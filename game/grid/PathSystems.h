#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/grid/PathComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The walkable cells of one pass, indexed by mesh index: a cell is walkable when a cell entity of that
/// position is blank.
class PathCellMap
{
public:
    void Fill(const Engine::EntityQuery& cells, const GridComponent& grid);
    bool IsWalkable(const Engine::Vector2Int& cell) const;
    const GridComponent& Grid() const { return m_Grid; }

private:
    GridComponent m_Grid{};
    std::vector<std::uint8_t> m_State; ///< 0 no cell, 1 blocked, 2 walkable.
};

/// A* over the cells with eight neighbours, its memory bounded by the grid's size.
class PathSearch
{
public:
    struct NearestWalkableResult
    {
        bool found = false;
        Engine::Vector2Int gridPos{0, 0};
        int distance = -1;
    };

    explicit PathSearch(const PathCellMap& cells) : m_Cells(cells) {}

    /// Appends the centres from `start` to `end`, both walkable and different; nothing when there is no
    /// route.
    template <class Output>
    void FindPath(const Engine::Vector2Int& start, const Engine::Vector2Int& end, PathFindMode mode,
                  Output& output);

    /// The nearest walkable cell in king moves, rings outward, without a radius limit.
    NearestWalkableResult FindNearestWalkableCell(const Engine::Vector2Int& start);

private:
    bool Search(const Engine::Vector2Int& start, const Engine::Vector2Int& end, PathFindMode mode);
    Engine::Vector2Int CellOf(int index) const;

    /// What the search knows of a cell that it has reached and found walkable; the cell is its index.
    struct PathNode
    {
        int preNodeIndex = -1;
        int gCost = 0;
        int hCost = 0;
    };

    /// The open list, with a heap over its places that finds the lowest cost at the first place holding it,
    /// as a scan of the list from its front would: places order equal costs.
    class OpenList
    {
    public:
        void Reset();
        bool IsEmpty() const { return m_Entries.empty(); }
        void Push(int node, int cost);
        void Update(int place, int cost);
        /// The place of the lowest cost.
        int Lowest() const { return m_Heap.front().Place(); }
        int At(int place) const { return m_Entries[place]; }
        /// Moves the last entry into the place; returns the node that moved there, or −1.
        int RemoveAt(int place);
        int Size() const { return static_cast<int>(m_Entries.size()); }

    private:
        /// The cost above the place, so that one comparison orders by both; neither is ever negative.
        struct Key
        {
            std::uint64_t value = 0;

            static Key Of(int cost, int place)
            {
                return {static_cast<std::uint64_t>(static_cast<std::uint32_t>(cost)) << 32 |
                        static_cast<std::uint32_t>(place)};
            }
            int Cost() const { return static_cast<int>(value >> 32); }
            int Place() const { return static_cast<int>(static_cast<std::uint32_t>(value)); }
            bool operator<(const Key& other) const { return value < other.value; }
        };

        void Put(int position, const Key& key);
        void SiftUp(int position);
        void SiftDown(int position);

        std::vector<int> m_Entries;   ///< By place, the node.
        std::vector<Key> m_Heap;      ///< The lowest first.
        std::vector<int> m_Positions; ///< By place, where it stands in the heap.
    };

    const PathCellMap& m_Cells;
    std::vector<PathNode> m_Nodes;
    std::vector<std::uint8_t> m_Marks; ///< Bit 1: reached, 2: closed, 4: open.
    std::vector<int> m_Places;         ///< Of each open node in the open list.
    OpenList m_Open;
    std::vector<Engine::Vector2Int> m_Route;
};

/// Computes the paths of the entities whose `PathFindTag` is on, and switches it off.
class PathSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridCellComponent, Engine::Without<RemoveTag>> m_GridQuery{*this, Engine::Required};
    Engine::Query<const PathRequestComponent, PathPointBufElement, PathFindTag, InPlay> m_FindQuery{
        *this, Engine::Required};
    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
    PathCellMap m_CellMap;
};

/// Answers the one-off path requests of the mailbox, each through its callback.
class PathFindSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Queues the request; nothing for unique id 0 or without the mailbox.
    void FindPath(const PathFindRequest& request);

private:
    void OnUpdate() override;

    Engine::Query<PathFindBufElement> m_ManagerQuery{*this, Engine::Required};
    Engine::Query<const GridCellComponent, Engine::Without<RemoveTag>> m_GridQuery{*this, Engine::Required};
    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
    PathCellMap m_CellMap;
};

/// Moves the entities whose `PathMoveTag` is on along their paths.
class PathMoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<PathMoveTag, const MovableComponent, const SpeedComponent, const PathPointBufElement,
                  Engine::LocalTransform, PathMoveComponent, InPlay, Engine::Without<PathFindTag>>
        m_Query{*this, Engine::Required};
};

/// Sends the entities whose `PathRandomTag` is on to a random free cell.
class PathRandomSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const GridCellComponent, Engine::Without<RemoveTag>> m_GridQuery{*this, Engine::Required};
    Engine::Query<PathRandomTag, const Engine::LocalToWorld, PathRequestComponent, PathMoveComponent, InPlay>
        m_PathQuery{*this, Engine::Required};
    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
};

} // namespace Orvane
