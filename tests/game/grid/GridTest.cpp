/*
 * Drives the grid, the path search, the map ranges and the debug drawing through a running game
 * world and checks what the cells, callbacks and logged errors show. Most calls to GridManager and
 * PathManager queue work that takes effect while frames run, so the tests put frames between
 * asking and checking, and the number of frames is often part of what they check. With cell size
 * 2, cell (x, y) covers world x from 2x to 2x + 2 and world z likewise for y. A cell's state reads
 * 0 when blank, 1 when claimed by an occupier and 5 when it is an obstacle. ListSearch is a plain
 * search whose routes serve as the expected answers for PathManager.
 */
#include "engine/render/Graphics.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/grid/GridDebugSystems.h"
#include "game/grid/GridManager.h"
#include "game/grid/GridUtils.h"
#include "game/grid/MapManager.h"
#include "game/grid/PathManager.h"
#include "game/grid/PathSystems.h"
#include "game/ground/movement/SteerComponents.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/MapSOConfig.h"
#include "kernel/world/PathFindUtils.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <map>
#include <random>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

using testing::ElementsAreArray;
using testing::HasSubstr;

/// A 5 × 5 grid of cell size 2 at the origin, in the core and battle groups.
class GridTest : public GameWorldTest
{
protected:
    // The tables are installed before the first Get, so that the grid rows read are these. Row 1
    // is the usual grid, row 2 has a height of 0 so that it can be refused, and row 3 has unequal
    // sides, so that a mix-up of width and height shows.
    GridTest()
    {
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 5, "height": 5, "cellSize": 2},
                                     {"id": 2, "width": 4, "height": 0, "cellSize": 2},
                                     {"id": 3, "width": 16, "height": 12, "cellSize": 2}])")
            .Install(m_Content.Path());
        DataSOManager::Get<GridSOConfig>();
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        Frame(0.25);
    }

    // Asks for row 1 and lets two frames pass, so that a test starts with its 25 cells in place.
    // Calling it again in a test builds the grid anew.
    void InitGrid()
    {
        GridManager::InitGrid(1);
        Frame(0.25);
        Frame(0.25);
    }

    // Gathers each cell record with its entity. The list is apart from the query, so a caller may
    // destroy cells while walking it; to change a cell, go through cellEntity to the record in the
    // world.
    static std::vector<GridCell> Cells()
    {
        std::vector<GridCell> cells;
        Query<const GridCellComponent>(Entities()).ForEach([&](Entity entity, const GridCellComponent& cell) {
            cells.push_back({entity, cell});
        });
        return cells;
    }

    // Scans the whole grid for one position and returns the record in the world, not the list's
    // entry, so the reference must not outlive a change to the entities. If two cells share a
    // position the first one found is returned; if none has it, the throw fails the test.
    static const GridCellComponent& Cell(int x, int y)
    {
        for (const GridCell& cell : Cells())
        {
            if (cell.cellData.gridPosition == Vector2Int(x, y))
                return Entities().Get<GridCellComponent>(cell.cellEntity);
        }
        throw std::runtime_error("no cell");
    }

    static std::vector<Vector2Int> Positions(const std::vector<GridCell>& cells)
    {
        std::vector<Vector2Int> positions;
        positions.reserve(cells.size());
        for (const GridCell& cell : cells)
            positions.push_back(cell.cellData.gridPosition);
        return positions;
    }

    // Makes an entity that claims cells around its position, because the last argument to Born is
    // true. The claim shows in the cells only after frames have run, so callers run some before
    // they look.
    static Entity Occupier(const Vector3& position, GridOccupation occupation)
    {
        const Entity entity = Entities().Create();
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
        GridManager::Born(Entities(), entity, occupation, true);
        return entity;
    }

    /// Moves an occupier at once, its world matrix too.
    static void Place(Entity entity, const Vector3& position)
    {
        // The matrix is computed from the local transform, so the position has to be set first.
        // Both are written here so that a claim in the next frame sees the new place whichever of
        // the two it reads.
        LocalTransform& local = Entities().Get<LocalTransform>(entity);
        local.position = position;
        Entities().Get<LocalToWorld>(entity).value = local.ToMatrix();
    }

    static std::vector<Vector3> Centres(std::initializer_list<Vector2Int> cells)
    {
        std::vector<Vector3> centres;
        for (const Vector2Int& cell : cells)
            centres.push_back(GridManager::GridToWorldCenter(cell));
        return centres;
    }

    // As a member it is built before the fixture's constructor body runs, so errors logged during
    // setup are captured too and would upset the tests that list the errors exactly.
    ConsoleCapture m_Console;
};

// Row 0 is refused without a word, since the list of errors must match exactly and holds entries
// for 7 and 2 only. Row 7 is not in the table, and row 2 has no height.
TEST_F(GridTest, AGridRowMakesOneCellPerCellAndBadRowsAreRefused)
{
    GridManager::InitGrid(0);
    GridManager::InitGrid(7);
    GridManager::InitGrid(2);
    Frame(0.25);
    EXPECT_TRUE(Cells().empty());
    EXPECT_THAT(m_Console.Errors(),
                testing::ElementsAre(HasSubstr("Initialize grid config cannot be found: 7"),
                                     HasSubstr("Initialize grid config parameter is invalid: 2")));
    InitGrid();
    const std::vector<GridCell> cells = Cells();
    ASSERT_EQ(cells.size(), 25u);
    for (const GridCell& cell : cells)
    {
        // Cells are numbered column by column, with y running fastest: cell (2, 3) has index 2 * 5
        // + 3 = 13.
        EXPECT_EQ(cell.cellData.meshIndex, cell.cellData.gridPosition.x * 5 + cell.cellData.gridPosition.y);
        EXPECT_EQ(cell.cellData.state, 0);
    }
    InitGrid();
    EXPECT_EQ(Cells().size(), 25u) << "a second grid replaces the first";
}

