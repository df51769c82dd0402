/*
 * Finds paths over the grid and walks entities along them. Each finding pass first fills a
 * `PathCellMap` from the cell entities, and `PathSearch` then reads it to run A* or to look for
 * the nearest walkable cell. `PathSystem` writes routes into the entities' point buffers, while
 * `PathFindSystem` drains the mailbox and answers through `PathManager`. `PathMoveSystem` follows
 * the buffers, but skips entities whose `PathFindTag` is on, so a new path is computed before the
 * walk goes on. The tags work as one-shot switches, changed through commands that play back at the
 * end of the simulation.
 */
#include "game/grid/PathSystems.h"

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/grid/GridUtils.h"
#include "game/grid/PathManager.h"
#include "kernel/world/PathFindUtils.h"

#include <deque>
#include <limits>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<PathFindBufElement> pathFindMailbox{SharedEntity::Static};

// These are bits of one byte per cell. An unwalkable cell that was reached holds 1 | 2 = 3; a
// walkable one goes from 1 to 5 when opened and to 3 when closed.
constexpr std::uint8_t mc_HasNode = 1;
constexpr std::uint8_t mc_Closed = 2;
constexpr std::uint8_t mc_Open = 4;

/// Four children a node keep the open list's heap shallow.
constexpr int mc_HeapArity = 4;

/// The eight neighbours in the order of the search: x offsets outer, y offsets inner.
constexpr Vector2Int mc_SearchOffsets[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                           {0, 1},   {1, -1}, {1, 0},  {1, 1}};

/// The ring search's order: straight steps first.
constexpr Vector2Int mc_RingOffsets[] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                         {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

} // namespace

// Rebuilds the map from nothing, so a cell whose entity has gone reads as 0, not walkable. A grid
// without positive sides gives an empty map.
void PathCellMap::Fill(const EntityQuery& cells, const GridComponent& grid)
{
    m_Grid = grid;
    const std::size_t count =
        grid.width > 0 && grid.height > 0 ? static_cast<std::size_t>(grid.width) * grid.height : 0;
    m_State.assign(count, 0);
    cells.ForEach([&](const GridCellComponent& cell) {
        if (!GridUtils::Contains(cell.gridPosition, m_Grid))
            return;
        std::uint8_t& state = m_State[GridUtils::GetMeshIndex(cell.gridPosition, m_Grid)];
        // The first cell entity at a position decides; a later one at the same position changes
        // nothing.
        if (state == 0)
            state = cell.IsBlank() ? 2 : 1;
    });
}

bool PathCellMap::IsWalkable(const Vector2Int& cell) const
{
    return GridUtils::Contains(cell, m_Grid) && m_State[GridUtils::GetMeshIndex(cell, m_Grid)] == 2;
}

void PathSearch::OpenList::Reset()
{
    m_Entries.clear();
    m_Heap.clear();
    m_Positions.clear();
}

// Every move within the heap goes through here, because `m_Positions` must follow the key. A key
// written directly would leave its place pointing at the wrong slot.
void PathSearch::OpenList::Put(int position, const Key& key)
{
    m_Heap[position] = key;
    m_Positions[key.Place()] = position;
}

// The key is held aside while larger parents slide down, and is written once at the end. The
// parent of position p is (p - 1) / 4, so positions 5 to 8 share parent 1.
void PathSearch::OpenList::SiftUp(int position)
{
    const Key key = m_Heap[position];
    while (position > 0)
    {
        const int parent = (position - 1) / mc_HeapArity;
        if (!(key < m_Heap[parent]))
            break;
        Put(position, m_Heap[parent]);
        position = parent;
    }
    Put(position, key);
}

