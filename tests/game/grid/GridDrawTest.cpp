/*
 * Checks the grid overlay from mesh building through to drawn pixels. The fixture installs tables,
 * materials and shaders, starts the managers, sets up a camera over the grid and opens grid 1. Its
 * tests then show the lines or a range, run frames and inspect the mesh, the recorded draw calls
 * or the picture itself. The last test needs none of this and calls the mesh builders directly,
 * comparing vertex counts.
 */
#include "engine/base/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/grid/GridManager.h"
#include "game/grid/GridRangeManager.h"
#include "game/grid/GridUtils.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/Storers.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/TestTables.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

/// The 5 × 5 grid of cell size 2 with the sample's grid shader, a store holding the range material under
/// 1002, and an orthographic camera looking down on the grid's centre.
class GridDrawTest : public GameWorldTest
{
protected:
    GridDrawTest() : m_Window("Test", 100, 100) {}

    // The order matters: the content is installed before the managers that load from it, and the
    // materials, camera and battle systems are in place before the grid is opened. The closing
    // frame lets the systems handle the new grid before a test looks at it.
    void SetUp() override
    {
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<GridSOConfig>(R"([{"id": 1, "width": 5, "height": 5, "cellSize": 2}])")
            .Add("Grid.mat", Files::Read(CONTENT_FOLDER "/Materials/Grid.mat"))
            .Add("GridRange.mat", Files::Read(CONTENT_FOLDER "/Materials/GridRange.mat"))
            .Add("Shaders/UIGrid.glsl", Files::Read(CONTENT_FOLDER "/Shaders/UIGrid.glsl"))
            .Add("Shaders/UIGridRange.glsl", Files::Read(CONTENT_FOLDER "/Shaders/UIGridRange.glsl"))
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        DataSOManager::Get<GridSOConfig>();
        m_GridMaterial = AddressManager::LoadAssetSync<Material>("Grid.mat", m_GridHandle);
        const Ref<Material> range = AddressManager::LoadAssetSync<Material>("GridRange.mat", m_RangeHandle);
        const Ref<SceneObject> storer = SceneObject::Create("Storers");
        storer->AddComponent<MaterialConfigStorer>()->Add(1002, range);

        const Ref<SceneObject> camera = SceneObject::Create("Camera");
        camera->SetTag(std::string(Camera::mc_MainTag));
        // Five cells of size 2 make the grid 10 units wide, so its centre is at 5 on x and z. The
        // 90 degree turn about x points the camera straight down.
        camera->GetTransform().SetPosition({5.0f, 10.0f, 5.0f});
        camera->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        const Ref<Camera> lens = camera->AddComponent<Camera>();
        lens->orthographic = true;
        // This is half the visible height, so 12 units fill the 100 pixels and leave a margin of 1
        // unit around the grid.
        lens->orthographicSize = 6.0f;
        // Lit() counts a pixel as drawn when a colour channel is above 0, which works only on a
        // black background.
        lens->backgroundColor = Color::Black;

        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        Frame(0.25);
        GridManager::Initialize();
        GridManager::InitGrid(1);
        Frame(0.25);
    }

    void TearDown() override
    {
        // The grid is closed first, while the world that the base class takes down still exists.
        GridManager::Exit();
        GameWorldTest::TearDown();
    }

    // A null mesh gives an empty list, so draws that carry no mesh are not mistaken for a match.
    static std::vector<DrawCall> DrawsOf(const Ref<Mesh>& mesh)
    {
        std::vector<DrawCall> draws;
        for (const DrawCall& draw : Graphics::LastDraws())
        {
            if (mesh && draw.mesh == mesh)
                draws.push_back(draw);
        }
        return draws;
    }

    // Pixels are stored row by row with four bytes each: at width 100, column 25 of row 55 starts
    // at byte (5500 + 25) * 4 = 22100. The fourth byte is ignored. The coordinates are not
    // checked, so they must lie inside the picture.
    static bool Lit(int x, int y)
    {
        const Picture picture = Screen::Target().ReadPicture();
        const std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 4;
        return picture.pixels[at] > 0 || picture.pixels[at + 1] > 0 || picture.pixels[at + 2] > 0;
    }

    Window m_Window;
    AssetHandle<Material> m_GridHandle;
    AssetHandle<Material> m_RangeHandle;
    Ref<Material> m_GridMaterial;
};