TEST_F(GridTest, PositionsConvertToCellsAndBadFloatsLieOutside)
{
    InitGrid();
    // Division by 2 is rounded down, not towards zero: -4.5 gives -2.25 and so -3, while 9.9 gives
    // 4.95 and so 4. World z becomes the cell's y, and world y is ignored, as the 5 in the second
    // case shows. Values too large for a cell end at plus or minus 2^30, and NaN ends at the lower
    // limit, far outside any grid used here.
    const struct
    {
        Vector3 world;
        Vector2Int cell;
    } cases[] = {{{3.0f, 0.0f, 3.0f}, {1, 1}},
                 {{-0.1f, 5.0f, 0.0f}, {-1, 0}},
                 {{9.9f, 0.0f, 0.0f}, {4, 0}},
                 {{-4.0f, 0.0f, -4.5f}, {-2, -3}},
                 {{-0.0f, 0.0f, 1.999f}, {0, 0}},
                 {{std::nanf(""), 0.0f, 1e30f}, {-(1 << 30), 1 << 30}},
                 {{-1e30f, 0.0f, INFINITY}, {-(1 << 30), 1 << 30}}};
    for (const auto& [world, cell] : cases)
        EXPECT_EQ(GridManager::WorldToGridPosition(world), cell) << world.x << " " << world.z;
    EXPECT_EQ(GridManager::GridToWorldCenter({1, 1}), Vector3(3.0f, 0.0f, 3.0f));
    // Even a grid with no settings yields the two limits by the sign of the position, instead of a
    // cast of an out-of-range float to int, which C++ leaves undefined.
    const GridComponent empty{};
    EXPECT_EQ(GridUtils::WorldToGridPosition({1.0f, 0.0f, -1.0f}, empty), Vector2Int(1 << 30, -(1 << 30)));
}

TEST_F(GridTest, ConversionToCellsIsTheFloorOfTheQuotientForAnyCellSize)
{
    // The floor is taken from a truncation; it must be the quotient's floor for whole and broken quotients of
    // either sign, and the limit for those too large.
    std::mt19937 random(7);
    // The seed is fixed, so a failure comes back on the next run. The sizes below include whole,
    // broken and tiny ones: with 1e-40f most quotients overflow to infinity, and with 0x1p-100f
    // they are finite but far past the limit.
    std::uniform_real_distribution<float> length(-3000.0f, 3000.0f);
    for (const float cellSize : {1.0f, 2.0f, 0.5f, 0.25f, 1024.0f, 0x1p-100f, 3.0f, 0.1f, 1.5f, 1e-40f})
    {
        const GridComponent grid{.width = 1, .height = 1, .cellSize = cellSize};
        for (int sample = 0; sample < 2000; ++sample)
        {
            // Every fourth sample is a whole number of cells, where rounding down is easiest to
            // get wrong. With size 2 and a rounded length of -3, x is -6 and the quotient is
            // exactly -3; a conversion that took one off every negative value would answer -4.
            const float x = sample % 4 == 0 ? std::round(length(random)) * cellSize : length(random);
            const float quotient = x / cellSize;
            // The floor is clamped before the cast because a float beyond the range of int must
            // not be cast. Both limits are powers of two, so float holds them exactly. An infinite
            // quotient is settled by its sign.
            const int expected = std::isfinite(quotient)
                                     ? static_cast<int>(std::clamp(std::floor(quotient), -0x1p30f, 0x1p30f))
                                     : (quotient > 0.0f ? 1 << 30 : -(1 << 30));
            ASSERT_EQ(GridUtils::WorldToGridPosition({x, 0.0f, 0.0f}, grid).x, expected)
                << x << " in cells of " << cellSize;
        }
    }
}

