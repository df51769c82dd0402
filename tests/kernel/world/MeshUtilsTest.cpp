/*
 * Checks the helpers that build, edit, copy and finalize quad meshes, the cached yaw rotations,
 * and debug shapes that a timer removes. Meshes are compared vertex by vertex and index by index,
 * because the corner order is shared by creating, appending and retexturing. The timer test steps
 * the clock by hand and ticks the timers itself.
 */
#include "kernel/world/MeshUtils.h"

#include "engine/math/Rotation.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Transform.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/support/SceneTest.h"

#include <limits>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

class MeshUtilsTest : public SceneTest
{
protected:
    // Compares by distance, since turned corners carry rounding errors, and prints the actual
    // vector on failure.
    static void ExpectNear(const Vector3& actual, const Vector3& expected)
    {
        EXPECT_LT(glm::distance(actual, expected), 1e-5f) << actual.x << ", " << actual.y << ", " << actual.z;
    }
};

TEST_F(MeshUtilsTest, YawIsCachedByTheNearestWholeDegree)
{
    // Halves go to the even degree, so 0.5 gives 0 and 1.5 gives 2. The result is wrapped into 0
    // to 359: -90 becomes 270, 725 becomes 5, and 359.6 rounds to 360 and so to 0. The value 3.6e9
    // does not fit a signed 32-bit integer, so the wrap has to come before any such conversion.
    const struct
    {
        float angle;
        int entry;
    } cases[] = {{0.5f, 0},   {1.5f, 2},   {-0.4f, 0},   {-90.0f, 270},
                 {725.0f, 5}, {3.6e9f, 0}, {-720.0f, 0}, {359.6f, 0}};
    for (const auto& [angle, entry] : cases)
    {
        const Quaternion expected = FromEuler(0.0f, static_cast<float>(entry), 0.0f);
        const Quaternion actual = MeshUtils::GetQuaternionEulerY(angle);
        EXPECT_LT(glm::distance(actual * Vector3(0, 0, 1), expected * Vector3(0, 0, 1)), 1e-5f) << angle;
    }
    // NaN and infinity have no nearest degree; they get the unturned rotation.
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        ExpectNear(MeshUtils::GetQuaternionEulerY(odd) * Vector3(0, 0, 1), {0, 0, 1});
    ExpectNear(MeshUtils::GetQuaternionEulerY(90.0f) * Vector3(0, 0, 1), {1, 0, 0});
    // Floats of this size are far coarser than a degree, so the test asks only for a valid unit
    // rotation and not for a certain entry.
    EXPECT_NEAR(glm::length(MeshUtils::GetQuaternionEulerY(-1e30f)), 1.0f, 1e-6f);
}

TEST_F(MeshUtilsTest, TwoDimensionalQuadIsCentredAndFacesBack)
{
    const Ref<Mesh> mesh = MeshUtils::Create2DMesh(2.0f, 1.0f);
    EXPECT_THAT(mesh->Data().positions, ElementsAre(Vector3(-1, -0.5f, 0), Vector3(1, -0.5f, 0),
                                                    Vector3(-1, 0.5f, 0), Vector3(1, 0.5f, 0)));
    // This winding faces -z, in agreement with the normal checked below.
    EXPECT_THAT(mesh->Data().subMeshes.front().indices, ElementsAre(0, 2, 1, 2, 3, 1));
    EXPECT_EQ(mesh->Data().normals.front(), Vector3(0, 0, -1));
}

TEST_F(MeshUtilsTest, QuadsAreAppendedAndRetextured)
{
    // The first call gets a null mesh and creates one; the later calls append to it. Each quad
    // adds 4 vertices and 6 indices, so the fourth starts at vertex 12 and index 18, with corners
    // at x = 3 + 1 and 3 - 1.
    Ref<Mesh> mesh;
    for (int quad = 0; quad < 4; ++quad)
        mesh = MeshUtils::AddQuadMeshParameter(mesh, {static_cast<float>(quad), 0, 0}, 0.0f, {2, 0, 2},
                                               {0, 0}, {1, 1});
    const MeshData& data = mesh->Data();
    ASSERT_EQ(data.positions.size(), 16u);
    EXPECT_THAT(
        std::vector(data.subMeshes.front().indices.begin() + 18, data.subMeshes.front().indices.end()),
        ElementsAre(12, 15, 13, 13, 15, 14));
    ExpectNear(data.positions[12], {4, 0, 1});
    ExpectNear(data.positions[13], {2, 0, 1});
    ExpectNear(data.positions[14], {2, 0, -1});
    ExpectNear(data.positions[15], {4, 0, -1});

    // Quad 1 owns the texture coordinates 4 to 7. Quad 9 does not exist, and the call for it
    // passes without effect.
    MeshUtils::ChangeQuadMeshUVParameter(mesh, 1, {0, 0}, {0.5f, 0.5f});
    MeshUtils::ChangeQuadMeshUVParameter(mesh, 9, {0, 0}, {0.5f, 0.5f});
    EXPECT_THAT(std::vector(data.uvs.begin() + 4, data.uvs.begin() + 8),
                ElementsAre(Vector2(0.5f, 0.5f), Vector2(0, 0.5f), Vector2(0, 0), Vector2(0.5f, 0)));
}

