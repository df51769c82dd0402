/*
 * Builds flat square meshes in code and checks which of them NavMeshController keeps active and
 * which geometry Navigation refuses. The controller takes its list of scene meshes over when its
 * object becomes active, and AddData then switches to the mesh of a scene number. Paths tell the
 * meshes apart: straight over open ground, around the edge where there is a hole. The active mesh
 * outlives the controller, so the fixture removes it after each test.
 */
#include "kernel/world/NavMeshController.h"
#include "tests/support/KernelTest.h"

#include <algorithm>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

/// A flat square of `side` × `side` unit cells centred on the origin, without the cells of the middle
/// `hole` × `hole` block.
Ref<NavMeshData> Ground(int side, int hole)
{
    const Ref<NavMeshData> data = Asset::Create<NavMeshData>();
    const float half = static_cast<float>(side) / 2.0f;
    for (int x = 0; x <= side; ++x)
        for (int z = 0; z <= side; ++z)
            data->vertices.emplace_back(static_cast<float>(x) - half, 0.0f, static_cast<float>(z) - half);
    // For side 20 and hole 8 this is 6, so cells 6 to 13 are left out and the hole spans -4 to 4
    // on both axes. Its inner vertices stay in the list, which keeps the index formula below valid
    // for the whole grid.
    const int low = (side - hole) / 2;
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
        {
            if (hole > 0 && x >= low && x < low + hole && z >= low && z < low + hole)
                continue;
            // Vertices are stored column by column, side + 1 in each. With side 4, cell (1, 2) has
            // corner 7 and yields the triangles 7, 8, 13 and 7, 13, 12. Both share one winding, so
            // the surface faces up throughout.
            const int corner = x * (side + 1) + z;
            data->triangles.insert(data->triangles.end(), {corner, corner + 1, corner + side + 2});
            data->triangles.insert(data->triangles.end(), {corner, corner + side + 2, corner + side + 1});
        }
    return data;
}

// Largest distance of a corner from the x axis, along which the test paths start and end: near 0
// for a straight path, more than 4 for one around the hole.
float Widest(const std::vector<Vector3>& corners)
{
    float widest = 0.0f;
    for (const Vector3& corner : corners)
        widest = std::max(widest, std::abs(corner.z));
    return widest;
}

class NavMeshTest : public KernelTest
{
protected:
    ~NavMeshTest() override { NavMeshController::Remove(); }
};

TEST_F(NavMeshTest, TheCurrentScenesDataIsTheActiveOne)
{
    const Ref<SceneObject> holder = SceneObject::Create("Navigation");
    // The object is inactive while the component is added, so the list can be filled before
    // activation consumes it.
    holder->SetActive(false);
    const Ref<NavMeshController> controller = holder->AddComponent<NavMeshController>();
    // Scene 2 appears twice and the first mesh has to win: the second reaches only to x 2, so it
    // could not carry the path to x 8 checked below.
    controller->m_NavMeshs = {{1, Ground(20, 0)}, {2, Ground(20, 8)}, {2, Ground(4, 0)}, {0, Ground(4, 0)}};
    holder->SetActive(true);
    EXPECT_EQ(m_Console.Count("NavMeshController duplicate add data: 2"), 1);
    EXPECT_TRUE(controller->m_NavMeshs.empty());

    std::vector<Vector3> corners;
    NavMeshController::AddData(1);
    EXPECT_EQ(m_Console.Count("NavMeshController add data: 1"), 1);
    ASSERT_TRUE(Navigation::CalculatePath({-8, 0, 0}, {8, 0, 0}, corners));
    EXPECT_LT(Widest(corners), 0.5f) << "straight across the open ground";

    NavMeshController::AddData(2);
    EXPECT_EQ(m_Console.Count("NavMeshController add data: 2"), 1);
    EXPECT_EQ(Navigation::ActiveCount(), 1) << "the first scene's data is gone";
    ASSERT_TRUE(Navigation::CalculatePath({-8, 0, 0}, {8, 0, 0}, corners));
    EXPECT_GT(Widest(corners), 4.0f) << "around the hole of the second scene";
    EXPECT_NEAR(corners.back().x, 8.0f, 0.1f);

    const NavMeshDataInstance active = NavMeshController::Handle();
    NavMeshController::AddData(0);
    NavMeshController::AddData(7);
    EXPECT_EQ(NavMeshController::Handle().id, active.id) << "scenes without data keep the active data";
    EXPECT_FALSE(Navigation::CalculatePath({-8, 0, 0}, {0, 0, 0}, corners)) << "into the hole";

    DestroyNow(holder);
    EXPECT_FALSE(NavMeshController::HasData(1));
    EXPECT_TRUE(active.IsValid()) << "the active data stay";
}

TEST_F(NavMeshTest, GeometryThatGivesNoMeshIsRefused)
{
    const Ref<NavMeshData> empty = Asset::Create<NavMeshData>();
    EXPECT_FALSE(Navigation::AddNavMeshData(*empty).IsValid());
    const Ref<NavMeshData> broken = Ground(4, 0);
    // Three indices are added so that the list still divides into triangles. Only the 9999 is out
    // of range, as this ground has 25 vertices.
    broken->triangles.push_back(9999);
    broken->triangles.push_back(0);
    broken->triangles.push_back(1);
    EXPECT_FALSE(Navigation::AddNavMeshData(*broken).IsValid());
    const Ref<NavMeshData> wild = Ground(4, 0);
    wild->vertices[0].x = NAN;
    EXPECT_FALSE(Navigation::AddNavMeshData(*wild).IsValid());
    // The list starts with one corner to show that a failed search empties it instead of leaving
    // an old path behind.
    std::vector<Vector3> corners{Vector3(1.0f)};
    EXPECT_FALSE(Navigation::CalculatePath(Vector3(0.0f), Vector3(1.0f), corners));
    EXPECT_TRUE(corners.empty());
}

} // namespace
} // namespace Orvane::Tests