TEST_F(GridTest, FootprintsAreClippedByTheGrid)
{
    const GridComponent grid{.width = 5, .height = 5, .cellSize = 2.0f};
    // Nine reaches one cell to each side of its anchor, so at (0, 0) only four of its cells are
    // inside. Four grows from the anchor towards higher x and y, so at (4, 4) only the anchor is
    // left. A footprint wholly outside and an occupation value of no known kind both give an empty
    // list. The order is checked too: x first, then y.
    const struct
    {
        Vector2Int anchor;
        GridOccupation occupation;
        std::vector<Vector2Int> cells;
    } cases[] = {{{0, 0}, GridOccupation::Nine, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
                 {{4, 4}, GridOccupation::Four, {{4, 4}}},
                 {{1, 1}, GridOccupation::Four, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
                 {{9, 9}, GridOccupation::TwentyFive, {}},
                 {{0, 0}, static_cast<GridOccupation>(7), {}}};
    for (const auto& [anchor, occupation, cells] : cases)
    {
        const GridUtils::FootprintList list = GridUtils::GetOccupiedCells(anchor, occupation, grid);
        EXPECT_THAT(std::vector<Vector2Int>(list.begin(), list.end()), ElementsAreArray(cells));
    }
    // Sixteen reaches one cell below its anchor and two above, so at (0, 0) the places 0 to 2
    // remain on each axis, 3 * 3 = 9.
    EXPECT_EQ(GridUtils::GetOccupiedCells({0, 0}, GridOccupation::Sixteen, grid).Length(), 9);
    // A range of 0 still gives the cell and its eight neighbours. From the corner, a range of 3
    // keeps 0 to 3 on each axis, 4 * 4 = 16.
    EXPECT_EQ(GridUtils::GetNeighborCells({2, 2}, 0, grid).Length(), 9);
    EXPECT_EQ(GridUtils::GetNeighborCells({0, 0}, 3, grid).Length(), 16);
    EXPECT_EQ(GridUtils::OccupationCount(static_cast<GridOccupation>(7)), -1);
}

// World (3, 3) lies in cell (1, 1), so a Four claims (1, 1) to (2, 2). After the entity is
// destroyed, its cells stay claimed for two frames and are blank after the third; code that reuses
// the place has to allow for that delay.
TEST_F(GridTest, AnOccupierClaimsItsCellsAndGivesThemBackTwoFramesAfterItIsDestroyed)
{
    InitGrid();
    const Entity building = Occupier({3.0f, 0.0f, 3.0f}, GridOccupation::Four);
    Frame(0.25);
    Frame(0.25);
    const std::vector<Vector2Int> claimed{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    for (const Vector2Int& cell : claimed)
    {
        EXPECT_EQ(Cell(cell.x, cell.y).state, 1);
        EXPECT_EQ(Cell(cell.x, cell.y).occupy, building);
    }
    // The occupier's own record must list the same cells as those marked in the grid, in the same
    // order.
    const GridOccupationComponent& occupation = Entities().Get<GridOccupationComponent>(building);
    EXPECT_THAT(std::vector<Vector2Int>(occupation.occupiedCells.begin(), occupation.occupiedCells.end()),
                ElementsAreArray(claimed));
    EXPECT_FALSE(GridManager::CheckBlankValid(Vector2Int(2, 2), GridOccupation::Single));
    EXPECT_TRUE(GridManager::CheckBlankValid(Vector2Int(3, 3), GridOccupation::Four));
    CellSet blanks;
    GridManager::FillBlanks(blanks);
    // Four of the 25 cells are claimed, which leaves 21.
    EXPECT_EQ(blanks.size(), 21u);

    // Destroyed before the frame, as if at the end of the previous one.
    Entities().Destroy(building);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Cell(1, 1).state, 1) << "the release request is still on its way";
    Frame(0.25);
    for (const Vector2Int& cell : claimed)
        EXPECT_EQ(Cell(cell.x, cell.y).state, 0);
    EXPECT_FALSE(Entities().Exists(building));
}

TEST_F(GridTest, TheBlankTestJudgesTheFootprintInsideTheGridAndFollowsTheCellsAsTheyChange)
{
    InitGrid();
    GridManager::AddObstacle(Vector2Int(1, 1));
    GridManager::AddObstacle(Vector2Int(4, 4));
    GridManager::InitObstacleGrid();
    Frame(0.25);
    // Only the part of a footprint inside the grid is judged. Nine at (0, 4) is reduced to (0, 3),
    // (0, 4), (1, 3) and (1, 4), and Four at (-1, -1) to the blank cell (0, 0). If nothing lies
    // inside, the answer is true as long as the grid has some blank cell.
    const struct
    {
        Vector2Int anchor;
        GridOccupation occupation;
        bool blank;
    } cases[] = {{{0, 0}, GridOccupation::Single, true},
                 {{0, 0}, GridOccupation::Four, false}, // (1, 1) is the fourth cell
                 {{2, 2}, GridOccupation::Four, true},
                 {{0, 4}, GridOccupation::Nine, true}, // over the edge: its four cells inside are blank
                 {{4, 0}, GridOccupation::Nine, true},
                 {{4, 3}, GridOccupation::Four, false}, // its only blocked cell, (4, 4), is its last inside
                 {{-1, -1}, GridOccupation::Four, true},
                 {{-3, 2}, GridOccupation::Four, true}, // wholly outside, on a grid with blank cells
                 {{9, 9}, GridOccupation::TwentyFive, true}};
    for (const auto& [anchor, occupation, blank] : cases)
        EXPECT_EQ(GridManager::CheckBlankValid(anchor, occupation), blank)
            << anchor.x << " " << anchor.y << " " << static_cast<int>(occupation);

    // Records changed in place are read as they are now.
    Entities().Get<GridCellComponent>(Cells()[0].cellEntity).state = 1;
    // The position is read from the entry itself, so the check does not depend on which cell the
    // query yields first.
    const Vector2Int first = Cells()[0].cellData.gridPosition;
    EXPECT_FALSE(GridManager::CheckBlankValid(first, GridOccupation::Single));
    Entities().Get<GridCellComponent>(Cells()[0].cellEntity).state = 0;
    EXPECT_TRUE(GridManager::CheckBlankValid(first, GridOccupation::Single));

    // Settings resized in place, with no row changed: the footprint is cut by the new size, and a place of
    // the larger grid that has no cell is not blank.
    GridComponent* const settings = Entities().Singleton<GridComponent>();
    ASSERT_NE(settings, nullptr);
    // Only the settings change; the cells keep the indexes they got with a height of 5. Worked out
    // with the new height, (0, 5) has index 5, which belongs to the blank cell (1, 0), and (1, 0)
    // has index 6, which belongs to the obstacle (1, 1). The two answers below hold only if such
    // stale indexes are not trusted.
    settings->height = 6;
    EXPECT_FALSE(GridManager::CheckBlankValid(Vector2Int(0, 5), GridOccupation::Single));
    EXPECT_TRUE(GridManager::CheckBlankValid(Vector2Int(1, 0), GridOccupation::Single));
    settings->height = 5;
    EXPECT_TRUE(GridManager::CheckBlankValid(Vector2Int(0, 5), GridOccupation::Single)); // outside again
    EXPECT_FALSE(GridManager::CheckBlankValid(Vector2Int(1, 1), GridOccupation::Single));

    // A second cell at a taken place that is blank makes the place blank; a place whose cell is gone is not.
    Entities().Create(BaseTag{}, GridCellComponent{.state = 0, .gridPosition = {1, 1}});
    EXPECT_TRUE(GridManager::CheckBlankValid(Vector2Int(1, 1), GridOccupation::Single));
    // The loop runs over the returned list and not over a live query, so destroying an entity
    // inside it does not disturb the walk.
    for (const GridCell& cell : Cells())
    {
        if (cell.cellData.gridPosition == Vector2Int(2, 2))
            Entities().Destroy(cell.cellEntity);
    }
    EXPECT_FALSE(GridManager::CheckBlankValid(Vector2Int(2, 2), GridOccupation::Single));
    EXPECT_TRUE(GridManager::CheckBlankValid(Vector2Int(2, 3), GridOccupation::Single));

    // With every cell taken, a footprint wholly outside is refused too.
    Query<GridCellComponent>(Entities()).ForEach([](GridCellComponent& cell) { cell.state = 5; });
    EXPECT_FALSE(GridManager::CheckBlankValid(Vector2Int(-3, 2), GridOccupation::Four));
    // The set starts with a stray entry, so an empty result shows that FillBlanks replaces the
    // contents instead of adding to them.
    CellSet blanks{{7, 7}};
    GridManager::FillBlanks(blanks);
    EXPECT_TRUE(blanks.empty());

    // A grid of another size: places that lay outside the first are inside it.
    GridManager::InitGrid(3);
    Frame(0.25);
    Frame(0.25);
    // The grid is now 16 by 12. Four at (14, 10) ends exactly on the last cell, (15, 11), and Nine
    // at (15, 11) hangs over the edge with four cells inside.
    EXPECT_TRUE(GridManager::CheckBlankValid(Vector2Int(14, 10), GridOccupation::Four));
    EXPECT_TRUE(GridManager::CheckBlankValid(Vector2Int(15, 11), GridOccupation::Nine));
    GridManager::FillBlanks(blanks);
    EXPECT_EQ(blanks.size(), 16u * 12u);
}

// Checks that a release covers what the occupier really claimed: nothing for an entity that did
// not ask for cells, and the larger footprint for one whose kind changed and which then claimed
// again.
TEST_F(GridTest, AnOccupierThatNeverClaimedFreesNothingAndAChangedKindReleasesItsOwnCells)
{
    InitGrid();
    const Entity holder = Occupier({1.0f, 0.0f, 1.0f}, GridOccupation::Single);
    Frame(0.25);
    Frame(0.25);
    const Entity idle = Entities().Create();
    BaseManager::Born(Entities(), idle);
    BaseManager::BornTransform(Entities(), idle, {9.0f, 0.0f, 9.0f}, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                               1.0f);
    // The false at the end means that no claim is made, so there is nothing to give back when this
    // entity is destroyed.
    GridManager::Born(Entities(), idle, GridOccupation::Nine, false);
    Frame(0.25);
    Entities().Destroy(idle);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Cell(0, 0).state, 1) << "an entity that never claimed must not free the anchor (0, 0)";

    const Entity grown = Occupier({5.0f, 0.0f, 5.0f}, GridOccupation::Single);
    Frame(0.25);
    Frame(0.25);
    // The kind is changed before Occupying, because the claim takes its footprint from the record.
    // World (5, 5) is cell (2, 2), so the claim grows from that one cell to (1, 1) to (3, 3).
    Entities().Get<GridOccupationComponent>(grown).occupation = GridOccupation::Nine;
    GridManager::Occupying(grown);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Cell(1, 1).state, 1);
    Entities().Destroy(grown);
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            EXPECT_EQ(Cell(x, y).state, 0) << x << ", " << y;
    EXPECT_EQ(Cell(0, 0).state, 1) << "the holder of (0, 0) lies outside the grown footprint";
    EXPECT_EQ(Cell(0, 0).occupy, holder);
}