TEST_F(MeshUtilsTest, RectanglesRunInTheSquaresOrder)
{
    for (const float rot : {0.0f, 90.0f})
    {
        const Ref<Mesh> square = MeshUtils::CreateQuadMesh({}, rot, {2, 0, 2}, {0, 0}, {1, 1});
        // Half of each size is used, so {4, 2, 2} puts the corners at x = 2 or -2, z = 1 or -1,
        // and lifts them to y = 1. Corners keep their order when turned; only their positions
        // change.
        const Ref<Mesh> rectangle = MeshUtils::CreateQuadMesh({}, rot, {4, 2, 2}, {0, 0}, {1, 1});
        const Quaternion turn = FromEuler(0.0f, rot, 0.0f);
        ExpectNear(square->Data().positions[0], turn * Vector3(1, 0, 1));
        const std::vector<Vector3>& corners = rectangle->Data().positions;
        const Vector3 expected[] = {{2, 1, 1}, {-2, 1, 1}, {-2, 1, -1}, {2, 1, -1}};
        for (int corner = 0; corner < 4; ++corner)
            ExpectNear(corners[corner], turn * expected[corner]);
    }

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> triangles;
    // Room for 2 quads means 2 x 6 = 12 indices and valid quad numbers 0 and 1; both 2 and -1 are
    // refused.
    MeshUtils::CreateQuadEmptyMeshParameters(2, vertices, uvs, triangles);
    EXPECT_EQ(triangles.size(), 12u);
    EXPECT_FALSE(MeshUtils::FillQuadMeshParameter(vertices, uvs, triangles, 2, {}, 0, {1, 1, 1}, {}, {}));
    EXPECT_FALSE(MeshUtils::FillQuadMeshParameter(vertices, uvs, triangles, -1, {}, 0, {1, 1, 1}, {}, {}));
    EXPECT_TRUE(MeshUtils::FillQuadMeshParameter(vertices, uvs, triangles, 1, {}, 0, {1, 1, 1}, {}, {}));
}

TEST_F(MeshUtilsTest, CloneJoinsTheSubMeshes)
{
    MeshData data;
    data.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Neither submesh holds a full triangle by itself. Joining them in order gives 0, 1, 2, so the
    // copy has one submesh and loses the split.
    data.subMeshes = {{.indices = {0, 1}}, {.indices = {2}}};
    const Ref<Mesh> mesh = Asset::Create<Mesh>(data);
    mesh->SetName("Strip");
    const Ref<Mesh> copy = MeshUtils::Clone(mesh);
    EXPECT_EQ(copy->Name(), "Strip");
    EXPECT_EQ(copy->Data().positions, data.positions);
    ASSERT_EQ(copy->SubMeshCount(), 1);
    EXPECT_THAT(copy->Data().subMeshes.front().indices, ElementsAre(0, 1, 2));
    EXPECT_FALSE(MeshUtils::Clone({}));
}

TEST_F(MeshUtilsTest, ADelayShapeIsAMagentaPrimitiveThatATimerDestroys)
{
    TimerManager::Tick();
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    const Ref<SceneObject> shape =
        MeshUtils::CreateDelayMesh(3, {1.0f, 2.0f, 0.5f}, Vector3(2.0f), 100, 0.25f, parent->GetTransform());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Name(), "TmpDelay(1.00, 2.00, 0.50)");
    // The position is meant in world space: the parent stands at x = 10, yet the shape stays at x
    // = 1.
    ExpectNear(shape->GetTransform().Position(), {1.0f, 2.0f, 0.5f});
    EXPECT_EQ(shape->GetTransform().Parent(), Ref<Transform>(parent->GetTransform()));
    const Ref<MeshRenderer> renderer = shape->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->mesh, Primitives::SharedMesh(PrimitiveType::Cube));
    const Ref<Material> material = renderer->SharedMaterial();
    // The fourth component is the alpha passed in, 0.25, which needs the blend mode checked next
    // to have any effect.
    EXPECT_EQ(material->GetVector(Material::mc_MainColor), Vector4(1.0f, 0.0f, 1.0f, 0.25f));
    EXPECT_EQ(material->State().blend, BlendMode::Alpha);

    const Ref<SceneObject> now = MeshUtils::CreateDelayMesh(0, Vector3(0.0f), Vector3(1.0f), 0, 1.0f);
    EXPECT_EQ(now->GetComponent<MeshRenderer>()->mesh, Primitives::SharedMesh(PrimitiveType::Sphere));
    // Type 0 gives a sphere and 3 a cube; 6 matches no shape and returns null.
    EXPECT_FALSE(MeshUtils::CreateDelayMesh(6, Vector3(0.0f), Vector3(1.0f), 0, 1.0f));

    // The delay is in milliseconds. After 0.05 s the shape with delay 0 is gone and the one with
    // 100 remains; another 0.06 s makes 0.11 s, which is past its end.
    StepFrames(1, 0.05);
    TimerManager::Tick();
    EXPECT_FALSE(now);
    EXPECT_TRUE(shape);
    StepFrames(1, 0.06);
    TimerManager::Tick();
    EXPECT_FALSE(shape);
    TimerManager::Clear();
}

TEST_F(MeshUtilsTest, AFinalizedMeshCanNoLongerBeEdited)
{
    const Ref<Mesh> mesh = MeshUtils::Create2DMesh(2.0f, 1.0f);
    MeshUtils::Finalize(mesh);
    // An empty reference is accepted and ignored.
    MeshUtils::Finalize({});
    EXPECT_FALSE(mesh->IsReadable());
    EXPECT_THROW(mesh->Edit(), std::logic_error);
}

} // namespace
} // namespace Orvane::Tests