void PathSearch::OpenList::SiftDown(int position)
{
    const int count = static_cast<int>(m_Heap.size());
    const Key key = m_Heap[position];
    for (;;)
    {
        // The children of position p are 4p + 1 to 4p + 4, cut off at the heap's size: with 7
        // keys, position 1 has only 5 and 6.
        const int first = position * mc_HeapArity + 1;
        if (first >= count)
            break;
        int child = first;
        const int end = first + mc_HeapArity < count ? first + mc_HeapArity : count;
        for (int other = first + 1; other < end; ++other)
            if (m_Heap[other] < m_Heap[child])
                child = other;
        if (!(m_Heap[child] < key))
            break;
        Put(position, m_Heap[child]);
        position = child;
    }
    Put(position, key);
}

// A new node takes the last place, so among equal costs it ranks behind all entries already
// listed.
void PathSearch::OpenList::Push(int node, int cost)
{
    const int place = Size();
    m_Entries.push_back(node);
    m_Positions.push_back(static_cast<int>(m_Heap.size()));
    m_Heap.push_back(Key::Of(cost, place));
    SiftUp(m_Positions[place]);
}

void PathSearch::OpenList::Update(int place, int cost)
{
    const int position = m_Positions[place];
    const int before = m_Heap[position].Cost();
    // The place stays the same and only the cost changes, so the key can be out of order in one
    // direction at most.
    m_Heap[position] = Key::Of(cost, place);
    if (cost < before)
        SiftUp(position);
    else
        SiftDown(position);
}

// Works in two steps: the heap loses the key of `place`, then the last entry is renumbered to fill
// the gap. With entries A, B, C, removing place 0 leaves C, B and returns C, and the caller must
// then record 0 as the place of C.
int PathSearch::OpenList::RemoveAt(int place)
{
    const int last = Size() - 1;
    // Read before the heap shrinks, because the last entry's key is rebuilt from this cost further
    // down.
    const int lastCost = m_Heap[m_Positions[last]].Cost();
    const int position = m_Positions[place];
    const Key tail = m_Heap.back();
    m_Heap.pop_back();
    // If the removed key was itself the heap's tail, popping it was enough. Otherwise the tail
    // fills the hole, and since it comes from another branch it may have to move either down or
    // up.
    if (position < static_cast<int>(m_Heap.size()))
    {
        Put(position, tail);
        SiftDown(position);
        SiftUp(m_Positions[tail.Place()]);
    }

    // The last entry takes the freed place, which ranks it earlier among equal costs.
    const int moved = place == last ? -1 : m_Entries[last];
    if (moved != -1)
    {
        m_Entries[place] = moved;
        // Looked up only now, as the repair above may have moved the last entry's key.
        const int movedPosition = m_Positions[last];
        Put(movedPosition, Key::Of(lastCost, place));
        // The cost is unchanged and the place has become smaller, so the key can only rise.
        SiftUp(movedPosition);
    }
    m_Entries.pop_back();
    m_Positions.pop_back();
    return moved;
}

// Runs A* from `start` and leaves the route as `preNodeIndex` links in `m_Nodes`, which hold until
// the next search. Both cells must lie in the grid, since their indices are used unchecked.
bool PathSearch::Search(const Vector2Int& start, const Vector2Int& end, PathFindMode mode)
{
    const GridComponent& grid = m_Cells.Grid();
    const std::size_t count = static_cast<std::size_t>(grid.width) * grid.height;
    // Old node records may survive the resize; clearing the marks is enough, because a record is
    // read only after `mc_HasNode` is set and the record written in this search.
    m_Nodes.resize(count);
    m_Marks.assign(count, 0);
    m_Places.resize(count);
    m_Open.Reset();

    const int startIndex = GridUtils::GetMeshIndex(start, grid);
    const int endIndex = GridUtils::GetMeshIndex(end, grid);
    const int startCost = PathFindUtils::CalculateDistanceCost(start, end, mode);
    // The predecessor -1 marks the beginning of the route, and `FindPath` stops its walk back
    // there.
    m_Nodes[startIndex] = {-1, 0, startCost};
    m_Marks[startIndex] = mc_HasNode | mc_Open;
    m_Places[startIndex] = 0;
    m_Open.Push(startIndex, startCost);

    while (!m_Open.IsEmpty())
    {
        // Ties go to the entry that stands first in the list.
        const int lowest = m_Open.Lowest();
        const int currentIndex = m_Open.At(lowest);
        // The search ends when the end cell is the cheapest open entry, not when it is first
        // reached, so a cheaper way to it found in between still replaces its predecessor.
        if (currentIndex == endIndex)
            return true;
        // The removal moved another node into the freed place; without this its later `Update`
        // would change the wrong entry.
        if (const int moved = m_Open.RemoveAt(lowest); moved != -1)
            m_Places[moved] = lowest;
        m_Marks[currentIndex] = (m_Marks[currentIndex] & ~mc_Open) | mc_Closed;
        const int currentCost = m_Nodes[currentIndex].gCost;
        const Vector2Int position = CellOf(currentIndex);

        for (const Vector2Int& offset : mc_SearchOffsets)
        {
            const Vector2Int cell = position + offset;
            if (!GridUtils::Contains(cell, grid))
                continue;
            const int index = GridUtils::GetMeshIndex(cell, grid);
            std::uint8_t& marks = m_Marks[index];
            if (marks & mc_Closed)
                continue;
            if (!(marks & mc_HasNode))
            {
                // An unwalkable cell is closed when first reached, and has no record.
                if (!m_Cells.IsWalkable(cell))
                {
                    marks = mc_HasNode | mc_Closed;
                    continue;
                }
                // The largest int as cost so far lets the first way to the cell win the comparison
                // below.
                m_Nodes[index] = {-1, std::numeric_limits<int>::max(),
                                  PathFindUtils::CalculateDistanceCost(cell, end, mode)};
                marks = mc_HasNode;
            }
            PathNode& node = m_Nodes[index];
            const int tentative = currentCost + PathFindUtils::CalculateDistanceCost(position, cell, mode);
            if (tentative >= node.gCost)
                continue;
            node.preNodeIndex = currentIndex;
            node.gCost = tentative;
            const int fCost = tentative + node.hCost;
            if (marks & mc_Open)
            {
                // The estimate `hCost` is fixed per cell, so a lower `gCost` means a lower sum and
                // the entry rises in the list.
                m_Open.Update(m_Places[index], fCost);
                continue;
            }
            marks |= mc_Open;
            m_Places[index] = m_Open.Size();
            m_Open.Push(index, fCost);
        }
    }
    return false;
}

// Splits a mesh index into x and y, with y running fastest: at height 10, index 37 is cell {3, 7}.
// It has to stay the inverse of `GridUtils::GetMeshIndex`.
Vector2Int PathSearch::CellOf(int index) const
{
    const int height = m_Cells.Grid().height;
    return {index / height, index % height};
}

template <class Output>
void PathSearch::FindPath(const Vector2Int& start, const Vector2Int& end, PathFindMode mode, Output& output)
{
    if (!Search(start, end, mode))
        return;
    // The links lead from the end back to the start, so the cells are collected first and then
    // written out in reverse. The start cell's own centre is the first point.
    m_Route.clear();
    for (int index = GridUtils::GetMeshIndex(end, m_Cells.Grid()); index != -1;
         index = m_Nodes[index].preNodeIndex)
        m_Route.push_back(CellOf(index));
    for (auto cell = m_Route.rbegin(); cell != m_Route.rend(); ++cell)
        output.push_back(GridUtils::GridToWorldCenter(*cell, m_Cells.Grid()));
}