// Fixes the outcome when several occupiers claim in one pass and one moves onto a cell that
// another is leaving. The result depends on the order of the requests and on each release using
// the state from the start of the pass.
TEST_F(GridTest, EachClaimOfAPassReleasesWhatItsOccupierHeldAsThePassBegan)
{
    InitGrid();
    const Entity first = Occupier({1.0f, 0.0f, 1.0f}, GridOccupation::Single);
    const Entity second = Occupier({5.0f, 0.0f, 5.0f}, GridOccupation::Single);
    const Entity still = Occupier({7.0f, 0.0f, 7.0f}, GridOccupation::Four);
    Frame(0.25);
    Frame(0.25);
    ASSERT_EQ(Cell(2, 2).occupy, second);

    // The first walks onto the second's cell as the second walks off it, in one pass. The second's release
    // is of what it held as the pass began, which the first has just taken.
    Place(first, {5.0f, 0.0f, 5.0f});
    Place(second, {9.0f, 0.0f, 1.0f});
    // The requests are taken in this order. The first frees (0, 0) and takes (2, 2); the second
    // then frees (2, 2), which it held at the start, and takes (4, 0). So (2, 2) ends blank with
    // no occupier, although the first one stands there.
    GridManager::Occupying(first);
    GridManager::Occupying(second);
    GridManager::Occupying(still);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Cell(0, 0).state, 0) << "the first's old cell";
    EXPECT_EQ(Cell(2, 2).state, 0);
    EXPECT_EQ(Cell(2, 2).occupy, Entity{});
    EXPECT_EQ(Cell(4, 0).occupy, second);
    for (const Vector2Int& cell : {Vector2Int(3, 3), Vector2Int(3, 4), Vector2Int(4, 3), Vector2Int(4, 4)})
        EXPECT_EQ(Cell(cell.x, cell.y).occupy, still) << "a claim again in place keeps its cells";

    // A cell that a release request freed is no longer the occupier's, and its next claim leaves it alone.
    GridManager::UnoccupationGrid({GridOccupation::Single, {4, 0}});
    Frame(0.25);
    EXPECT_EQ(Cell(4, 0).state, 0);
    // The obstacle marks the freed cell. If the second's next claim still released (4, 0), the
    // state would drop from 5 to 0 and the check below would catch it.
    GridManager::AddObstacle(Vector2Int(4, 0));
    GridManager::InitObstacleGrid();
    Frame(0.25);
    Frame(0.25);
    Place(second, {1.0f, 0.0f, 9.0f});
    GridManager::Occupying(second);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Cell(4, 0).state, 5);
    EXPECT_EQ(Cell(0, 4).occupy, second);
}

// The claim after a second Born must free the old cells although the new record knows nothing of
// them, and must not free cells that the old and new footprints share.
TEST_F(GridTest, ABornAgainOccupierReleasesTheCellsOfItsFirstFootprintInItsNextClaim)
{
    InitGrid();
    const Entity occupier = Occupier({3.0f, 0.0f, 3.0f}, GridOccupation::Single);
    Frame(0.25);
    Frame(0.25);
    ASSERT_EQ(Cell(1, 1).occupy, occupier);

    // Made anew as a larger occupier elsewhere: the new record has no list of what the first one claimed.
    GridManager::Born(Entities(), occupier, GridOccupation::Four, true);
    // The move comes after Born and before the frame, and the cells claimed are those at the new
    // place, (3, 3) to (4, 4). The claim thus takes the position that holds when the frame runs,
    // not the one at Born.
    Place(occupier, {7.0f, 0.0f, 7.0f});
    Frame(0.25);
    EXPECT_EQ(Cell(1, 1).state, 0);
    EXPECT_EQ(Cell(1, 1).occupy, Entity{});
    for (const Vector2Int& cell : {Vector2Int(3, 3), Vector2Int(3, 4), Vector2Int(4, 3), Vector2Int(4, 4)})
        EXPECT_EQ(Cell(cell.x, cell.y).occupy, occupier) << cell.x << ", " << cell.y;

    // Born again over its own footprint, to claim in place: the same cells stay its own.
    GridManager::Born(Entities(), occupier, GridOccupation::Four, true);
    Frame(0.25);
    for (const Vector2Int& cell : {Vector2Int(3, 3), Vector2Int(3, 4), Vector2Int(4, 3), Vector2Int(4, 4)})
        EXPECT_EQ(Cell(cell.x, cell.y).occupy, occupier) << cell.x << ", " << cell.y;
    CellSet blanks;
    GridManager::FillBlanks(blanks);
    // The count catches cells that the checks by position would miss: one left over from an
    // earlier claim would make it less than 21.
    EXPECT_EQ(blanks.size(), 21u);
}

