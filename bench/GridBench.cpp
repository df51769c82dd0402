/*
 * Times path finding and grid occupation with Google Benchmark, in pairs of a measured case and a
 * baseline. The path, occupy and claim cases drive the engine's managers and step the main loop,
 * while their baselines do comparable work by hand over plain arrays. The stacked case and its
 * baseline both run the engine and differ only in where the units stand. Inputs come from fixed
 * formulas or a fixed seed, so both sides of a pair get the same ones. Setup and settling frames
 * run before the timed loop, and most cases check a counter after it and report an error if the
 * work did not happen.
 */
#include "bench/BenchWorlds.h"
#include "engine/base/Device.h"
#include "engine/content/Catalogs.h"
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/scene/MainLoop.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/AttributeSOConfig.h"
#include "game/grid/GridManager.h"
#include "game/grid/GridUtils.h"
#include "game/grid/PathManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/world/PathFindUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "tools/Packer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <queue>
#include <random>
#include <unistd.h>

namespace Orvane
{
namespace
{

using namespace Engine;

// Grid side in cells. A cell {x, y} is stored at x * mc_Side + y throughout the layout and the
// hand-written search, so {3, 5} is at 773.
constexpr int mc_Side = 256;
constexpr std::size_t mc_CellCount = std::size_t{mc_Side} * mc_Side;
constexpr int mc_Requests = 100;
constexpr int mc_Occupiers = 10'000;
constexpr double mc_Step = 1.0 / 60.0;

/// A quarter of the cells blocked in a fixed pattern, and request pairs between free cells.
struct Layout
{
    std::vector<bool> blocked = std::vector<bool>(mc_CellCount);
    std::vector<std::pair<Vector2Int, Vector2Int>> requests;

    Layout()
    {
        // The constant seed gives the same draws in each run with the same standard library, so
        // timings of different runs are over the same requests.
        std::mt19937 random(17);
        std::uniform_int_distribution<int> cell(0, mc_Side - 1);
        // Makes 65,536 / 4 = 16,384 draws. A cell can be drawn twice, so that is the upper limit
        // of the blocked cells and not their exact count.
        for (int index = 0; index < mc_Side * mc_Side / 4; ++index)
            blocked[cell(random) * mc_Side + cell(random)] = true;
        while (static_cast<int>(requests.size()) < mc_Requests)
        {
            const Vector2Int start{cell(random), cell(random)};
            const Vector2Int end{cell(random), cell(random)};
            // Only the two ends are checked. Whether a path joins them is not, so a search over
            // these pairs must cope with finding none.
            if (!Blocked(start) && !Blocked(end) && start != end)
                requests.emplace_back(start, end);
        }
    }

    // The cell must lie inside the grid, as the index is not checked.
    bool Blocked(const Vector2Int& cell) const { return blocked[cell.x * mc_Side + cell.y]; }
};

const Layout& TheLayout()
{
    // Built on the first call and shared from then on. The reference stays valid until the program
    // ends, so a search may keep it.
    static const Layout layout;
    return layout;
}

using Bench::GridWorld;
using Bench::OneThread;

// Block and the request cells use this file's side for coordinates in the world's grid, so the two
// sides must agree.
static_assert(GridWorld::mc_Side == mc_Side);

/// Blocks the layout's cells in the world's grid.
void Block(const Layout& layout)
{
    for (int x = 0; x < mc_Side; ++x)
        for (int y = 0; y < mc_Side; ++y)
            if (layout.Blocked({x, y}))
                GridManager::AddObstacle(Vector2Int(x, y));
    // Comes after all obstacles are added. The two frames that follow run here so that they stay
    // out of the callers' timed loops.
    GridManager::InitObstacleGrid();
    MainLoop::Step(mc_Step);
    MainLoop::Step(mc_Step);
}

// Grid y becomes world z, and the half puts the point in the middle of a cell of size 1: cell {3,
// 5} gives (3.5, 0, 5.5).
Vector3 Centre(const Vector2Int& cell)
{
    return {static_cast<float>(cell.x) + 0.5f, 0.0f, static_cast<float>(cell.y) + 0.5f};
}

void AStar(benchmark::State& state)
{
    // Declared before the world and therefore destroyed after it.
    const OneThread oneThread;
    const Layout& layout = TheLayout();
    const GridWorld world;
    Block(layout);
    std::size_t points = 0;
    int answers = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        // Reset in each iteration, so the counter reported at the end is that of the last
        // iteration and not a sum.
        answers = 0;
        for (int index = 0; index < mc_Requests; ++index)
        {
            const auto& [start, end] = layout.requests[index];
            // Request ids run from 1 to 100, one for each pair. The callback holds references to
            // locals of this function, so it must not be called after the function has returned.
            PathManager::FindPath(static_cast<std::uint32_t>(index + 1), Centre(start), Centre(end),
                                  [&](const std::vector<Vector3>& path) {
                                      // Counts each callback, even one with an empty path, while
                                      // the baseline counts only paths that have cells.
                                      ++answers;
                                      points += path.size();
                                  });
        }
        MainLoop::Step(mc_Step);
    }
    state.counters["answers"] = answers;
    if (answers == 0)
        state.SkipWithError("No path was found.");
}

/// A* with a binary heap over a flat array, the same eight neighbours and the same diagonal metric.
class HandAStar
{
public:
    explicit HandAStar(const Layout& layout) : m_Layout(layout) {}

