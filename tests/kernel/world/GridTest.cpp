/*
 * Tests a two-dimensional grid laid over the x and z axes, and the static manager that builds one
 * from a table row. Most grids are filled by a factory that stores each cell's own coordinates, so
 * a returned value shows directly which cell was visited. Queries come as optional results or as
 * Fill calls on a caller's list, and the tests pin down the visiting order and what happens to
 * that list on failure. The manager tests build their grid over several frames and release it
 * through `Exit`.
 */
#include "kernel/world/Grid.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/world/GridsManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <limits>

namespace Orvane::Tests
{
namespace
{

using Cell = Engine::Vector2Int;

Grid<Cell>::Factory Coordinates()
{
    return [](Grid<Cell>&, int x, int y) { return Cell(x, y); };
}

/// A cell object that passes a filter when its tag is among the conditions.
struct Tile final : IGridObject
{
    Tile(int x, int y, int tag) : cell(x, y), tag(tag) {}

    void Reset() override { tag = 0; }
    // The first condition must hold an int, since `std::any_cast` throws on any other type. An
    // empty list of conditions passes nothing.
    bool Filter(std::span<const std::any> conditions) override
    {
        ++filtered;
        return !conditions.empty() && std::any_cast<int>(conditions.front()) == tag;
    }

    Cell cell;
    int tag = 0;
    int filtered = 0;
};

// Turns a missing result into an empty list, so the two can't be told apart afterwards. Tests for
// failure therefore check the optional itself.
std::vector<Cell> Cells(const std::optional<std::vector<Cell>>& cells)
{
    return cells.value_or(std::vector<Cell>{});
}

TEST(GridTest, PositionsBecomeCellsAndBack)
{
    // The grid spans -10 to 10 on x and z. A position maps to floor((p + 10) / 2): 9.99 gives 9,
    // and -10.01 gives -1 rather than 0, which truncation would produce. The height plays no part.
    const Grid<Cell> grid(10, 10, 2.0f, {-10.0f, 0.0f, -10.0f}, Coordinates());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Huge and infinite positions are held at plus or minus 2^30 and NaN goes to the negative end,
    // so the conversion to int stays defined. The cell is written even when the position is
    // outside.
    const struct
    {
        Engine::Vector3 position;
        Cell cell;
        bool inside;
    } cases[] = {
        {{-10, 5, -10}, {0, 0}, true},
        {{9.99f, 0, 9.99f}, {9, 9}, true},
        {{-10.01f, 0, 0}, {-1, 5}, false},
        {{nan, 0, 0}, {-(1 << 30), 5}, false},
        {{inf, 0, -inf}, {1 << 30, -(1 << 30)}, false},
        {{1e30f, 0, -1e30f}, {1 << 30, -(1 << 30)}, false},
    };
    for (const auto& [position, cell, inside] : cases)
    {
        int x = 0;
        int y = 0;
        EXPECT_EQ(grid.GetGridPosition(position, x, y), inside) << position.x;
        EXPECT_EQ(Cell(x, y), cell) << position.x;
        EXPECT_EQ(grid.Contains(position), inside);
        // Outside the grid a default value comes back, which here looks the same as cell (0, 0).
        EXPECT_EQ(grid.GetGridObject(position), inside ? cell : Cell(0, 0));
    }
    // The centre lies half a cell in from the corner: -10 + 0.5 * 2 = -9.
    EXPECT_EQ(grid.GetCenterPosition(0, 0), Engine::Vector3(-9.0f, 0.0f, -9.0f));
    EXPECT_EQ(grid.GetRealWidth(), 20.0f);
    EXPECT_FALSE(grid.GetOccupationGrid(Engine::Vector3(nan, 0.0f, nan), GridOccupation::TwentyFive));
}

TEST(GridTest, FootprintsAndNeighboursVisitCellsInTheirOrder)
{
    const Grid<Cell> grid(10, 10, 1.0f, Engine::Vector3(0.0f), Coordinates());
    // Cells beyond the edge are dropped, so a corner keeps four of the nine.
    EXPECT_EQ(Cells(grid.GetOccupationGrid(0, 0, GridOccupation::Nine)),
              (std::vector<Cell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    // Both offsets run 0, +1, -1, with x changing fastest. The centre comes first, which callers
    // can rely on.
    EXPECT_EQ(Cells(grid.GetOccupationGrid(5, 5, GridOccupation::Nine)),
              (std::vector<Cell>{{5, 5}, {6, 5}, {4, 5}, {5, 6}, {6, 6}, {4, 6}, {5, 4}, {6, 4}, {4, 4}}));
    // An even footprint has no middle cell; the size of four extends from the given cell towards
    // larger x and y.
    EXPECT_EQ(Cells(grid.GetOccupationGrid(3, 3, GridOccupation::Four)),
              (std::vector<Cell>{{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
    // The cell (5, 5) is far enough from the edges for even 25 cells to fit, so the counts are
    // complete. A value outside the enumeration gives -1 and no footprint.
    const struct
    {
        GridOccupation occupation;
        int count;
    } footprints[] = {{GridOccupation::Single, 1},      {GridOccupation::Four, 4},
                      {GridOccupation::Nine, 9},        {GridOccupation::Sixteen, 16},
                      {GridOccupation::TwentyFive, 25}, {static_cast<GridOccupation>(5), -1}};
    for (const auto& [occupation, count] : footprints)
    {
        EXPECT_EQ(Grid<Cell>::OccupationCount(occupation), count);
        const auto cells = grid.GetOccupationGrid(5, 5, occupation);
        EXPECT_EQ(cells ? static_cast<int>(cells->size()) : -1, count);
    }
    EXPECT_EQ(Cells(grid.GetNeighborGrid(0, 0)), (std::vector<Cell>{{1, 0}, {0, 1}, {1, 1}}));
    EXPECT_EQ(Cells(grid.GetNeighborAndSelfGrid(0, 0)), (std::vector<Cell>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    EXPECT_FALSE(grid.FillOccupationGrid(nullptr, 0, 0, GridOccupation::Single));

    const Grid<Cell> single(1, 1, 1.0f, Engine::Vector3(0.0f), Coordinates());
    EXPECT_FALSE(single.GetNeighborGrid(0, 0));
    std::vector<Cell> list{{7, 7}};
    // The list is emptied even though the call fails, because a single cell has no neighbours.
    EXPECT_FALSE(single.FillNeighborGrid(&list, 0, 0));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(single.FillNeighborAndSelfGrid(&list, Engine::Vector3(0.5f)));
    EXPECT_EQ(list, (std::vector<Cell>{{0, 0}}));
}

TEST(GridTest, SymmetryAndHalvesFollowTheirOwnRules)
{
    const Grid<Cell> grid(8, 7, 1.0f, Engine::Vector3(0.0f), Coordinates());
    // The mirrored index is the size minus the index: 8 - 0 = 8 on x and 7 - 3 = 4 on y. An index
    // outside the grid, such as 8 or -2, comes back unchanged.
    EXPECT_EQ(grid.GetSymmetryGridX(0), 8);
    EXPECT_EQ(grid.GetSymmetryGridX(8), 8);
    EXPECT_EQ(grid.GetSymmetryGridX(-2), -2);
    EXPECT_EQ(grid.GetSymmetryGridY(3), 4);
    const Grid<Cell> odd(7, 7, 1.0f, Engine::Vector3(0.0f), Coordinates());
    // For seven columns the half covers 0 to 2, so the middle column 3 is left out. Only one axis
    // is tested, x by default and y when the last argument is false, which is why 99 on the other
    // axis does no harm.
    EXPECT_FALSE(odd.ContainsHalfGrid(3, 99));
    EXPECT_TRUE(odd.ContainsHalfGrid(2, 99));
    EXPECT_TRUE(odd.ContainsHalfGrid(99, 2, false));
}

TEST(GridTest, SettingACellInsideRaisesOneEventWithTheGridAsSender)
{
    Grid<Cell> grid(5, 5, 1.0f, Engine::Vector3(0.0f), Coordinates());
    std::vector<std::pair<const Grid<Cell>*, Cell>> raised;
    grid.onGridObjectChanged.Add([&](const Grid<Cell>& sender, const GridObjectChangedArgs& args) {
        raised.emplace_back(&sender, Cell(args.x, args.y));
    });
    // A write outside the grid is dropped without raising the event.
    grid.SetGridObject(-1, 0, Cell(9, 9));
    EXPECT_TRUE(raised.empty());
    grid.SetGridObject(2, 3, Cell(9, 9));
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, &grid);
    EXPECT_EQ(raised[0].second, Cell(2, 3));
    EXPECT_EQ(grid.GetGridObject(2, 3), Cell(9, 9));

    grid.GridObjectReset();
    // The reset doesn't run the factory again, which would have given (2, 3).
    EXPECT_EQ(grid.GetGridObject(2, 3), Cell(0, 0)) << "a plain value goes back to its default";
}

TEST(GridTest, CellObjectsAreFilteredAndResetButPlainValuesAreNot)
{
    Grid<std::shared_ptr<Tile>> grid(4, 4, 1.0f, Engine::Vector3(0.0f), [](auto&, int x, int y) {
        // Column 1 gets tag 7 and the other cells tag 0, while (3, 3) has no object at all and
        // checks that null cells are handled.
        return x == 3 && y == 3 ? nullptr : std::make_shared<Tile>(x, y, x == 1 ? 7 : 0);
    });
    ASSERT_TRUE(grid.IsGridObject());
    const std::any seven[] = {7};
    const auto passed = grid.GetFilterGrid(1, 1, GridOccupation::Nine, seven);
    ASSERT_TRUE(passed);
    // Of the nine cells around (1, 1), three lie in column 1. They arrive in footprint order: y =
    // 1, then 2, then 0.
    ASSERT_EQ(passed->size(), 3u);
    EXPECT_EQ((*passed)[0]->cell, Cell(1, 1));
    EXPECT_EQ((*passed)[1]->cell, Cell(1, 2));
    EXPECT_EQ((*passed)[2]->cell, Cell(1, 0));
    EXPECT_FALSE(grid.GetFilterGrid(3, 3, GridOccupation::Single, seven)) << "a missing cell object fails";

    grid.GridObjectReset();
    EXPECT_EQ(grid.GetGridObject(1, 1)->tag, 0);
    // After the reset every tag is 0, and a filter that passes nothing returns no result rather
    // than an empty list.
    EXPECT_FALSE(grid.GetFilterGrid(1, 1, GridOccupation::Nine, seven));

    Grid<Cell> plain(2, 2, 1.0f, Engine::Vector3(0.0f), Coordinates());
    EXPECT_FALSE(plain.IsGridObject());
    std::vector<Cell> list{{1, 1}};
    // Plain values can't be filtered, and the call gives up before it clears the list, unlike the
    // neighbour query on a single cell.
    EXPECT_FALSE(plain.FillFilterGrid(&list, 0, 0, GridOccupation::Four, seven));
    EXPECT_EQ(list.size(), 1u) << "untouched";
}

TEST(GridTest, AGridWithoutCellsContainsNothing)
{
    // Each case has one size of zero or less.
    const struct
    {
        int width;
        int height;
        float cellSize;
    } cases[] = {{0, 5, 1.0f}, {5, 0, 1.0f}, {-3, 5, 1.0f}, {5, 5, 0.0f}, {5, 5, -1.0f}};
    for (const auto& [width, height, cellSize] : cases)
    {
        int made = 0;
        Grid<Cell> grid(width, height, cellSize, Engine::Vector3(0.0f), [&](auto&, int x, int y) {
            ++made;
            return Cell(x, y);
        });
        // The factory isn't called for such a grid, and the writes and resets below must simply do
        // nothing.
        EXPECT_EQ(made, 0);
        EXPECT_FALSE(grid.Contains(0, 0));
        EXPECT_FALSE(grid.Contains(Engine::Vector3(0.5f)));
        EXPECT_FALSE(grid.GetNeighborAndSelfGrid(0, 0));
        grid.SetGridObject(0, 0, Cell(1, 1));
        grid.GridObjectReset();
    }
}

class GridsManagerTest : public KernelTest
{
protected:
    // The manager's grid is static and would otherwise outlive the test and reach the next one.
    ~GridsManagerTest() override { GridsManager<Cell>::Exit(); }
};

TEST_F(GridsManagerTest, BuildsTheGridOfATableRowAndRefusesBadRows)
{
    TestTables()
        .Table<GridSOConfig>(
            R"([{"id": 1, "width": 4, "height": 3, "cellSize": 2, "origin": {"x": -4, "y": 1, "z": 0}},
                                 {"id": 7, "width": 0}])")
        .Install(m_Content.Path());
    int x = 0;
    int y = 0;
    // Before a grid exists the manager gives (-1, -1) for the cell and default values elsewhere,
    // and it leaves a caller's list as it was.
    EXPECT_FALSE(GridsManager<Cell>::GetGridPosition(Engine::Vector3(0.0f), x, y));
    EXPECT_EQ(Cell(x, y), Cell(-1, -1));
    EXPECT_EQ(GridsManager<Cell>::GetCenterPosition(3, 4), Engine::Vector3(0.0f));
    EXPECT_EQ(GridsManager<Cell>::GetGridObject(Engine::Vector3(0.0f)), Cell(0, 0));
    std::vector<Cell> list{{5, 5}};
    EXPECT_FALSE(GridsManager<Cell>::FillNeighborGrid(&list, Engine::Vector3(0.0f)));
    EXPECT_EQ(list.size(), 1u);

    // Row id 0 is rejected at once, before any frame is stepped.
    GridsManager<Cell>::InitGrid(0, Coordinates());
    EXPECT_EQ(m_Console.Count("Initialize grid parameter is invalid!"), 1);
    GridsManager<Cell>::InitGrid(1, Coordinates());
    // The grid isn't ready when `InitGrid` returns, so frames have to run until it appears.
    ASSERT_TRUE(StepUntil([] { return GridsManager<Cell>::GetGrid() != nullptr; }));
    const Grid<Cell>* grid = GridsManager<Cell>::GetGrid();
    EXPECT_EQ(grid->GetWidth(), 4);
    EXPECT_EQ(grid->GetHeight(), 3);
    // With the origin at (-4, 1, 0) and cells of 2, x gives (-3 + 4) / 2 = 0.5, cell 0, and z
    // gives 5 / 2 = 2.5, cell 2.
    EXPECT_TRUE(GridsManager<Cell>::GetGridPosition(Engine::Vector3(-3.0f, 0.0f, 5.0f), x, y));
    EXPECT_EQ(Cell(x, y), Cell(0, 2));
    // The centre of cell (1, 0) is -4 + 1.5 * 2 = -1 on x and 0.5 * 2 = 1 on z, and its height
    // comes from the origin.
    EXPECT_EQ(GridsManager<Cell>::GetCenterPosition(1, 0), Engine::Vector3(-1.0f, 1.0f, 1.0f));

    // Row 7 exists but has a width of 0, and row 8 isn't in the table; each failure has its own
    // message, and neither replaces the grid already built.
    GridsManager<Cell>::InitGrid(7, Coordinates());
    GridsManager<Cell>::InitGrid(8, Coordinates());
    StepFrames(2);
    EXPECT_EQ(m_Console.Count("Initialize grid config parameter is invalid: 7"), 1);
    EXPECT_EQ(m_Console.Count("Initialize grid config cannot be found: 8"), 1);
    EXPECT_EQ(GridsManager<Cell>::GetGrid(), grid) << "a failed build keeps the grid";

    GridsManager<Cell>::Exit();
    EXPECT_FALSE(GridsManager<Cell>::Contains(0, 0));
}

} // namespace
} // namespace Orvane::Tests
