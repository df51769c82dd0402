/*
 * Times a hundred route searches on a grid of 256 by 256 cells, with `PathFinding` on one side and
 * a hand-written A* on the other. `Blocked` and `Requests` use fixed seeds, so both benchmarks
 * solve the same problems. A cell is a single number, x * `Side` + y, which `Centre` turns into a
 * world position for `PathFinding`. Before its timed loop, `AStar` runs every request through both
 * searches and gives up if they differ on whether a route exists.
 */
#include "kernel/world/PathFindManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <random>

namespace Orvane
{
namespace
{

constexpr int Side = 256;
constexpr std::size_t CellCount = std::size_t{Side} * Side;
constexpr int RequestCount = 100;
constexpr double BlockedShare = 0.25;

// Coordinates and index are 0 for every cell, so walkability is all that tells one node from
// another.
class Floor final : public IPathNode
{
public:
    explicit Floor(bool walkable) : m_Walkable(walkable) {}

    bool IsWalkable() const override { return m_Walkable; }
    int GetGridX() const override { return 0; }
    int GetGridY() const override { return 0; }
    int GetNodeIndex() const override { return 0; }

private:
    bool m_Walkable;
};

/// The blocked cells, x-major as the grid stores them, in a fixed random pattern.
std::vector<char> Blocked()
{
    std::mt19937 random(17);
    std::bernoulli_distribution blocked(BlockedShare);
    std::vector<char> cells(CellCount);
    for (char& cell : cells)
        cell = blocked(random) ? 1 : 0;
    return cells;
}

/// Pairs of free cells, start and end.
std::vector<std::pair<int, int>> Requests(const std::vector<char>& blocked)
{
    // Draws until there are enough pairs and throws away those with equal or blocked ends. A pair
    // that is kept may still have no route between its cells.
    std::mt19937 random(23);
    std::uniform_int_distribution<int> cell(0, Side * Side - 1);
    std::vector<std::pair<int, int>> requests;
    while (static_cast<int>(requests.size()) < RequestCount)
    {
        const int start = cell(random);
        const int end = cell(random);
        if (start != end && !blocked[start] && !blocked[end])
            requests.emplace_back(start, end);
    }
    return requests;
}

// The cost of the shortest route on an empty grid, at 14 for a diagonal step and 10 for a straight
// one. Cells 0 and 1282 lie 5 and 2 apart, so it is 14 * 2 + 10 * 3 = 58. For neighbours it gives
// the cost of the step itself.
int Distance(int a, int b)
{
    const int dx = std::abs(a / Side - b / Side);
    const int dy = std::abs(a % Side - b % Side);
    return 14 * std::min(dx, dy) + 10 * std::abs(dx - dy);
}

/// A* with a binary heap over flat arrays, the same eight neighbours and costs; the number of cells of the
/// route, or 0.
int HandWrittenAStar(const std::vector<char>& blocked, int start, int end, std::vector<int>& cost,
                     std::vector<int>& previous, std::vector<char>& closed)
{
    // The callers reuse the arrays, so each search wipes them first. 1,000,000 stands for a cell
    // not reached yet and is above any real cost: 65,535 steps of 14 make 917,490.
    std::fill(cost.begin(), cost.end(), 1'000'000);
    std::fill(previous.begin(), previous.end(), -1);
    std::fill(closed.begin(), closed.end(), 0);
    using Entry = std::pair<int, int>;
    // `std::greater` puts the smallest estimated total on top; the default order would give the
    // largest.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[start] = 0;
    open.emplace(Distance(start, end), start);
    static constexpr int Steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    while (!open.empty())
    {
        const int current = open.top().second;
        open.pop();
        // A cheaper way to a cell adds a second entry instead of changing the first. The cheapest
        // comes out first, and the later ones are skipped here.
        if (closed[current])
            continue;
        if (current == end)
        {
            // Starts at 1 for the end cell and adds one per link back to the start, whose
            // `previous` stays -1. A route with one cell in between counts 3.
            int cells = 1;
            for (int at = end; previous[at] >= 0; at = previous[at])
                ++cells;
            return cells;
        }
        closed[current] = 1;
        const int x = current / Side;
        const int y = current % Side;
        for (const auto& [dx, dy] : Steps)
        {
            // Must come before the index is built: from x 0 and y 255, a step to y 256 would give
            // cell 256, which is x 1 and y 0.
            if (x + dx < 0 || x + dx >= Side || y + dy < 0 || y + dy >= Side)
                continue;
            const int next = (x + dx) * Side + y + dy;
            if (closed[next] || blocked[next])
                continue;
            const int tentative = cost[current] + Distance(current, next);
            if (tentative >= cost[next])
                continue;
            cost[next] = tentative;
            previous[next] = current;
            open.emplace(tentative + Distance(next, end), next);
        }
    }
    return 0;
}

// The middle of a cell on a grid with cells of size 1 and its origin at 0, as `AStar` builds it.
// Cell 513 is x 2 and y 1, so it gives (2.5, 0, 1.5).
Engine::Vector3 Centre(int cell)
{
    const int row = cell / Side;
    return {static_cast<float>(row) + 0.5f, 0.0f, static_cast<float>(cell % Side) + 0.5f};
}

void AStarBaseline(benchmark::State& state)
{
    const std::vector<char> blocked = Blocked();
    const auto requests = Requests(blocked);
    std::vector<int> cost(CellCount);
    std::vector<int> previous(CellCount);
    std::vector<char> closed(CellCount);
    for ([[maybe_unused]] auto _ : state)
        for (const auto& [start, end] : requests)
            benchmark::DoNotOptimize(HandWrittenAStar(blocked, start, end, cost, previous, closed));
}

void AStar(benchmark::State& state)
{
    const std::vector<char> blocked = Blocked();
    const auto requests = Requests(blocked);
    const Grid<std::shared_ptr<Floor>> grid(
        Side, Side, 1.0f, Engine::Vector3(0.0f),
        [&](auto&, int x, int y) { return std::make_shared<Floor>(!blocked[x * Side + y]); });
    PathFindManager::SetPathGrid(&grid);
    PathFinding finder;
    std::vector<int> cost(CellCount);
    std::vector<int> previous(CellCount);
    std::vector<char> closed(CellCount);
    for (const auto& [start, end] : requests)
    {
        const auto path = finder.FindPath(Centre(start), Centre(end));
        const int cells = HandWrittenAStar(blocked, start, end, cost, previous, closed);
        // Compares only whether a route exists, not its length or cells.
        if (path.has_value() != (cells != 0))
        {
            state.SkipWithError("the two searches disagree");
            return;
        }
    }
    for ([[maybe_unused]] auto _ : state)
        for (const auto& [start, end] : requests)
            benchmark::DoNotOptimize(finder.FindPath(Centre(start), Centre(end)));
}

BENCHMARK(AStarBaseline)->Name("World/AStar/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(AStar)->Name("World/AStar")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane
