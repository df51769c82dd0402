/*
 * Renders small scenes through a pixel camera and reads pixels back to check the built-in shapes,
 * sealed meshes and recorded draw commands. Paint makes a material of one colour, so the colour at
 * a screen point tells which draw reached it. World x and y match screen pixels here, so the
 * expected edges follow from position and scale. A draw is issued first and can be read back only
 * after StepFrames has run the frame.
 */
#include "engine/render/Primitives.h"
#include "engine/math/Matrix.h"
#include "engine/render/DrawCommandBuffer.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Transform.h"
#include "tests/support/RenderTest.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

class PrimitivesTest : public RenderTest
{
protected:
    // The caller gets a reference after the local Ref is gone, which relies on a Ref not owning
    // its object.
    static Material& Paint(const Color& color)
    {
        const Ref<Material> material = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
        material->SetColor(Material::mc_MainColor, color);
        return *material;
    }

    static constexpr Rect mc_Whole{0, 0, 100, 100};
    Ref<Camera> m_Camera = PixelCamera();
};

TEST_F(PrimitivesTest, EachShapeHasItsSizeAndShowsTheFrontOfEveryTriangleToTheOutside)
{
    const struct
    {
        PrimitiveType type;
        Vector3 size;
    } cases[] = {{PrimitiveType::Sphere, Vector3(1.0f)},        {PrimitiveType::Capsule, {1.0f, 2.0f, 1.0f}},
                 {PrimitiveType::Cylinder, {1.0f, 2.0f, 1.0f}}, {PrimitiveType::Cube, Vector3(1.0f)},
                 {PrimitiveType::Plane, {10.0f, 0.0f, 10.0f}},  {PrimitiveType::Quad, {1.0f, 1.0f, 0.0f}}};
    for (const auto& [type, size] : cases)
    {
        const Ref<Mesh> mesh = Primitives::SharedMesh(type);
        ASSERT_TRUE(mesh) << EnumName(type);
        const MeshData& data = mesh->Data();
        EXPECT_NO_THROW(data.Validate());
        EXPECT_EQ(data.uvs.size(), data.positions.size());
        EXPECT_LT(Distance(mesh->GetBounds().Size(), size), 1e-5f) << EnumName(type);
        EXPECT_LT(Length(mesh->GetBounds().center), 1e-5f) << EnumName(type);

        const std::vector<std::uint32_t>& indices = data.subMeshes.at(0).indices;
        ASSERT_GT(indices.size(), 0u);
        ASSERT_EQ(indices.size() % 3, 0u);
        const bool flat = type == PrimitiveType::Plane || type == PrimitiveType::Quad;
        for (std::size_t first = 0; first < indices.size(); first += 3)
        {
            const Vector3& a = data.positions[indices[first]];
            const Vector3& b = data.positions[indices[first + 1]];
            const Vector3& c = data.positions[indices[first + 2]];
            // In a closed shape centred on the origin, the middle of a triangle points outward. A
            // flat shape contains the origin, so that middle lies in its own plane and the dot
            // product would be 0; its normal is used instead.
            const Vector3 outside = flat ? data.normals[indices[first]] : (a + b + c) / 3.0f;
            ASSERT_GT(Dot(Cross(b - a, c - a), outside), 0.0f) << EnumName(type) << " triangle " << first / 3;
        }
        for (const Vector3& normal : data.normals)
            ASSERT_NEAR(Length(normal), 1.0f, 1e-5f) << EnumName(type);
    }
    EXPECT_EQ(Primitives::SharedMesh(PrimitiveType::Cube), Primitives::SharedMesh(PrimitiveType::Cube));
    // An unknown type gives an empty Ref, not an exception.
    EXPECT_FALSE(Primitives::SharedMesh(static_cast<PrimitiveType>(6)));
    EXPECT_FALSE(Primitives::Create(static_cast<PrimitiveType>(-1)));
}

