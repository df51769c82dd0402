/*
 * Draws entities that carry a mesh through the default world's systems and checks both the
 * recorded draw calls and the pixels on screen. The fixture makes a fresh world for a test and
 * installs it as the default; the tests fill it with square entities, step frames so that the
 * systems run, and then read Graphics::LastDraws and ScreenPixel. A change to an entity or a
 * material shows up in those results after another StepFrames.
 */
#include "engine/render/EntityMesh.h"
#include "engine/ecs/DefaultWorld.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Shader.h"
#include "tests/support/RenderTest.h"

#include <map>

namespace Orvane::Engine
{
namespace
{

using Tests::ScreenPixel;
using Tests::Shows;

class EntityMeshTest : public Tests::RenderTest
{
protected:
    EntityMeshTest()
    {
        DefaultWorld::CreateDeclaredSystems(*m_World);
        DefaultWorld::Set(m_World);
        // Bit 0 lets layer 0 through, which is Square's default, and hides the square on layer 3.
        PixelCamera()->layerMask = 1;
    }

    static Ref<Material> Paint(const Color& color, BlendMode blend)
    {
        const Ref<Material> material = Material::BuiltIn(Shader::mc_Sprite).Copy();
        material->SetColor(Material::mc_MainColor, color);
        material->SetState({.blend = blend});
        return material;
    }

    Entity Square(Ref<Material> material, const Vector3& position, int layer = 0)
    {
        return m_World->Entities().Create(
            LocalTransform{.position = position, .scale = 10}, LocalToWorld{},
            EntityMesh{.mesh = &Mesh::Quad(), .material = material, .layer = layer});
    }

    const std::shared_ptr<World> m_World = std::make_shared<World>("Test");
};

TEST_F(EntityMeshTest, WhatIsInViewIsDrawnInOneDrawForEachOpaqueLook)
{
    const Color red(1, 0, 0, 1);
    const auto material = Paint(red, BlendMode::Opaque);
    Square(material, {10, 10, 0});
    Square(material, {30, 10, 0});
    // From here on each entity fails one condition: out of view, on a hidden layer, without a
    // material, or with bounds that lie elsewhere.
    Square(material, {500, 10, 0});
    Square(material, {50, 10, 0}, 3);
    Square(nullptr, {50, 10, 0});
    // The bounds decide, not the quad: their centre 90 times the scale 10 puts them near x = 950,
    // so nothing is drawn although the square itself would cover pixel (50, 10).
    m_World->Entities().Add(Square(material, {50, 10, 0}), EntityMeshBounds{{{90, 0, 0}, Vector3(1)}});
    StepFrames();

    ASSERT_EQ(Graphics::LastDraws().size(), 1u);
    EXPECT_EQ(Graphics::LastDraws()[0].matrices.size(), 2u);
    EXPECT_THAT(ScreenPixel(30, 10), Shows(red));
    EXPECT_THAT(ScreenPixel(50, 10), Shows(Color(0, 0, 0, 1)));

    // The entities still refer to the destroyed material and have to be passed over.
    DestroyNow(material);
    StepFrames();
    EXPECT_TRUE(Graphics::LastDraws().empty());
}

TEST_F(EntityMeshTest, BlendedMeshesAreDrawnFromFarToNear)
{
    const auto red = Paint(Color(1, 0, 0, 0.5f), BlendMode::Alpha);
    Square(red, {10, 10, 1});
    Square(red, {10, 10, 3});
    Square(Paint(Color(0, 1, 0, 0.5f), BlendMode::Alpha), {10, 10, 2});
    StepFrames();
    // Over black, the red at z = 3 gives (0.5, 0, 0), the green (0.25, 0.5, 0) and the near red
    // (0.625, 0.25, 0). Order of creation would end at (0.375, 0.5, 0).
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color(0.625f, 0.25f, 0, 1)));
}

struct TestLevel
{
    float Value = 0.0f;
};

struct TestTint
{
    Vector4 Value{0.0f};
};

TEST_F(EntityMeshTest, BoundComponentsReachEachInstanceAndOthersDrawWithTheMaterialsValue)
{
    EntityMeshProperties::Bind<TestLevel>("_Level");
    EntityMeshProperties::Bind<TestTint>("_Tint");
    const Ref<Material> material = Asset::Create<Material>(Asset::Create<Shader>("Probe", R"(
        flat VARYING vec4 v_Color;
        #ifdef VERTEX
        in vec4 _Level;
        in vec4 _Tint;
        void main() { gl_Position = u_ViewProjection * a_Model * vec4(a_Position, 1.0); v_Color = vec4(_Level.x, _Tint.yz, 1.0); }
        #else
        void main() { o_Color = v_Color; }
        #endif)"));
    material->SetFloat("_Level", 0.5f);
    const Entity low = Square(material, {10, 10, 0});
    m_World->Entities().Add(low, TestLevel{0.25f});
    const Entity tinted = Square(material, {30, 10, 0});
    m_World->Entities().Add(tinted, TestLevel{1.0f});
    m_World->Entities().Add(tinted, TestTint{{0.0f, 1.0f, 0.0f, 0.0f}});
    Square(material, {50, 10, 0});
    StepFrames();

    ASSERT_EQ(Graphics::LastDraws().size(), 1u);
    const DrawCall& draw = Graphics::LastDraws()[0];
    ASSERT_EQ(draw.matrices.size(), 3u);
    // Keyed by the x of each matrix's translation column, so the test does not depend on the order
    // of instances within the draw.
    std::map<float, std::pair<float, Vector4>> byX;
    for (std::size_t index = 0; index < 3; ++index)
        byX[draw.matrices[index][3].x] = {draw.properties.GetVectorArray("_Level")[index].x,
                                          draw.properties.GetVectorArray("_Tint")[index]};
    EXPECT_EQ(byX[10].first, 0.25f);
    EXPECT_EQ(byX[30].first, 1.0f);
    EXPECT_EQ(byX[50].first, 0.5f) << "the material's value";
    EXPECT_EQ(byX[30].second, Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    // This entity has no TestTint and the material sets no _Tint, so the value falls back to zero.
    EXPECT_EQ(byX[10].second, Vector4(0.0f));
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color(0.25f, 0, 0, 1)));
    EXPECT_THAT(ScreenPixel(30, 10), Shows(Color(1, 1, 0, 1)));
    EXPECT_THAT(ScreenPixel(50, 10), Shows(Color(0.5f, 0, 0, 1)));

    // A component changed after the first draw must reach the instance data of the next frame.
    m_World->Entities().Set(low, TestLevel{0.75f});
    StepFrames();
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color(0.75f, 0, 0, 1)));
}

} // namespace
} // namespace Orvane::Engine
