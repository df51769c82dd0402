#include "bench/BenchWorlds.h"
#include "engine/content/Catalogs.h"
#include "engine/device/Device.h"
#include "engine/ecs/Parallel.h"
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
        std::mt19937 random(17);
        std::uniform_int_distribution<int> cell(0, mc_Side - 1);
        for (int index = 0; index < mc_Side * mc_Side / 4; ++index)
            blocked[cell(random) * mc_Side + cell(random)] = true;
        while (static_cast<int>(requests.size()) < mc_Requests)
        {
            const Vector2Int start{cell(random), cell(random)};
            const Vector2Int end{cell(random), cell(random)};
            if (!Blocked(start) && !Blocked(end) && start != end)
                requests.emplace_back(start, end);
        }
    }

    bool Blocked(const Vector2Int& cell) const { return blocked[cell.x * mc_Side + cell.y]; }
};

const Layout& TheLayout()
{
    static const Layout layout;
    return layout;
}

using Bench::GridWorld;
using Bench::OneThread;

static_assert(GridWorld::mc_Side == mc_Side);

/// Blocks the layout's cells in the world's grid.
void Block(const Layout& layout)
{
    for (int x = 0; x < mc_Side; ++x)
        for (int y = 0; y < mc_Side; ++y)
            if (layout.Blocked({x, y}))
                GridManager::AddObstacle(Vector2Int(x, y));
    GridManager::InitObstacleGrid();
    MainLoop::Step(mc_Step);
    MainLoop::Step(mc_Step);
}

Vector3 Centre(const Vector2Int& cell)
{
    return {static_cast<float>(cell.x) + 0.5f, 0.0f, static_cast<float>(cell.y) + 0.5f};
}

void AStar(benchmark::State& state)
{
    const OneThread oneThread;
    const Layout& layout = TheLayout();
    const GridWorld world;
    Block(layout);
    std::size_t points = 0;
    int answers = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        answers = 0;
        for (int index = 0; index < mc_Requests; ++index)
        {
            const auto& [start, end] = layout.requests[index];
            PathManager::FindPath(static_cast<std::uint32_t>(index + 1), Centre(start), Centre(end),
                                  [&](const std::vector<Vector3>& path) {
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

    int Find(const Vector2Int& start, const Vector2Int& end)
    {
        constexpr int count = mc_Side * mc_Side;
        m_Cost.assign(count, std::numeric_limits<int>::max());
        m_From.assign(count, -1);
        m_Closed.assign(count, false);
        using Entry = std::pair<int, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const int startIndex = start.x * mc_Side + start.y;
        const int endIndex = end.x * mc_Side + end.y;
        m_Cost[startIndex] = 0;
        open.emplace(PathFindUtils::CalculateDiagonalCost(start, end), startIndex);
        while (!open.empty())
        {
            const int current = open.top().second;
            open.pop();
            if (current == endIndex)
                return Length(endIndex);
            if (m_Closed[current])
                continue;
            m_Closed[current] = true;
            const Vector2Int cell{current / mc_Side, current % mc_Side};
            for (int dx = -1; dx <= 1; ++dx)
            {
                for (int dy = -1; dy <= 1; ++dy)
                {
                    const Vector2Int next{cell.x + dx, cell.y + dy};
                    if ((dx == 0 && dy == 0) || next.x < 0 || next.y < 0 || next.x >= mc_Side ||
                        next.y >= mc_Side)
                        continue;
                    const int index = next.x * mc_Side + next.y;
                    if (m_Closed[index] || m_Layout.Blocked(next))
                        continue;
                    const int cost = m_Cost[current] + PathFindUtils::CalculateDiagonalCost(cell, next);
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
        for (; index != -1; index = m_From[index])
            ++length;
        return length;
    }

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
            std::vector<Vector3> path(static_cast<std::size_t>(search.Find(start, end)));
            answers += path.empty() ? 0 : 1;
            benchmark::DoNotOptimize(path.data());
        }
    }
    state.counters["answers"] = answers;
}

Vector2Int OccupierCell(int index)
{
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
    MainLoop::Step(mc_Step);
    for ([[maybe_unused]] auto _ : state)
    {
        for (const Entity entity : occupiers)
            entities.SetEnabled<GridOccupyTag>(entity, true);
        MainLoop::Step(mc_Step);
        for (int index = 0; index < mc_Occupiers; ++index)
            GridManager::UnoccupationGrid({GridOccupation::Four, OccupierCell(index)});
        MainLoop::Step(mc_Step);
    }
}

void OccupyBaseline(benchmark::State& state)
{
    struct Cell
    {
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
            for (const int cell : claimed[index])
                cells[cell] = {};
            claimed[index].clear();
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

} // namespace

BENCHMARK(AStar)->Name("Path/AStar")->Unit(benchmark::kMillisecond);
BENCHMARK(AStarBaseline)->Name("Path/AStar/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Occupy)->Name("Grid/Occupy")->Unit(benchmark::kMillisecond);
BENCHMARK(OccupyBaseline)->Name("Grid/Occupy/Baseline")->Unit(benchmark::kMillisecond);

} // namespace Orvane