TEST_F(GridDrawTest, TheFullGridIsDrawnAtItsHeightAndItsLinesReachThePixels)
{
    GridManager::ShowGrid();
    Frame(0.25);
    const Ref<Mesh> lines = GridManager::GridMesh();
    ASSERT_TRUE(lines);
    const std::vector<DrawCall> draws = DrawsOf(lines);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws.front().shader->Name(), "Orvane/UI/UIGrid");
    // Five cells have six border lines in each direction, so 12 lines with 2 vertices each.
    EXPECT_EQ(lines->VertexCount(), 24);

    // 100 pixels over 12 units, centred on x = 5: the line x = 2 lies at column 25, x = 3 at column 33.
    bool lineLit = false;
    // A few columns on either side are accepted, since the exact pixel that a thin line covers may
    // vary with rasterisation.
    for (int column = 23; column <= 27; ++column)
        lineLit = lineLit || Lit(column, 55);
    EXPECT_TRUE(lineLit);
    // The lines across lie near rows 42 and 58, so row 55 runs between them and x = 3 is the
    // middle of a cell. Light here would mean that something other than lines was drawn.
    EXPECT_FALSE(Lit(33, 55));
}

TEST_F(GridDrawTest, TheRangeLosesTheCellsThatAnOccupierClaims)
{
    GridRangeManager::AddRange(Vector2Int(0, 0));
    EXPECT_EQ(GridRangeManager::GridPositions().size(), 16u);
    GridManager::ShowOutline();
    Frame(0.25);
    ASSERT_TRUE(GridRangeManager::Mesh());
    EXPECT_EQ(GridRangeManager::Mesh()->VertexCount(), 16 * 4);
    EXPECT_EQ(GridRangeManager::Mesh()->Data().positions.front().y, GridUtils::mc_OverlayHeight);
    EXPECT_EQ(DrawsOf(GridRangeManager::Mesh()).size(), 1u);

    const Entity building = Entities().Create();
    BaseManager::Born(Entities(), building);
    // With a cell size of 2, the point (3, 3) lies in cell (1, 1), so the cells claimed fall
    // within the range.
    BaseManager::BornTransform(Entities(), building, {3.0f, 0.0f, 3.0f}, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                               1.0f);
    GridManager::Born(Entities(), building, GridOccupation::Four, true);
    Frame(0.25);
    Frame(0.25);
    ASSERT_TRUE(GridRangeManager::Mesh());
    // The occupier takes 4 of the 16 cells, and each remaining cell has its own 4 vertices, which
    // makes 48.
    EXPECT_EQ(GridRangeManager::Mesh()->VertexCount(), 12 * 4);
}

TEST_F(GridDrawTest, AChangeRebuildsTheLinesAsTheBlankEdgesOnceTheyAreShown)
{
    GridManager::GridDirty();
    Frame(0.25);
    EXPECT_EQ(GridManager::GridMesh()->VertexCount(), 24) << "hidden lines wait";
    GridManager::ShowGrid();
    Frame(0.25);
    const Ref<Mesh> lines = GridManager::GridMesh();
    // The count is 24 before and after, so it cannot show the rebuild by itself, and the height is
    // checked as well.
    EXPECT_EQ(lines->VertexCount(), 2 * 12) << "twelve merged lines, all blank";
    EXPECT_EQ(lines->Data().positions.front().y, GridUtils::mc_OverlayHeight);
}

TEST(GridMeshTest, BlankEdgesMergeAndOutlinesAndFillsSkipOccupiedCells)
{
    const GridComponent grid{.width = 4, .height = 3, .cellSize = 1.0f};
    // A grid of 4 by 3 has 5 + 4 = 9 lines with 2 vertices each.
    EXPECT_EQ(GridUtils::GenerateGridMesh(grid)->VertexCount(), 18);
    const CellSet pair{{0, 0}, {1, 0}};
    // Two cells side by side have 3 short lines and 2 long ones, as the edges in a row merge: 5
    // lines, 10 vertices.
    EXPECT_EQ(GridUtils::GenerateBlankMesh(pair, grid)->VertexCount(), 10);
    EXPECT_EQ(GridUtils::GenerateBlankMesh({}, grid)->VertexCount(), 0);
    const CellSet single{{2, 2}};
    EXPECT_EQ(GridUtils::GenerateOutlineMesh(single, single, grid)->VertexCount(), 8);
    EXPECT_EQ(GridUtils::GenerateOutlineFillMesh(single, single, grid)->VertexCount(), 4);
    // The two sets share no cell, so nothing is left to draw and the result is null.
    // GenerateBlankMesh instead returns an empty mesh for no cells, so callers must treat the two
    // differently.
    EXPECT_EQ(GridUtils::GenerateOutlineMesh(pair, single, grid), Ref<Mesh>());
    EXPECT_EQ(GridUtils::GenerateOutlineFillMesh(pair, single, grid), Ref<Mesh>());
    // The edge between the two cells is left out and the long sides merge, leaving 4 lines.
    EXPECT_EQ(GridUtils::GenerateOutlineMesh(pair, pair, grid)->VertexCount(), 8) << "one rectangle";
}

} // namespace
} // namespace Orvane::Tests