TEST_F(GridTest, ObstaclesSurviveAResetAndAClaimOverwritesThem)
{
    InitGrid();
    const Entity building = Occupier({1.0f, 0.0f, 1.0f}, GridOccupation::Single);
    Frame(0.25);
    Frame(0.25);
    // A position added twice and one outside the grid are both accepted; neither disturbs the
    // obstacle at (3, 3).
    GridManager::AddObstacle(Vector2Int(3, 3));
    GridManager::AddObstacle(Vector2Int(3, 3));
    GridManager::AddObstacle(Vector2Int(9, 9));
    GridManager::InitObstacleGrid();
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Cell(3, 3).state, 5);
    // Reset blanks the claimed cell but puts the obstacles back. The occupier is not asked to
    // claim again by itself, so its cell stays blank until Occupying is called for it.
    GridManager::Reset();
    Frame(0.25);
    EXPECT_EQ(Cell(3, 3).state, 5);
    EXPECT_EQ(Cell(0, 0).state, 0);
    GridManager::Occupying(building);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Cell(0, 0).state, 1);
}

// Two frames run after the queries, and each count must still be 1, so a query is dropped once it
// has been answered.
TEST_F(GridTest, QueriesAreAnsweredOnceInTheNextUpdate)
{
    InitGrid();
    int occupationCalls = 0;
    std::vector<GridCell> occupationAnswer;
    auto occupation = std::make_shared<GridManager::FindRequest>();
    occupation->findMode = GridManager::FindMode::Occupation;
    occupation->occupation = GridOccupation::Nine;
    occupation->uniqueID = 1;
    occupation->position = {1.0f, 0.0f, 1.0f};
    occupation->completed = [&](const GridComponent&, const std::vector<GridCell>& cells) {
        ++occupationCalls;
        occupationAnswer = cells;
    };
    int directionCalls = 0;
    Vector2Int directionAnswer{-1, -1};
    auto direction = std::make_shared<GridManager::FindDirectionGrid>();
    direction->uniqueID = 2;
    direction->position = {5.0f, 0.0f, 5.0f};
    // The vector is five units long but the answer is the next cell, from (2, 2) to (2, 1): only
    // its direction counts.
    direction->direction = {0.0f, 0.0f, -5.0f};
    direction->completed = [&](const GridComponent&, const GridCell& cell) {
        ++directionCalls;
        directionAnswer = cell.cellData.gridPosition;
    };
    // A copy with its own id that shares the same callback. A direction of zero points to no cell,
    // so it gets no answer; if it did, directionCalls would be 2.
    auto zero = std::make_shared<GridManager::FindDirectionGrid>(*direction);
    zero->uniqueID = 3;
    zero->direction = Vector3(0.0f);
    GridManager::FindGrid(occupation);
    GridManager::FindGrid(direction);
    GridManager::FindGrid(zero);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(occupationCalls, 1);
    EXPECT_THAT(Positions(occupationAnswer),
                ElementsAreArray(std::vector<Vector2Int>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    EXPECT_EQ(directionCalls, 1);
    EXPECT_EQ(directionAnswer, Vector2Int(2, 1));
}

TEST_F(GridTest, ACallbackMayQueueAnotherQueryAndAThrowingOneIsLogged)
{
    InitGrid();
    std::vector<std::uint32_t> answered;
    // This request is made first because the callback of the other one refers to it. It notes its
    // answer before it throws, so the test can see both the call and the logged error.
    auto second = std::make_shared<GridManager::FindRequest>();
    second->uniqueID = 2;
    second->position = {5.0f, 0.0f, 5.0f};
    second->completed = [&](const GridComponent&, const std::vector<GridCell>&) {
        answered.push_back(2);
        throw std::runtime_error("second fails");
    };
    auto first = std::make_shared<GridManager::FindRequest>();
    first->uniqueID = 1;
    first->position = {5.0f, 0.0f, 5.0f};
    first->completed = [&](const GridComponent&, const std::vector<GridCell>&) {
        answered.push_back(1);
        GridManager::FindGrid(second);
    };
    GridManager::FindGrid(first);
    // A single frame is enough for both answers: a query queued from inside a callback is answered
    // in the same update.
    Frame(0.25);
    EXPECT_THAT(answered, testing::ElementsAre(1, 2));
    EXPECT_THAT(m_Console.Errors(),
                testing::Contains(HasSubstr("Call find neighbor grid completed exception: second fails")));
}

// The wall covers x = 2 for y from 0 to 3, so (2, 4) is the one gap. The path runs from the start
// cell to the end cell, both included, and may step diagonally past the corner of an obstacle, as
// from (1, 3) to (2, 4).
TEST_F(GridTest, APathGoesAroundAWallAndNoneIsFoundThroughAClosedOne)
{
    InitGrid();
    for (int y = 0; y < 4; ++y)
        GridManager::AddObstacle(Vector2Int(2, y));
    GridManager::InitObstacleGrid();
    Frame(0.25);
    Frame(0.25);
    int calls = 0;
    std::vector<Vector3> path;
    PathManager::FindPath(1, {1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 1.0f}, [&](const std::vector<Vector3>& points) {
        ++calls;
        path = points;
    });
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(path, ElementsAreArray(
                          Centres({{0, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 3}, {3, 2}, {4, 1}, {4, 0}})));

    GridManager::AddObstacle(Vector2Int(2, 4));
    GridManager::InitObstacleGrid();
    Frame(0.25);
    Frame(0.25);
    PathManager::FindPath(1, {1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 1.0f},
                          [&](const std::vector<Vector3>&) { ++calls; });
    Frame(0.25);
    Frame(0.25);
    // The count stays at 1 because a search without a route does not call back. A caller that
    // waits for an answer must allow for getting none.
    EXPECT_EQ(calls, 1);
    GridManager::Reset();
    Frame(0.25);
    EXPECT_EQ(Cell(2, 4).state, 5);
}

// The refusals are, in order: an id of 0, equal start and end, an end in cell (9, 0), a start that
// is NaN, and a null entity. Each logs one error, and none calls back.
TEST_F(GridTest, BadPathRequestsAreRefusedAndOneCellRequestsAnswerAtOnce)
{
    InitGrid();
    int calls = 0;
    std::vector<Vector3> path;
    const PathManager::Completed callback = [&](const std::vector<Vector3>& points) {
        ++calls;
        path = points;
    };
    PathManager::FindPath(0, {1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 1.0f}, callback);
    PathManager::FindPath(1, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, callback);
    PathManager::FindPath(1, {1.0f, 0.0f, 1.0f}, {19.0f, 0.0f, 1.0f}, callback);
    PathManager::FindPath(1, {std::nanf(""), 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, callback);
    PathManager::FindPath(Entity{}, {1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 1.0f});
    Frame(0.25);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(
        m_Console.Errors(),
        testing::ElementsAre(
            HasSubstr("Find path parameter is invalid: 0"), HasSubstr("Find path parameter is invalid: 1"),
            HasSubstr("outside the grid range: (1.00, 0.00, 1.00) or (19.00, 0.00, 1.00)"),
            HasSubstr("outside the grid range"), HasSubstr("Find entity path parameter is invalid.")));
    // Both points differ but lie in cell (0, 0), so the answer comes inside the call, before any
    // frame. It is the exact end point and not the cell's centre, (1, 0, 1).
    PathManager::FindPath(1, {0.5f, 0.0f, 0.5f}, {1.5f, 0.0f, 1.5f}, callback);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(path, testing::ElementsAre(Vector3(1.5f, 0.0f, 1.5f)));
}

// World (9, 9) is the blocked cell (4, 4), the end of request 2 and the start of request 3.
// Request 4 comes last to show that neither the exception of the first nor the two without an
// answer stop the rest.
TEST_F(GridTest, AThrowingPathCallbackIsLoggedAndBlockedEndsGetNoAnswer)
{
    InitGrid();
    GridManager::AddObstacle(Vector2Int(4, 4));
    GridManager::InitObstacleGrid();
    Frame(0.25);
    Frame(0.25);
    std::vector<std::uint32_t> answered;
    PathManager::FindPath(1, {1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 1.0f}, [&](const std::vector<Vector3>&) {
        answered.push_back(1);
        throw std::runtime_error("first fails");
    });
    PathManager::FindPath(2, {1.0f, 0.0f, 1.0f}, {9.0f, 0.0f, 9.0f},
                          [&](const std::vector<Vector3>&) { answered.push_back(2); });
    PathManager::FindPath(3, {9.0f, 0.0f, 9.0f}, {1.0f, 0.0f, 1.0f},
                          [&](const std::vector<Vector3>&) { answered.push_back(3); });
    PathManager::FindPath(4, {1.0f, 0.0f, 9.0f}, {9.0f, 0.0f, 1.0f},
                          [&](const std::vector<Vector3>&) { answered.push_back(4); });
    Frame(0.25);
    EXPECT_THAT(answered, testing::ElementsAre(1, 4)) << "a blocked start or end gets no answer";
    EXPECT_THAT(m_Console.Errors(),
                testing::Contains(HasSubstr("Call path find completed exception: first fails")));
}

// At speed 2 a frame of 0.25 moves the walker by 0.5, along the centres at x = 1, 3 and 5.
TEST_F(GridTest, AnEntityWalksItsPathAtItsSpeedAndStopsAtTheEnd)
{
    InitGrid();
    const Entity walker = Entities().Create();
    BaseManager::Born(Entities(), walker);
    BaseManager::BornTransform(Entities(), walker, {1.0f, 0.0f, 1.0f}, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                               1.0f);
    Entities().Add(walker, MovableComponent{true});
    Entities().Add(walker, SpeedComponent::Birth(2.0f, 0.0f));
    PathManager::Born(Entities(), walker, {.addMove = 1, .turn = 0, .reachedDistance = 0.1f});
    // An index left at 2, as if from an earlier path. If the new path did not set it back, the
    // walker would skip straight to the last point.
    Entities().Get<PathMoveComponent>(walker).currentIndex = 2;
    PathManager::FindPath(walker, {1.0f, 0.0f, 1.0f}, {5.0f, 0.0f, 1.0f});
    Entities().SetEnabled<PathMoveTag>(walker, true);
    Frame(0.25);
    const auto& points = Entities().Get<PathPointBufElement>(walker);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].position, Vector3(3.0f, 0.0f, 1.0f));
    EXPECT_EQ(Entities().Get<PathMoveComponent>(walker).currentIndex, 0)
        << "a new path is walked from its start";
    std::vector<float> xs;
    // The limit of 14 ends the loop if the walker does not stop by itself; the expected list has
    // 11 entries.
    for (int frame = 0; frame < 14 && Entities().IsEnabled<PathMoveTag>(walker); ++frame)
    {
        Frame(0.25);
        xs.push_back(Entities().Get<LocalTransform>(walker).position.x);
    }
    // A frame that finds the current point reached goes on to the next point without moving, which
    // is why 1.0 comes first and 3.0 and 5.0 appear twice.
    EXPECT_THAT(xs, ElementsAreArray(std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f, 3.5f, 4.0f, 4.5f,
                                                        5.0f, 5.0f}));
    EXPECT_FALSE(Entities().IsEnabled<PathMoveTag>(walker));
    EXPECT_EQ(Entities().Get<PathMoveComponent>(walker).currentIndex, 0);
}