    // Returns the number of cells on the path with both ends included, or 0 if the end can't be
    // reached. Neighbouring cells give 2. Both cells must lie inside the grid.
    int Find(const Vector2Int& start, const Vector2Int& end)
    {
        constexpr int count = mc_Side * mc_Side;
        // Each search starts from clean arrays. They are members, so after the first search the
        // assignments reuse the memory instead of allocating again.
        m_Cost.assign(count, std::numeric_limits<int>::max());
        m_From.assign(count, -1);
        m_Closed.assign(count, false);
        using Entry = std::pair<int, int>;
        // Entries are the estimated total cost and the cell index. The comparison puts the
        // smallest pair on top, so equal estimates are settled by the lower index.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const int startIndex = start.x * mc_Side + start.y;
        const int endIndex = end.x * mc_Side + end.y;
        m_Cost[startIndex] = 0;
        open.emplace(PathFindUtils::CalculateDiagonalCost(start, end), startIndex);
        while (!open.empty())
        {
            const int current = open.top().second;
            open.pop();
            // The end is tested when it is popped, not when it is pushed, so that a cheaper route
            // to it still waiting in the heap can come first.
            if (current == endIndex)
                return Length(endIndex);
            // A cell whose cost improves is pushed again and its old entry stays in the heap.
            // Those leftovers surface later and are dropped here.
            if (m_Closed[current])
                continue;
            m_Closed[current] = true;
            const Vector2Int cell{current / mc_Side, current % mc_Side};
            for (int dx = -1; dx <= 1; ++dx)
            {
                for (int dy = -1; dy <= 1; ++dy)
                {
                    const Vector2Int next{cell.x + dx, cell.y + dy};
                    // The bounds are tested before the index is built, since an outside cell could
                    // alias a real one: {1, -1} would give 255, which is cell {0, 255}.
                    if ((dx == 0 && dy == 0) || next.x < 0 || next.y < 0 || next.x >= mc_Side ||
                        next.y >= mc_Side)
                        continue;
                    const int index = next.x * mc_Side + next.y;
                    // Only the target cell is tested, so a diagonal step may pass between two
                    // blocked cells.
                    if (m_Closed[index] || m_Layout.Blocked(next))
                        continue;
                    const int cost = m_Cost[current] + PathFindUtils::CalculateDiagonalCost(cell, next);
                    // Unvisited cells hold the largest int, so a first visit passes. The sum can't
                    // start from that value, as a cell is pushed only after it got a real cost.
                    if (cost >= m_Cost[index])
                        continue;
                    m_Cost[index] = cost;
                    m_From[index] = current;
                    open.emplace(cost + PathFindUtils::CalculateDiagonalCost(next, end), index);
                }
            }
        }
        return 0;
    }

private:
    int Length(int index) const
    {
        int length = 0;
        // Follows the predecessors back to the start, whose entry stays -1 because the start is
        // closed by the first pop. The start itself is counted too.
        for (; index != -1; index = m_From[index])
            ++length;
        return length;
    }