TEST_F(PrimitivesTest, ACreatedShapeIsDrawnWhereItStands)
{
    const Ref<SceneObject> sphere = Primitives::Create(PrimitiveType::Sphere);
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->Name(), "Sphere");
    const Ref<MeshRenderer> renderer = sphere->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->mesh, Primitives::SharedMesh(PrimitiveType::Sphere));
    renderer->SetSharedMaterial(Paint(Color::Green));
    sphere->GetTransform().SetPosition({30.0f, 50.0f, 30.0f});
    // The diameter of 1 becomes 40, so the sphere covers x 10 to 50 and y 30 to 70. The two black
    // pixels lie outside, one in y and one in x.
    sphere->GetTransform().SetLocalScale(Vector3(40.0f));
    StepFrames();
    EXPECT_THAT(ScreenPixel(30, 50), Shows(Color::Green));
    EXPECT_THAT(ScreenPixel(30, 75), Shows(Color::Black));
    EXPECT_THAT(ScreenPixel(80, 50), Shows(Color::Black));
}

TEST_F(PrimitivesTest, ASealedMeshIsFreedAfterItsFirstDrawAndStillDraws)
{
    const Ref<Mesh> mesh = Asset::Create<Mesh>(Primitives::Build(PrimitiveType::Quad));
    const Material& material = Paint(Color::Red);
    const Matrix4 place = TRS({50.0f, 50.0f, 0.0f}, {}, Vector3(100.0f));
    // Sealing ends editing at once, but the vertices stay until the first draw has uploaded them.
    // Counts and bounds must outlive them.
    mesh->Seal();
    EXPECT_FALSE(mesh->IsReadable());
    EXPECT_EQ(mesh->Data().positions.size(), 4u) << "kept until it reaches the device";

    Graphics::DrawMesh(*mesh, material, place);
    StepFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Red));
    EXPECT_TRUE(mesh->Data().positions.empty());
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->SubMeshCount(), 1);
    EXPECT_EQ(mesh->GetBounds().Size(), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_THROW(mesh->Edit(), std::logic_error);

    // The vertices are gone from the mesh by now, so this draw has to work from what the device
    // holds.
    Graphics::DrawMesh(*mesh, Paint(Color::Blue), place);
    StepFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Blue));
}

TEST_F(PrimitivesTest, ACommandBufferIssuesItsCopiedDrawsInEveryFrameItIsExecuted)
{
    DrawCommandBuffer commands("Test");
    EXPECT_EQ(commands.Name(), "Test");
    Material& left = Paint(Color::Red);
    Material& right = Paint(Color::Blue);
    PropertyBlock tint;
    tint.SetColor(Material::mc_MainColor, Color::Green);
    std::vector<Matrix4> matrices{TRS({25.0f, 50.0f, 0.0f}, {}, {50.0f, 100.0f, 1.0f})};
    commands.DrawMeshInstanced(Mesh::Quad(), left, matrices, &tint);
    // The first quad was recorded for x 0 to 50. Moving its matrix and clearing its tint must not
    // reach the recording; a buffer that kept references would leave the left half black.
    matrices.front() = TRS({75.0f, 50.0f, 0.0f}, {}, {50.0f, 100.0f, 1.0f});
    tint.Clear();
    commands.DrawMesh(Mesh::Quad(), right, matrices.front());
    // An empty instance list records nothing, so the size stays at 2.
    commands.DrawMeshInstanced(Mesh::Quad(), right, {});
    EXPECT_EQ(commands.Size(), 2);

    // A draw lasts for one frame, but executing does not use up the recording.
    for (int frame = 0; frame < 2; ++frame)
    {
        commands.Execute();
        StepFrames();
        EXPECT_THAT(ScreenPixel(25, 50), Shows(Color::Green)) << "frame " << frame;
        EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Blue)) << "frame " << frame;
    }

    // The buffer still holds the draw with the dead material. It must be skipped while the left
    // quad is still drawn.
    DestroyNow(right);
    commands.Execute();
    StepFrames();
    EXPECT_EQ(Graphics::LastDraws().size(), 1u);
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Black));

    commands.Clear();
    commands.Execute();
    StepFrames();
    EXPECT_TRUE(Graphics::LastDraws().empty());
}

} // namespace
} // namespace Orvane::Tests