// The target is random, so the test checks only what must hold for any choice: the request for a
// target is used up, walking is switched on, and the path ends at the target.
TEST_F(GridTest, AWandererIsSentToAFreeCell)
{
    InitGrid();
    const Entity wanderer = Entities().Create();
    BaseManager::Born(Entities(), wanderer);
    BaseManager::BornTransform(Entities(), wanderer, {1.0f, 0.0f, 1.0f}, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                               1.0f);
    PathManager::Born(Entities(), wanderer, {.addMove = 1, .reachedDistance = 0.1f});
    PathManager::BornRandom(Entities(), wanderer);
    Entities().SetEnabled<PathRandomTag>(wanderer, true);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FALSE(Entities().IsEnabled<PathRandomTag>(wanderer));
    EXPECT_TRUE(Entities().IsEnabled<PathMoveTag>(wanderer));
    const Vector3 end = Entities().Get<PathRequestComponent>(wanderer).endPos;
    // Only a cell's centre is left unchanged by this conversion, so the equality shows that the
    // target is one.
    EXPECT_EQ(GridManager::WorldToGridWorldCenter(end), end);
    Frame(0.25);
    const auto& points = Entities().Get<PathPointBufElement>(wanderer);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.back().position, end);
}

/// The map table, with a closed map 1 and an infinite map 2.
class MapRangeTest : public GameWorldTest
{
protected:
    // Map 1 has a delay that a test can count in timer ticks; map 2 has the same size but is
    // infinite, so it must not register a range.
    MapRangeTest()
    {
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<MapSOConfig>(R"([{"id": 1, "mode": "Closed", "size": [6, 4, 0], "delay": 0.5},
                                    {"id": 2, "mode": "Infinite", "size": [6, 4, 0], "delay": 0}])")
            .Install(m_Content.Path());
        DataSOManager::Get<MapSOConfig>();
        CoreWorld();
    }

    // The buffer may not exist yet, in which case the singleton is null; an empty list then lets a
    // test ask before anything is registered.
    static std::vector<DetectionSteerBufElement> Detections()
    {
        const auto* detections = Entities().Singleton<DetectionSteerBufElement>();
        return detections ? std::vector<DetectionSteerBufElement>(detections->begin(), detections->end())
                          : std::vector<DetectionSteerBufElement>{};
    }

    static void Ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick)
            TimerManager::FrameTick();
    }
};