// Searches breadth first, passing through blocked cells too, so the first walkable cell taken from
// the queue has the smallest distance. At equal distance the queue order decides, which favours
// straight steps from the start.
PathSearch::NearestWalkableResult PathSearch::FindNearestWalkableCell(const Vector2Int& start)
{
    if (m_Cells.IsWalkable(start))
        return {true, start, 0};
    const GridComponent& grid = m_Cells.Grid();
    // The marks are shared with `Search`, which clears them again for itself, so the two may
    // follow each other on one object but not overlap.
    m_Marks.assign(static_cast<std::size_t>(grid.width) * grid.height, 0);
    std::deque<std::pair<Vector2Int, int>> queue{{start, 0}};
    // A start outside the grid has no mark, and only its direct neighbours can lead inside: {-1,
    // 0} still reaches {0, 0}, while {-2, 0} ends with `found` false.
    if (GridUtils::Contains(start, grid))
        m_Marks[GridUtils::GetMeshIndex(start, grid)] = mc_HasNode;
    while (!queue.empty())
    {
        const auto [cell, distance] = queue.front();
        queue.pop_front();
        if (distance >= 1 && m_Cells.IsWalkable(cell))
            return {true, cell, distance};
        for (const Vector2Int& offset : mc_RingOffsets)
        {
            const Vector2Int next = cell + offset;
            if (!GridUtils::Contains(next, grid))
                continue;
            std::uint8_t& marks = m_Marks[GridUtils::GetMeshIndex(next, grid)];
            if (marks & mc_HasNode)
                continue;
            // Marked when queued, not when taken out, so a cell enters the queue once even if
            // several neighbours touch it.
            marks |= mc_HasNode;
            queue.emplace_back(next, distance + 1);
        }
    }
    return {false, start, -1};
}

void PathSystem::OnUpdate()
{
    const GridComponent* const settings = m_Grid.Singleton<GridComponent>();
    if (!settings)
        return;
    m_CellMap.Fill(m_GridQuery, *settings);
    const GridComponent grid = *settings;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_FindQuery.ForEachParallel([&](Entity entity, int queryIndex, const PathRequestComponent& request,
                                    Buffer<PathPointBufElement>& points, PathMoveComponent* move) {
        // The old path, the walk index and the tag are dealt with before the search, so a request
        // that finds nothing leaves an empty path and is not repeated in the next update.
        points.clear();
        if (move)
            move->currentIndex = 0;
        commands.SetEnabled<PathFindTag>(queryIndex, entity, false);
        // Each entity gets its own search, since its buffers are written while entities run in
        // parallel; the cell map is shared and only read.
        PathSearch search(m_CellMap);
        const PathSearch::NearestWalkableResult start =
            search.FindNearestWalkableCell(GridUtils::WorldToGridPosition(request.startPos, grid));
        if (!start.found)
            return;
        const PathSearch::NearestWalkableResult end =
            search.FindNearestWalkableCell(GridUtils::WorldToGridPosition(request.endPos, grid));
        if (!end.found)
            return;
        if (start.gridPos == end.gridPos)
        {
            // Both positions may land on one cell after the move to walkable ground; `FindPath`
            // expects two different cells, so the single centre is written here.
            points.push_back({GridUtils::GridToWorldCenter(end.gridPos, grid)});
            return;
        }
        std::vector<Vector3> path;
        search.FindPath(start.gridPos, end.gridPos, request.findMode, path);
        for (const Vector3& point : path)
            points.push_back({point});
    });
}

void PathFindSystem::FindPath(const PathFindRequest& request)
{
    if (request.uniqueID == 0)
        return;
    if (Buffer<PathFindBufElement>* const mailbox = m_ManagerQuery.Singleton<PathFindBufElement>())
        mailbox->push_back({request});
}

void PathFindSystem::OnUpdate()
{
    const GridComponent* const settings = m_Grid.Singleton<GridComponent>();
    Buffer<PathFindBufElement>* const mailbox = m_ManagerQuery.Singleton<PathFindBufElement>();
    if (!settings || !mailbox || mailbox->empty())
        return;
    m_CellMap.Fill(m_GridQuery, *settings);
    PathSearch search(m_CellMap);
    std::vector<Vector3> result;
    // A callback may queue another request, which is answered in the same pass.
    Drain<PathFindBufElement>(
        Entities(), m_ManagerQuery.SingletonEntity(), "path", [&](const PathFindBufElement& element) {
            const PathFindRequest& request = element.request;
            result.clear();
            // Unlike `PathSystem`, this does not look for a nearby cell: a blocked start or end
            // leaves the result empty, and the callback is not called.
            if (m_CellMap.IsWalkable(request.startGridPos) && m_CellMap.IsWalkable(request.endGridPos))
            {
                if (request.startGridPos == request.endGridPos)
                    result.push_back(GridUtils::GridToWorldCenter(request.endGridPos, m_CellMap.Grid()));
                else
                    search.FindPath(request.startGridPos, request.endGridPos, request.findMode, result);
            }
            if (!result.empty())
                PathManager::FindCompleted(request.uniqueID, result);
        });
    // Drops the callbacks of answered requests and of those without a path alike, so it has to
    // come after the drain.
    PathManager::ClearFindRequests();
}

void PathMoveSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const MovableComponent& movable,
                                const SpeedComponent& speed, const Buffer<PathPointBufElement>& points,
                                LocalTransform& transform, PathMoveComponent& move) {
        const int count = static_cast<int>(points.size());
        const int index = move.currentIndex;
        // Covers an empty path as well as an index left over from a longer one, which would read
        // past the buffer.
        if (index < 0 || index >= count || count <= 0 || !movable.movable)
            return;
        const Vector3 difference = points[index].position - transform.position;
        const float lengthSquared = Dot(difference, difference);
        if (lengthSquared <= move.reachedDistanceSq)
        {
            // Arriving only advances the index; the next step follows in a later update. With 3
            // points, index 2 wraps to 0 and switches the walk off, while a path of one point
            // keeps index 0 and its tag.
            move.currentIndex = (index + 1) % count;
            if (count >= 2 && move.currentIndex == 0)
                commands.SetEnabled<PathMoveTag>(queryIndex, entity, false);
            return;
        }
        // Keeps the division away from zero and tiny lengths; the direction is then zero, and the
        // turn below is skipped too.
        const Vector3 direction = lengthSquared > std::numeric_limits<float>::min()
                                      ? difference / std::sqrt(lengthSquared)
                                      : Vector3(0.0f);
        transform.position += direction * speed.currentMove * deltaTime;
        if (move.turn != 0 && Dot(direction, direction) > 0.001f)
        {
            const Quaternion target = LookRotation(direction, Axis::Up);
            transform.rotation = SlerpUnclamped(transform.rotation, target, speed.currentTurn * deltaTime);
        }
    });
}

void PathRandomSystem::OnUpdate()
{
    const GridComponent* const settings = m_Grid.Singleton<GridComponent>();
    if (!(Time().deltaTime > 0.0f) || !settings)
        return;
    const GridComponent grid = *settings;
    // Gathered before the parallel loop, which then only reads the list.
    std::vector<PathWalkable> candidates;
    m_GridQuery.ForEach([&](const GridCellComponent& cell) {
        if (cell.IsBlank())
            candidates.push_back(
                {cell.meshIndex, cell.gridPosition, GridUtils::GridToWorldCenter(cell.gridPosition, grid)});
    });
    const std::uint32_t seed = Xorshift::SeedFromTime(Time().elapsedTime);
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_PathQuery.ForEachParallel([&](Entity entity, int queryIndex, const LocalToWorld& transform,
                                    PathRequestComponent& request, PathMoveComponent& move) {
        if (!candidates.empty())
        {
            const std::uint32_t state = Xorshift::ForIndex(seed, static_cast<int>(entity.index)).State();
            // Scales the 32-bit state to an index without a modulo: with 10 candidates, a state of
            // 2147483648 gives 5, and even the largest state stays below 10.
            const std::uint64_t pick = (static_cast<std::uint64_t>(state) * candidates.size()) >> 32;
            PathManager::ResetFind(request, move, transform.Position(), candidates[pick].worldPos);
            // Both tags go on together; `PathMoveSystem` still waits until `PathSystem` has
            // computed the path and switched `PathFindTag` off.
            commands.SetEnabled<PathFindTag>(queryIndex, entity, true);
            commands.SetEnabled<PathMoveTag>(queryIndex, entity, true);
        }
        // Switched off even when no cell is free, so each enabling makes one attempt.
        commands.SetEnabled<PathRandomTag>(queryIndex, entity, false);
    });
}

} // namespace Orvane
