/*
 * Runs the path search on small hand-made grids and on a random one, and checks the node arrays
 * and metrics it builds on. A test creates a grid, hands it to PathFindManager with SetPathGrid
 * and then asks a PathFinding object for a route between two world positions. Routes come back as
 * cell centres. The grid is shared static state, so a finder serves whichever grid was set last,
 * and the fixture resets it after each test. The random grid is checked against a plain list
 * search written here, which must agree cell for cell and not just in cost.
 */
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/world/GridsManager.h"
#include "kernel/world/PathFindManager.h"
#include "kernel/world/PathFindUtils.h"
#include "tests/support/KernelTest.h"
#include "tests/support/ProcessReset.h"
#include "tests/support/TestTables.h"

#include <algorithm>
#include <random>
#include <set>

namespace Orvane::Tests
{
namespace
{

using Cell = Engine::Vector2Int;

/// A cell of a path grid whose walkability the test changes in place.
class Ground final : public IPathNode
{
public:
    Ground(int x, int y, int height, bool walkable) : m_X(x), m_Y(y), m_Height(height), walkable(walkable) {}

    bool IsWalkable() const override { return walkable; }
    int GetGridX() const override { return m_X; }
    int GetGridY() const override { return m_Y; }
    // Cells are numbered column by column: with height 2, cell (2, 1) has index 2 * 2 + 1 = 5. A
    // grid's height must therefore reach each of its cells.
    int GetNodeIndex() const override { return m_X * m_Height + m_Y; }

private:
    int m_X;
    int m_Y;
    int m_Height;

public:
    bool walkable;
};

using GroundGrid = Grid<std::shared_ptr<Ground>>;

// Builds a grid whose cells are walkable unless listed as blocked. The cells are shared objects,
// so a test can fetch one later and change it in place.
std::unique_ptr<GroundGrid> MakeGrid(int width, int height, const std::set<std::pair<int, int>>& blocked,
                                     float cellSize = 1.0f,
                                     const Engine::Vector3& origin = Engine::Vector3(0.0f))
{
    return std::make_unique<GroundGrid>(width, height, cellSize, origin, [&](GroundGrid&, int x, int y) {
        return std::make_shared<Ground>(x, y, height, !blocked.contains({x, y}));
    });
}

// World centre of a cell, valid for cell size 1 and origin 0 only, which are the defaults of
// MakeGrid.
Engine::Vector3 Centre(int x, int y)
{
    return {static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(y) + 0.5f};
}

std::vector<Engine::Vector3> Centres(const std::vector<Cell>& cells)
{
    std::vector<Engine::Vector3> centres;
    centres.reserve(cells.size());
    for (const Cell& cell : cells)
        centres.push_back(Centre(cell.x, cell.y));
    return centres;
}

class PathFindingTest : public KernelTest
{
protected:
    ~PathFindingTest() override
    {
        // The path grid is reset here because the grids of a test body are already destroyed when
        // the fixture goes.
        ProcessReset::PathGrid();
        GridsManager<std::shared_ptr<Ground>>::Exit();
    }
};

TEST_F(PathFindingTest, RoutesRunThroughTheCheapestCellsAndCutCorners)
{
    const struct
    {
        int width;
        int height;
        std::set<std::pair<int, int>> blocked;
        Cell start;
        Cell end;
        std::vector<Cell> route;
    } cases[] = {
        {3, 3, {}, {0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
        {3, 3, {{1, 1}}, {0, 0}, {2, 2}, {{0, 0}, {1, 0}, {2, 1}, {2, 2}}},
        {3, 3, {{1, 0}, {0, 1}}, {0, 0}, {2, 2}, {{0, 0}, {1, 1}, {2, 2}}},
        {4, 3, {{1, 0}, {1, 1}}, {0, 0}, {3, 0}, {{0, 0}, {0, 1}, {1, 2}, {2, 1}, {3, 0}}},
        {5, 1, {}, {0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        {3, 3, {{0, 0}}, {0, 0}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}},
    };
    // One finder serves grids of different sizes, so leftovers of an earlier search would show up
    // in a later route.
    PathFinding finder;
    for (const auto& [width, height, blocked, start, end, route] : cases)
    {
        const std::unique_ptr<GroundGrid> grid = MakeGrid(width, height, blocked);
        PathFindManager::SetPathGrid(grid.get());
        const auto path = finder.FindPath(Centre(start.x, start.y), Centre(end.x, end.y));
        ASSERT_TRUE(path) << width << " x " << height;
        EXPECT_EQ(*path, Centres(route)) << width << " x " << height;
    }
}

/// The search with the open list as a plain list in insertion order, scanned from its front; the cells of
/// the route, or none.
std::vector<Cell> ListSearch(int width, int height, const std::set<std::pair<int, int>>& blocked,
                             const Cell& start, const Cell& end)
{
    // The same column-by-column numbering as the grid. With height 11, cell (2, 3) is 25, and 25 /
    // 11 = 2 and 25 % 11 = 3 give it back.
    const auto key = [height](const Cell& cell) { return cell.x * height + cell.y; };
    const int cells = width * height;
    std::vector<int> g(cells, PathNode::mc_NoCost);
    std::vector<int> f(cells, 2 * PathNode::mc_NoCost);
    std::vector<int> pre(cells, -1);
    std::vector<bool> closed(cells);
    std::vector<int> open{key(start)};
    g[key(start)] = 0;
    f[key(start)] = PathFindUtils::CalculateDiagonalCost(start, end);
    // The order of these steps is part of the result: it decides which of several equally good
    // cells enters the list first, and so which of several cheapest routes is returned.
    constexpr int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    while (!open.empty())
    {
        auto lowest = open.begin();
        for (auto entry = open.begin(); entry != open.end(); ++entry)
            if (f[*entry] < f[*lowest])
                lowest = entry;
        const int current = *lowest;
        if (current == key(end))
        {
            std::vector<Cell> route;
            // Follows the predecessors from the end back to the start, the only cell on the chain
            // with -1, and inserts at the front so that the route reads from start to end.
            for (int at = current; at != -1; at = pre[at])
                route.insert(route.begin(), Cell(at / height, at % height));
            return route;
        }
        // Erasing keeps the order of the remaining entries, which the choice among equal costs
        // depends on. Moving the last entry into the gap would change it.
        open.erase(lowest);
        // A closed cell never has to be opened again: the estimate never exceeds the real cost
        // between two cells, so the cell's cost is final once it is taken.
        closed[current] = true;
        const Cell cell(current / height, current % height);
        for (const auto& [dx, dy] : steps)
        {
            const Cell next = cell + Cell(dx, dy);
            if (next.x < 0 || next.y < 0 || next.x >= width || next.y >= height || closed[key(next)])
                continue;
            // Blocked neighbours are closed on first sight. The start never goes through this
            // check, which is why a blocked start still works.
            if (blocked.contains({next.x, next.y}))
            {
                closed[key(next)] = true;
                continue;
            }
            const int tentative = g[current] + PathFindUtils::CalculateDiagonalCost(cell, next);
            // An equally cheap way does not replace the known one, so the predecessor found first
            // stays.
            if (tentative >= g[key(next)])
                continue;
            g[key(next)] = tentative;
            f[key(next)] = tentative + PathFindUtils::CalculateDiagonalCost(next, end);
            pre[key(next)] = current;
            // A cell that is already open keeps its old place even when its cost has just dropped.
            // Inserting it again would change the order among equals.
            if (std::find(open.begin(), open.end(), key(next)) == open.end())
                open.push_back(key(next));
        }
    }
    return {};
}

TEST_F(PathFindingTest, RoutesAreThoseOfAScanOfTheOpenListInInsertionOrder)
{
    constexpr int width = 14;
    constexpr int height = 11;
    // The seed is fixed and the standard defines this generator's sequence, so the same cells,
    // about 30 percent, are blocked on each run.
    std::mt19937 random(9);
    std::set<std::pair<int, int>> blocked;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (random() % 10 < 3)
                blocked.insert({x, y});
    const std::unique_ptr<GroundGrid> grid = MakeGrid(width, height, blocked);
    PathFindManager::SetPathGrid(grid.get());
    PathFinding finder;
    int routes = 0;
    for (int request = 0; request < 80; ++request)
    {
        const Cell start(static_cast<int>(random() % width), static_cast<int>(random() % height));
        const Cell end(static_cast<int>(random() % width), static_cast<int>(random() % height));
        // With equal cells the list search would return a route of one cell, whereas FindPath
        // returns nothing. Such pairs are not comparable and are skipped.
        if (start == end || blocked.contains({end.x, end.y}))
            continue;
        const std::vector<Cell> expected = ListSearch(width, height, blocked, start, end);
        const auto path = finder.FindPath(Centre(start.x, start.y), Centre(end.x, end.y));
        routes += expected.empty() ? 0 : 1;
        // A missing route is turned into an empty one, so both searches also have to agree on the
        // pairs that are not connected.
        EXPECT_EQ(path.value_or(std::vector<Engine::Vector3>()), Centres(expected))
            << "from " << start.x << ", " << start.y << " to " << end.x << ", " << end.y;
    }
    // Guards against a grid so closed that nearly all comparisons would be between two empty
    // routes.
    EXPECT_GT(routes, 40) << "most pairs are connected";
}

TEST_F(PathFindingTest, NoRouteGivesNothing)
{
    PathFinding finder;
    EXPECT_FALSE(finder.FindPath(Centre(0, 0), Centre(1, 1))) << "no path grid";
    // Column 2 is blocked over its full height and so separates the left side from the right. Cell
    // (4, 4) is blocked on its own.
    const std::unique_ptr<GroundGrid> grid = MakeGrid(5, 5, {{4, 4}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}});
    PathFindManager::SetPathGrid(grid.get());
    const struct
    {
        Engine::Vector3 start;
        Engine::Vector3 end;
        const char* why;
    } cases[] = {
        {Centre(0, 0), Centre(4, 4), "blocked end"},
        {Centre(0, 0), Centre(4, 0), "a wall across the grid"},
        {Centre(0, 0), {0.9f, 0.0f, 0.1f}, "one cell"},
        {Centre(0, 0), Centre(5, 0), "outside"},
        {{NAN, 0.0f, 0.0f}, Centre(1, 0), "not a number"},
    };
    for (const auto& [start, end, why] : cases)
        EXPECT_FALSE(finder.FindPath(start, end)) << why;

    const std::unique_ptr<GroundGrid> open = MakeGrid(256, 256, {});
    // The grid is handed over while all 65536 cells are walkable and blocked only afterwards, so
    // the search has to notice the change without another SetPathGrid.
    PathFindManager::SetPathGrid(open.get());
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 256; ++y)
            open->GetGridObject(x, y)->walkable = false;
    EXPECT_FALSE(finder.FindPath(Centre(0, 0), Centre(255, 255))) << "every cell blocked";
}

TEST_F(PathFindingTest, WalkabilityIsReadAfreshAndAReshapedGridGetsNewNodes)
{
    TestTables()
        .Table<GridSOConfig>(
            R"([{"id": 3, "width": 4, "height": 3, "cellSize": 2, "origin": {"x": -4, "y": 1, "z": 0}}])")
        .Install(m_Content.Path());
    using Manager = GridsManager<std::shared_ptr<Ground>>;
    // The cell function is handed over before the table has been read, so the grid exists only
    // some steps later and the test waits for it.
    Manager::InitGrid(3, [](GroundGrid&, int x, int y) {
        return std::make_shared<Ground>(x, y, 3, !(x == 1 && (y == 0 || y == 1)));
    });
    ASSERT_TRUE(StepUntil([] { return Manager::GetGrid() != nullptr; }));
    PathFindManager::SetPathGrid(Manager::GetGrid());
    PathFinding finder;
    // With origin (-4, 1, 0) and cell size 2, cell (x, y) has its centre at (2x - 3, 1, 2y + 1).
    // The request runs from cell (0, 0) to (3, 0) around the blocked (1, 0) and (1, 1). It passes
    // height 0, but the route carries the origin's height 1.
    const auto path = finder.FindPath({-3.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 1.0f});
    ASSERT_TRUE(path);
    EXPECT_EQ(*path,
              (std::vector<Engine::Vector3>{{-3, 1, 1}, {-3, 1, 3}, {-1, 1, 5}, {1, 1, 3}, {3, 1, 1}}));
    // This was the last open cell of column 1, so the left and the right side are now separated.
    Manager::GetGrid()->GetGridObject(1, 2)->walkable = false;
    EXPECT_FALSE(finder.FindPath({-3.0f, 0.0f, 1.0f}, {3.0f, 0.0f, 1.0f}));

    // As many cells in another shape: the route must use the new cells' coordinates.
    const std::unique_ptr<GroundGrid> tall = MakeGrid(2, 3, {});
    PathFindManager::SetPathGrid(tall.get());
    ASSERT_TRUE(finder.FindPath(Centre(0, 0), Centre(1, 2)));
    // Both grids have 6 cells, so a comparison of the node count cannot tell them apart. Index 5
    // is cell (1, 2) in the tall grid but (2, 1) in this one.
    const std::unique_ptr<GroundGrid> wide = MakeGrid(3, 2, {{1, 0}});
    PathFindManager::SetPathGrid(wide.get());
    const auto across = finder.FindPath(Centre(0, 0), Centre(2, 0));
    ASSERT_TRUE(across);
    EXPECT_EQ(*across, Centres({{0, 0}, {1, 1}, {2, 0}}));
    const std::unique_ptr<GroundGrid> large = MakeGrid(9, 9, {});
    PathFindManager::SetPathGrid(large.get());
    const auto far = finder.FindPath(Centre(0, 0), Centre(8, 0));
    ASSERT_TRUE(far);
    // Eight straight steps, so nine cells including both ends. Going from 6 to 81 cells also
    // requires more nodes than before.
    EXPECT_EQ(far->size(), 9u);
    EXPECT_TRUE(m_Console.Errors().empty());
}

TEST_F(PathFindingTest, ThePathGridSeesPointersAsTheSameObjectsAndValuesAsCopies)
{
    // Each Stone reports cell (0, 0) and index 0, wherever it stands in the grid. A route to the
    // neighbouring cell is found all the same.
    struct Stone final : IPathNode
    {
        bool walkable = true;
        bool IsWalkable() const override { return walkable; }
        int GetGridX() const override { return 0; }
        int GetGridY() const override { return 0; }
        int GetNodeIndex() const override { return 0; }
    };
    Grid<Stone> values(2, 1, 1.0f, Engine::Vector3(0.0f), [](auto&, int, int) { return Stone{}; });
    PathFindManager::SetPathGrid(&values);
    Stone blocked;
    blocked.walkable = false;
    values.SetGridObject(1, 0, blocked);
    PathFinding finder;
    EXPECT_TRUE(finder.FindPath(Centre(0, 0), Centre(1, 0))) << "the copy was taken before the change";

    Grid<std::shared_ptr<Ground>> pointers(2, 1, 1.0f, Engine::Vector3(0.0f), [](auto&, int x, int) {
        return x == 1 ? nullptr : std::make_shared<Ground>(x, 0, 1, true);
    });
    PathFindManager::SetPathGrid(&pointers);
    EXPECT_FALSE(finder.FindPath(Centre(0, 0), Centre(1, 0))) << "a missing cell object cannot be walked";
    // The cast gives the null pointer a grid type, without which the call could not tell what kind
    // of grid is meant.
    PathFindManager::SetPathGrid(static_cast<const GroundGrid*>(nullptr));
    EXPECT_EQ(PathFindManager::GetPathGrid()->GetWidth(), 2) << "null keeps the path grid";
}

TEST_F(PathFindingTest, NodeArraysFollowThePathGrid)
{
    EXPECT_FALSE(PathFindManager::GetPathNodes());
    EXPECT_EQ(m_Console.Count("Path finding manager no set path grid!"), 1);
    const std::unique_ptr<GroundGrid> grid = MakeGrid(3, 2, {{2, 1}});
    PathFindManager::SetPathGrid(grid.get());
    auto nodes = PathFindManager::GetPathNodes();
    ASSERT_TRUE(nodes);
    ASSERT_EQ(nodes->size(), 6u);
    const PathNode& last = (*nodes)[5];
    // Index 5 is the last cell, (2, 1). An unreached node starts with cost 1000000 and twice that
    // as its total, the same start values the list search uses.
    EXPECT_EQ(std::tuple(last.gridX, last.gridY, last.index, last.isWalkable, last.gCost, last.fCost),
              std::tuple(2, 1, 5, false, 1000000, 2000000));

    (*nodes)[0].Synchronize(3, 1, 2, 3);
    grid->GetGridObject(2, 1)->walkable = true;
    PathFindManager::SynchronizePathGrid(&*nodes);
    EXPECT_EQ((*nodes)[0].preNodeIndex, -1);
    EXPECT_TRUE((*nodes)[5].isWalkable);
    // An array shorter than the grid is reported with both sizes, 6 and 4, and its first node is
    // still expected to hold the unreached cost.
    std::vector<PathNode> shorter(4);
    PathFindManager::SynchronizePathGrid(&shorter);
    EXPECT_EQ(m_Console.Count("Path finding manager synchronize grid failure: path=6 nodes=4"), 1);
    EXPECT_EQ(shorter[0].gCost, 1000000);

    int index = 0;
    EXPECT_TRUE(PathFindManager::GetPathNodeIndex(2, 1, index));
    EXPECT_EQ(index, 5);
    // Width 3 ends at x 2, so this cell is outside. Failure overwrites the output with -1, or with
    // the zero vector in the position query, so no old value survives.
    EXPECT_FALSE(PathFindManager::GetPathNodeIndex(3, 0, index));
    EXPECT_EQ(index, -1);
    Engine::Vector3 position{1.0f};
    EXPECT_FALSE(PathFindManager::GetPathPosition(-1, 0, position));
    EXPECT_EQ(position, Engine::Vector3(0.0f));

    PathNode node;
    // Any negative index means no predecessor and is stored as -1, so a comparison with -1 is
    // enough.
    node.SetPreNodeIndex(-5);
    EXPECT_EQ(node.GetPreNodeIndex(), -1);
    EXPECT_FALSE(node.ExistPreNode());
}

TEST(PathFindUtilsTest, CostsAndPositionsFollowTheirMetrics)
{
    const struct
    {
        Cell a;
        Cell b;
        int mode;
        int cost;
    } costs[] = {
        {{0, 0}, {3, 1}, 0, 34}, {{0, 0}, {-4, -4}, 0, 56}, {{2, 2}, {2, 2}, 0, 0}, {{0, 0}, {3, 1}, 1, 4},
        {{0, 0}, {3, 1}, 2, 3},  {{0, 0}, {3, 4}, 2, 5},    {{0, 0}, {1, 1}, 2, 1}, {{0, 0}, {3, 1}, 3, 34},
        {{0, 0}, {3, 1}, 9, 34}, {{0, 0}, {3, 4}, 4, 5},
    };
    for (const auto& [a, b, mode, cost] : costs)
        EXPECT_EQ(PathFindUtils::CalculateDistanceCost(a, b, static_cast<PathFindMode>(mode)), cost) << mode;
    PathNode a;
    PathNode b;
    b.gridX = 3;
    b.gridY = 1;
    EXPECT_EQ(PathFindUtils::CalculateDiagonalCost(a, b), 34);

    // Five points in an open row end at position 4. A loop adds the way back to the first point
    // and ends at 5, but a single point has no length even as a loop.
    EXPECT_EQ(PathFindUtils::CalculatePosLimit(5, false), 4.0f);
    EXPECT_EQ(PathFindUtils::CalculatePosLimit(5, true), 5.0f);
    EXPECT_EQ(PathFindUtils::CalculatePosLimit(1, true), 0.0f);
    EXPECT_EQ(PathFindUtils::CalculatePathLength(5, false), 5.0f);
    const struct
    {
        float value;
        float limit;
        bool loop;
        float position;
        float distance;
    } positions[] = {
        {7.5f, 5, true, 2.5f, 2.5f}, {-1, 5, true, 4, 4},  {7.5f, 5, false, 5, 5}, {-1, 5, false, 0, 0},
        {3, 0, true, 0, 0},          {12, 5, true, 2, 2},  {-2, 5, true, 3, 3},    {6, 5, false, 5, 5},
        {NAN, 5, false, 5, 5},       {3, -2, false, 0, 0},
    };
    for (const auto& [value, limit, loop, position, distance] : positions)
    {
        EXPECT_EQ(PathFindUtils::StandardizePosition(value, limit, loop), position) << value << " " << limit;
        EXPECT_EQ(PathFindUtils::StandardizeDistance(value, limit, loop), distance) << value << " " << limit;
    }
}

} // namespace
} // namespace Orvane::Tests