// The range is absent after 24 ticks and there after 26, so the delay of 0.5 runs out in between.
// Map 2 is infinite and map 9 has no row, so of the three loads just one range appears.
TEST_F(MapRangeTest, AClosedMapRegistersItsRectangleAfterItsDelay)
{
    MapManager::Load(1);
    MapManager::Load(2);
    MapManager::Load(9);
    Ticks(24);
    EXPECT_TRUE(Detections().empty());
    Ticks(2);
    const std::vector<DetectionSteerBufElement> detections = Detections();
    ASSERT_EQ(detections.size(), 1u);
    EXPECT_EQ(detections.front().id, -1);
    EXPECT_EQ(detections.front().detection.type, RangeType::Rectangle);
    EXPECT_EQ(detections.front().detection.size, Vector3(6.0f, 4.0f, 0.0f));
    // The rectangle is 6 wide and centred on the origin, so x = 5 is held back to half the width,
    // 3.
    EXPECT_EQ(detections.front().detection.RangePosition({5.0f, 0.0f, 0.0f}).x, 3.0f);
}

// Each load waits on its own timer. Exit must cancel both, and two loads of the same map are not
// merged. The 30 ticks go well past the delay, so a timer that was missed would show.
TEST_F(MapRangeTest, ExitCancelsEveryPendingRangeAndTwoLoadsRegisterTwo)
{
    MapManager::Load(1);
    MapManager::Load(1);
    MapManager::Exit();
    Ticks(30);
    EXPECT_TRUE(Detections().empty());
    MapManager::Load(1);
    MapManager::Load(1);
    Ticks(30);
    EXPECT_EQ(Detections().size(), 2u);
    EXPECT_EQ(MapManager::PendingCount(), 0);
}

TEST_F(GridTest, TheDebugViewsDrawTheCellsByStateAndThePathsPointToPoint)
{
    GridTest::InitGrid();
    EntityWorldManager::GetWorld().GetOrCreateSystem<GridDebugSystem>();
    EntityWorldManager::GetWorld().GetOrCreateSystem<PathDebugSystem>();
    Frame(0.25);
    EXPECT_TRUE(Graphics::LastDebugLines().empty()) << "showDebug is off";
    Entities().Singleton<GridComponent>()->showDebug = true;
    const Entity path = Entities().Create();
    BaseManager::Born(Entities(), path);
    Entities().Add<PathPointBufElement>(path);
    // Three points make two segments, from 1 to 3 and from 3 to 5.
    for (const float x : {1.0f, 3.0f, 5.0f})
        Entities().Append(path, PathPointBufElement{{x, 0.0f, 1.0f}});
    // This path is marked for removal. Drawing it would add the segment between its two points and
    // spoil the count below.
    const Entity removed = Entities().Create();
    BaseManager::Born(Entities(), removed);
    Entities().Add<PathPointBufElement>(removed);
    Entities().Append(removed, PathPointBufElement{{1.0f, 0.0f, 1.0f}});
    Entities().Append(removed, PathPointBufElement{{9.0f, 0.0f, 9.0f}});
    Entities().SetEnabled<RemoveTag>(removed, true);
    Frame(0.25);
    EXPECT_EQ(Graphics::LastDebugLines().size(), 25u * 2 + 2 + 2);
}