    // Held by reference, so the layout must outlive the search.
    const Layout& m_Layout;
    std::vector<int> m_Cost;
    std::vector<int> m_From;
    std::vector<bool> m_Closed;
};

void AStarBaseline(benchmark::State& state)
{
    const Layout& layout = TheLayout();
    HandAStar search(layout);
    int answers = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        answers = 0;
        for (const auto& [start, end] : layout.requests)
        {
            // Allocates one point for each cell of the path, so the cost of a result vector is
            // part of the timing. The points are not filled with positions.
            std::vector<Vector3> path(static_cast<std::size_t>(search.Find(start, end)));
            answers += path.empty() ? 0 : 1;
            benchmark::DoNotOptimize(path.data());
        }
    }
    state.counters["answers"] = answers;
}

Vector2Int OccupierCell(int index)
{
    // Spreads the cells two apart in both directions, 128 to a row: 0 gives {0, 0}, 127 gives
    // {254, 0}, 128 gives {0, 2} and 9,999 gives {30, 156}. Cells repeat only from index 16,384,
    // beyond the occupiers used here.
    return {(index * 2) % mc_Side, ((index * 2) / mc_Side) * 2 % mc_Side};
}

void Occupy(benchmark::State& state)
{
    const OneThread oneThread;
    const GridWorld world;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    std::vector<Entity> occupiers;
    for (int index = 0; index < mc_Occupiers; ++index)
    {
        const Entity entity = entities.Create();
        BaseManager::Born(entities, entity);
        BaseManager::BornTransform(entities, entity, Centre(OccupierCell(index)),
                                   Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        GridManager::Born(entities, entity, GridOccupation::Four, false);
        occupiers.push_back(entity);
    }
    // Runs a frame on the new entities before timing, so that the first timed iteration does not
    // carry it.
    MainLoop::Step(mc_Step);
    for ([[maybe_unused]] auto _ : state)
    {
        // One iteration is a full round: all occupiers ask for their cells, a frame runs, all
        // cells are given back, and another frame runs. The next iteration then asks again for the
        // same cells.
        for (const Entity entity : occupiers)
            entities.SetEnabled<GridOccupyTag>(entity, true);
        MainLoop::Step(mc_Step);
        // The release names the anchor cell and not the entity, so it must use the same formula
        // that placed the occupier.
        for (int index = 0; index < mc_Occupiers; ++index)
            GridManager::UnoccupationGrid({GridOccupation::Four, OccupierCell(index)});
        MainLoop::Step(mc_Step);
    }
}

void OccupyBaseline(benchmark::State& state)
{
    struct Cell
    {
        // 0 is a free cell and 1 a taken one. The second field is the index of the holder, or -1
        // for none.
        std::uint8_t state = 0;
        int occupy = -1;
    };
    const GridComponent grid{.width = mc_Side, .height = mc_Side, .cellSize = 1.0f};
    std::vector<Cell> cells(mc_CellCount);
    std::vector<std::vector<int>> claimed(mc_Occupiers);
    for ([[maybe_unused]] auto _ : state)
    {
        for (int index = 0; index < mc_Occupiers; ++index)
        {
            // Drops what the occupier listed in the iteration before. Clearing the list keeps its
            // memory, so later iterations refill it without allocating.
            for (const int cell : claimed[index])
                cells[cell] = {};
            claimed[index].clear();
            // The cell is already known, but going through the world position puts the conversion
            // into the timed work.
            const Vector2Int anchor = GridUtils::WorldToGridPosition(Centre(OccupierCell(index)), grid);
            for (const Vector2Int& position : GridUtils::GetOccupiedCells(anchor, GridOccupation::Four, grid))
            {
                const int cell = GridUtils::GetMeshIndex(position, grid);
                cells[cell] = {1, index};
                claimed[index].push_back(cell);
            }
        }
        for (int index = 0; index < mc_Occupiers; ++index)
        {
            for (const Vector2Int& position :
                 GridUtils::GetOccupiedCells(OccupierCell(index), GridOccupation::Four, grid))
            {
                Cell& cell = cells[GridUtils::GetMeshIndex(position, grid)];
                if (cell.state == 1)
                    cell = {};
            }
        }
        benchmark::DoNotOptimize(cells.data());
    }
}

constexpr int mc_FieldUnits = 200;
constexpr Vector2Int mc_Stack{100, 100};
// Units stand two cells apart, so 128 fill a lane. The 10,000 walkers make 78 full lanes and a
// last one of 16.
constexpr int mc_LaneUnits = mc_Side / 2;
constexpr int mc_WalkingUnits = 10'000;

/// Units that hold the free cell they stand on, as the sample's field keeps them: a unit that enters a cell
/// claims it if the blank test lets it, and over a taken one keeps the cell it came from and asks again in
/// the next frame.
class FieldUnits
{
public:
    void Add(EntityManager& entities, const Vector3& position)
    {
        const Entity entity = entities.Create();
        BaseManager::Born(entities, entity);
        BaseManager::BornTransform(entities, entity, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        GridManager::Born(entities, entity, GridOccupation::Single, false);
        // Entity indices need not be dense, so the table grows to the new index and marks the gaps
        // with -1.
        if (m_UnitOf.size() <= static_cast<std::size_t>(entity.index))
            m_UnitOf.resize(static_cast<std::size_t>(entity.index) + 1, -1);
        // Must run before the push, while the size of the list is still the number of the new
        // unit.
        m_UnitOf[static_cast<std::size_t>(entity.index)] = static_cast<int>(m_Units.size());
        m_Units.push_back({entity, position});
    }

    /// Moves every unit to `positionOf(unit)`, walking them in their rows as a system would.
    template <class PositionOf>
    void MoveAll(EntityManager& entities, const PositionOf& positionOf)
    {
        // The rows come in the order of the storage and not in that of the units, so m_UnitOf
        // translates each entity back to its unit.
        const Query<LocalTransform, LocalToWorld, GridOccupationComponent> units{entities};
        units.ForEach([&](Entity entity, LocalTransform& local, LocalToWorld& world) {
            // Every entity that the query yields must have come from Add; a -1 would become a huge
            // index here.
            const auto unit = static_cast<std::size_t>(m_UnitOf[static_cast<std::size_t>(entity.index)]);
            const Vector3 position = positionOf(static_cast<int>(unit));
            // Claim reads this copy and not the component, so the two must be written together.
            // The matrix is written here as well, so that it agrees with the new position at once.
            m_Units[unit].position = position;
            local.position = position;
            world.value = local.ToMatrix();
        });
    }

    // Does the same three writes as MoveAll for one unit, with a lookup by entity instead of a
    // walk over the rows. Leaving one out would let Claim and the components disagree.
    void MoveTo(EntityManager& entities, std::size_t unit, const Vector3& position)
    {
        const Entity entity = m_Units[unit].entity;
        m_Units[unit].position = position;
        LocalTransform& local = Lookup<LocalTransform>(entities)[entity];
        local.position = position;
        Lookup<LocalToWorld>(entities)[entity].value = local.ToMatrix();
    }

    /// Returns how many units claimed a cell. A unit knows where it stands, as it put itself there.
    int Claim()
    {
        int claims = 0;
        for (Unit& unit : m_Units)
        {
            const Vector2Int cell = GridManager::WorldToGridPosition(unit.position);
            // The comparison comes first, so a unit resting on its own cell costs no blank test. A
            // refused unit leaves its cell unchanged and so reaches the test again in the next
            // call.
            if (cell == unit.cell || !GridManager::CheckBlankValid(cell, GridOccupation::Single))
                continue;
            // Recorded together with the request, so the next call does not ask for this cell
            // again.
            unit.cell = cell;
            GridManager::Occupying(unit.entity);
            ++claims;
        }
        return claims;
    }

    std::size_t Size() const { return m_Units.size(); }

private:
    struct Unit
    {
        Entity entity;
        Vector3 position{0.0f};
        // Lies outside the grid, so the first call of Claim sees a new cell for each unit placed
        // on the field.
        Vector2Int cell{-1, -1};
    };

    std::vector<Unit> m_Units;
    /// By entity index, the unit; -1 for an entity that is none.
    std::vector<int> m_UnitOf;
};

/// The field's units, each on a cell of its own, in frames after their claims have settled; or the same,
/// after all but the first have walked onto the first one's cell, where each keeps the cell it came from and
/// asks for the taken one again in every frame.
void FieldFrames(benchmark::State& state, bool stacked)
{
    const OneThread oneThread;
    const GridWorld world;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    FieldUnits units;
    for (int index = 0; index < mc_FieldUnits; ++index)
        units.Add(entities, Centre(OccupierCell(index)));
    // Claims come before the step in each frame, in the same order as in the timed loop.
    const auto settle = [&] {
        for (int frame = 0; frame < 4; ++frame)
        {
            units.Claim();
            MainLoop::Step(mc_Step);
        }
    };
    settle();
    if (stacked)
    {
        // Starts at 1, as unit 0 stays where it is. The others already hold cells of their own
        // from the first settling, and it is these that they keep when the shared cell is refused.
        for (std::size_t unit = 1; unit < units.Size(); ++unit)
            units.MoveTo(entities, unit, Centre(OccupierCell(0)));
        settle();
    }
    int claims = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        // When stacked, 199 units run the blank test and are refused in each frame. Otherwise all
        // units rest on their own cells and none gets as far as the test.
        claims = units.Claim();
        MainLoop::Step(mc_Step);
    }
    state.counters["claims"] = claims;
    // No unit may have claimed in the last frame. {0, 1} must be free, as no unit is placed on an
    // odd row, while the first unit's cell and the last one's, {142, 2}, must be taken. When
    // stacked, this shows that the last unit kept the cell it walked away from.
    if (claims != 0 || !GridManager::CheckBlankValid(Vector2Int(0, 1), GridOccupation::Single) ||
        GridManager::CheckBlankValid(OccupierCell(0), GridOccupation::Single) ||
        GridManager::CheckBlankValid(OccupierCell(mc_FieldUnits - 1), GridOccupation::Single))
        state.SkipWithError("The units do not hold the cells they stand on.");
}

void Stacked(benchmark::State& state)
{
    FieldFrames(state, true);
}

void StackedBaseline(benchmark::State& state)
{
    FieldFrames(state, false);
}

/// Where a walking unit stands in a frame: lanes of units two cells apart, each a cell further every frame,
/// so that each enters a cell that the units ahead have just left.
Vector3 WalkerCentre(int unit, int frame)
{
    const int lane = unit / mc_LaneUnits;
    // Unit 1 stands on {2, 0} in frame 0 and on {3, 0} in frame 1, so unit 0 finds {2, 0} free in
    // frame 2. The lane wraps at the edge: unit 127 goes from {254, 0} over {255, 0} to {0, 0}. As
    // 128 units at two cells each fill the side exactly, the gap also holds across the wrap.
    return Centre({(unit % mc_LaneUnits * 2 + frame) % mc_Side, lane * 2});
}

void Claims(benchmark::State& state)
{
    const OneThread oneThread;
    const GridWorld world;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    FieldUnits units;
    for (int index = 0; index < mc_WalkingUnits; ++index)
        units.Add(entities, WalkerCentre(index, 0));
    // Captured by reference and never reset, so the timed frames continue the walk where the
    // settling ones ended.
    int frame = 0;
    int claims = 0;
    const auto walk = [&] {
        // Moves come before claims, because Claim tests the positions stored here, and the step
        // comes last so that it runs with the frame's claims made.
        units.MoveAll(entities, [&](int unit) { return WalkerCentre(unit, frame); });
        claims = units.Claim();
        MainLoop::Step(mc_Step);
        ++frame;
    };
    for (int settle = 0; settle < 4; ++settle)
        walk();
    for ([[maybe_unused]] auto _ : state)
        walk();
    state.counters["claims"] = claims;
    // Each unit enters another cell in each frame, so the last frame must show all 10,000 claims.
    // Fewer would mean that some blank tests failed and less work was timed.
    if (claims != mc_WalkingUnits)
        state.SkipWithError("Not every unit claimed its new cell.");
}

/// The same walk by hand over plain arrays, with no entity runtime. For each unit: its position and its
/// matrix written as the harness writes them, the same conversion and blank test, and a claim recorded in a
/// list. Then the occupation pass over the list, in order, for each claimant: the release of the cells it
/// held that still name it and of those that earlier claims of the pass took from it, the anchor from the
/// world position in its matrix, the footprint's cell list, the occupation and cleanup records, and the claim
/// of the listed cells, noting whom each was taken from. Last, the claims are switched off and the list
/// cleared.
void ClaimsBaseline(benchmark::State& state)
{
    struct Cell
    {
        std::uint8_t state = 0;
        int occupy = -1;
    };
    struct Occupation
    {
        GridOccupation occupation = GridOccupation::Single;
        Vector2Int gridPosition{0, 0};
        GridUtils::FootprintList occupiedCells;
    };
    struct Cleanup
    {
        GridOccupation occupation = GridOccupation::Single;
        Vector2Int gridPosition{0, 0};
        bool claimed = false;
    };
    struct Walker
    {
        Vector3 position{0.0f};
        Vector2Int cell{-1, -1};
        bool occupy = false;
    };
    // A cell taken from another unit during the pass, linked to the one taken from the same unit
    // before it. If unit 7 loses cell 10 and then 11, the entries are {10, 7, -1} and {11, 7, 0},
    // and lastTaken[7] is 1, so the chain runs 1, 0, -1.
    struct Taken
    {
        int cell = -1;
        int from = -1;
        int next = -1;
    };
    const GridComponent grid{.width = mc_Side, .height = mc_Side, .cellSize = 1.0f};
    constexpr auto units = static_cast<std::size_t>(mc_WalkingUnits);
    std::vector<Cell> cells(mc_CellCount);
    std::vector<Walker> walkers(units);
    std::vector<LocalTransform> locals(units);
    std::vector<LocalToWorld> worlds(units);
    std::vector<Occupation> occupations(units);
    std::vector<Cleanup> cleanups(units);
    std::vector<int> claimed;
    // A unit claims at most once in a frame, so this list never has to grow.
    claimed.reserve(units);
    std::vector<Taken> taken;
    taken.reserve(units);
    std::vector<int> lastTaken(units, -1);
    const auto blank = [&](const Vector2Int& anchor) {
        const GridUtils::FootprintSquare square = GridUtils::FootprintSquareOf(GridOccupation::Single);
        // Cuts the square to the grid; both limits are inclusive. If nothing is left of it, the
        // test below asks instead whether any cell of the whole grid is free.
        const int fromX = std::max(anchor.x + square.from, 0);
        const int toX = std::min(anchor.x + square.to, grid.width - 1);
        const int fromY = std::max(anchor.y + square.from, 0);
        const int toY = std::min(anchor.y + square.to, grid.height - 1);
        if (fromX > toX || fromY > toY)
            return std::ranges::any_of(cells, [](const Cell& cell) { return cell.state == 0; });
        for (int x = fromX; x <= toX; ++x)
        {
            for (int y = fromY; y <= toY; ++y)
            {
                if (cells[static_cast<std::size_t>(GridUtils::GetMeshIndex({x, y}, grid))].state != 0)
                    return false;
            }
        }
        return true;
    };
    const auto walk = [&](int frame) {
        for (std::size_t unit = 0; unit < units; ++unit)
        {
            const Vector3 position = WalkerCentre(static_cast<int>(unit), frame);
            walkers[unit].position = position;
            locals[unit].position = position;
            worlds[unit].value = locals[unit].ToMatrix();
        }
        int claims = 0;
        for (std::size_t unit = 0; unit < units; ++unit)
        {
            Walker& walker = walkers[unit];
            const Vector2Int cell = GridUtils::WorldToGridPosition(walker.position, grid);
            // This loop does not change the cells, so all units are tested against the state that
            // the previous frame left. Two units entering one free cell would both pass, and the
            // later claimant would then take it from the earlier one in the pass below.
            if (cell == walker.cell || !blank(cell))
                continue;
            walker.cell = cell;
            walker.occupy = true;
            claimed.push_back(static_cast<int>(unit));
            ++claims;
        }
        taken.clear();
        for (const int unit : claimed)
        {
            Occupation& occupation = occupations[static_cast<std::size_t>(unit)];
            Cleanup& cleanup = cleanups[static_cast<std::size_t>(unit)];
            for (const Vector2Int& position : occupation.occupiedCells)
            {
                if (!GridUtils::Contains(position, grid))
                    continue;
                // The holder is compared because an earlier claimant of this pass may already have
                // taken the cell. Without the test, this release would wipe that newer claim.
                if (Cell& held = cells[static_cast<std::size_t>(GridUtils::GetMeshIndex(position, grid))];
                    held.occupy == unit)
                    held = {};
            }
            if (!taken.empty())
            {
                // Follows the unit's chain from its latest entry back to its first, and resets
                // those cells without asking who holds them now. The unit's own claim is written
                // only afterwards.
                for (int link = lastTaken[static_cast<std::size_t>(unit)]; link != -1;
                     link = taken[static_cast<std::size_t>(link)].next)
                    cells[static_cast<std::size_t>(taken[static_cast<std::size_t>(link)].cell)] = {};
            }
            // Read from the matrix and not from the walker's stored cell, so the conversion from
            // world to grid is timed a second time.
            const Vector2Int anchor =
                GridUtils::WorldToGridPosition(worlds[static_cast<std::size_t>(unit)].Position(), grid);
            occupation.gridPosition = anchor;
            // The list still names the old cells up to here, so it may be emptied only after the
            // release above has used it.
            occupation.occupiedCells.Clear();
            GridUtils::ForEachOccupiedCell(
                anchor, occupation.occupation, grid,
                [&](const Vector2Int& position) { occupation.occupiedCells.Add(position); });
            cleanup.gridPosition = anchor;
            cleanup.occupation = occupation.occupation;
            cleanup.claimed = true;
            for (const Vector2Int& position : occupation.occupiedCells)
            {
                const int index = GridUtils::GetMeshIndex(position, grid);
                Cell& cell = cells[static_cast<std::size_t>(index)];
                // Free cells and the unit's own need no record. For a cell of another unit the new
                // entry points to that unit's previous one and then becomes the head of its chain.
                if (cell.occupy != -1 && cell.occupy != unit)
                {
                    int& last = lastTaken[static_cast<std::size_t>(cell.occupy)];
                    taken.push_back({index, cell.occupy, last});
                    last = static_cast<int>(taken.size()) - 1;
                }
                cell = {1, unit};
            }
        }
        // Resets only the heads that this pass set, instead of all 10,000. It must happen before
        // the list is cleared by the next frame, or the heads would point at entries that no
        // longer exist.
        for (const Taken& cell : taken)
            lastTaken[static_cast<std::size_t>(cell.from)] = -1;
        // Goes through the claims to find the flags to switch off, so the list may be cleared only
        // afterwards.
        for (const int unit : claimed)
            walkers[static_cast<std::size_t>(unit)].occupy = false;
        claimed.clear();
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(cleanups.data());
        return claims;
    };
    int frame = 0;
    int claims = 0;
    // The same four settling frames as in the engine's case, so both timed loops start at frame 4
    // of the walk.
    for (int settle = 0; settle < 4; ++settle)
        claims = walk(frame++);
    for ([[maybe_unused]] auto _ : state)
        claims = walk(frame++);
    state.counters["claims"] = claims;
    if (claims != mc_WalkingUnits)
        state.SkipWithError("Not every unit claimed its new cell.");
}

} // namespace

// A baseline has the name of its case with a suffix, so a filter on the case's name selects both
// and the report shows them in the same unit.
BENCHMARK(AStar)->Name("Path/AStar")->Unit(benchmark::kMillisecond);
BENCHMARK(AStarBaseline)->Name("Path/AStar/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Occupy)->Name("Grid/Occupy")->Unit(benchmark::kMillisecond);
BENCHMARK(OccupyBaseline)->Name("Grid/Occupy/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Stacked)->Name("Grid/Stacked")->Unit(benchmark::kMicrosecond);
BENCHMARK(StackedBaseline)->Name("Grid/Stacked/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(Claims)->Name("Grid/Claims")->Unit(benchmark::kMillisecond);
BENCHMARK(ClaimsBaseline)->Name("Grid/Claims/Baseline")->Unit(benchmark::kMillisecond);

} // namespace Orvane