/// The search as a plain list: the lowest cost scanned from the front, the last entry moved into the place
/// of the one taken; the cells of the route, or none.
std::vector<Vector2Int> ListSearch(const std::vector<bool>& blocked, int width, int height, Vector2Int start,
                                   Vector2Int end)
{
    // f is g plus h, the cost so far plus the estimate to the end. The largest int for g means not
    // reached yet, so the first way into a cell is always cheaper; a pre of -1 marks the start of
    // a route.
    struct Node
    {
        int pre = -1;
        int g = std::numeric_limits<int>::max();
        int h = 0;
        int f = 0;
    };
    // Column by column, y fastest. With a height of 12, cell (2, 5) is 2 * 12 + 5 = 29, and 29 /
    // 12 = 2 and 29 % 12 = 5 give it back.
    const auto key = [height](Vector2Int cell) { return cell.x * height + cell.y; };
    std::map<int, Node> nodes;
    std::vector<int> open{key(start)};
    std::vector<int> closed;
    const int startCost = PathFindUtils::CalculateDiagonalCost(start, end);
    nodes[key(start)] = {-1, 0, startCost, startCost};
    const auto contains = [](const std::vector<int>& list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    while (!open.empty())
    {
        // The strict comparison keeps the earliest entry among equal costs. This matters because
        // many routes cost the same, and the comparison with PathManager is cell for cell.
        std::size_t lowest = 0;
        for (std::size_t place = 1; place < open.size(); ++place)
            if (nodes[open[place]].f < nodes[open[lowest]].f)
                lowest = place;
        const int current = open[lowest];
        if (current == key(end))
        {
            std::vector<Vector2Int> route;
            // The links run from the end back to the start, so each cell goes in at the front to
            // put the route in walking order.
            for (int at = current; at != -1; at = nodes[at].pre)
                route.insert(route.begin(), Vector2Int(at / height, at % height));
            return route;
        }
        // Filling the hole with the last entry changes the order of the list, and with it which of
        // two equal entries is taken later. Taking b from a, b, c, d leaves a, d, c; a plain erase
        // would leave a, c, d and could lead to another route.
        open[lowest] = open.back();
        open.pop_back();
        closed.push_back(current);
        const Vector2Int cell(current / height, current % height);
        // The order of the neighbours, dx outside and dy inside, sets the order in which they join
        // the open list, so it decides ties too.
        for (int dx = -1; dx <= 1; ++dx)
        {
            for (int dy = -1; dy <= 1; ++dy)
            {
                const Vector2Int next = cell + Vector2Int(dx, dy);
                if ((dx == 0 && dy == 0) || next.x < 0 || next.y < 0 || next.x >= width || next.y >= height ||
                    contains(closed, key(next)))
                    continue;
                if (!nodes.contains(key(next)))
                    nodes[key(next)] = {-1, std::numeric_limits<int>::max(),
                                        PathFindUtils::CalculateDiagonalCost(next, end), 0};
                // A blocked neighbour is closed at once and not looked at again. The start is not
                // tested against blocked, so the caller has to leave out blocked starts.
                if (blocked[key(next)])
                {
                    closed.push_back(key(next));
                    continue;
                }
                // A std::map keeps its references valid when entries are added, so node stays good
                // while other entries are looked up.
                Node& node = nodes[key(next)];
                const int tentative = nodes[current].g + PathFindUtils::CalculateDiagonalCost(cell, next);
                // An equal cost does not replace the way already known, so the first one found
                // stays.
                if (tentative >= node.g)
                    continue;
                node = {current, tentative, node.h, tentative + node.h};
                // A cell already in the open list keeps its place there and only its costs change;
                // adding it twice would alter the order.
                if (!contains(open, key(next)))
                    open.push_back(key(next));
            }
        }
    }
    return {};
}

// Compares 60 random requests on the 16 by 12 grid with ListSearch, cell for cell, so a faster
// open list in the path search must also settle ties as the scan does. The seed is fixed, so each
// run has the same obstacles and requests.
TEST_F(GridTest, PathsTakeTheRouteThatAScanOfTheOpenListTakes)
{
    constexpr int width = 16;
    constexpr int height = 12;
    constexpr int cells = width * height;
    GridManager::InitGrid(3);
    Frame(0.25);
    Frame(0.25);
    std::mt19937 random(5);
    std::vector<bool> blocked(cells);
    for (int index = 0; index < cells; ++index)
    {
        // About three cells in ten are blocked, which forces detours but leaves most cells
        // connected.
        blocked[index] = random() % 10 < 3;
        if (blocked[index])
            GridManager::AddObstacle(Vector2Int(index / height, index % height));
    }
    GridManager::InitObstacleGrid();
    Frame(0.25);
    Frame(0.25);

    std::vector<std::pair<Vector2Int, Vector2Int>> requests;
    while (requests.size() < 60)
    {
        const int start = static_cast<int>(random() % cells);
        const int end = static_cast<int>(random() % cells);
        // These pairs are left out because the two searches treat them differently: PathManager
        // refuses equal points and gives no answer for a blocked start or end, while ListSearch
        // would return a route of one cell or set out from the blocked start.
        if (start != end && !blocked[start] && !blocked[end])
            requests.emplace_back(Vector2Int(start / height, start % height),
                                  Vector2Int(end / height, end % height));
    }
    std::map<std::uint32_t, std::vector<Vector3>> answers;
    // Ids start at 1 because 0 is refused. The callback holds its id by value, since it runs in a
    // later frame when the loop has moved on.
    for (std::uint32_t id = 1; id <= requests.size(); ++id)
    {
        PathManager::FindPath(id, GridManager::GridToWorldCenter(requests[id - 1].first),
                              GridManager::GridToWorldCenter(requests[id - 1].second),
                              [&answers, id](const std::vector<Vector3>& points) { answers[id] = points; });
    }
    Frame(0.25);
    Frame(0.25);
    int routes = 0;
    for (std::uint32_t id = 1; id <= requests.size(); ++id)
    {
        const auto& [start, end] = requests[id - 1];
        std::vector<Vector3> expected;
        for (const Vector2Int& cell : ListSearch(blocked, width, height, start, end))
            expected.push_back(GridManager::GridToWorldCenter(cell));
        routes += expected.empty() ? 0 : 1;
        // A request without an answer has no entry, so the lookup makes an empty path, which
        // equals the empty route of ListSearch.
        EXPECT_EQ(answers[id], expected)
            << "from " << start.x << ", " << start.y << " to " << end.x << ", " << end.y;
    }
    // Two empty paths count as equal, so without this check the test could pass with hardly a
    // route compared.
    EXPECT_GT(routes, 40) << "most pairs are connected";
}

} // namespace
} // namespace Orvane::Tests
