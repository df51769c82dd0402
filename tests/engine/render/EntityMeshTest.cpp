#include "engine/render/EntityMesh.h"
#include "engine/ecs/DefaultWorld.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/render/Graphics.h"
#include "tests/support/RenderTest.h"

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
    Square(material, {500, 10, 0});
    Square(material, {50, 10, 0}, 3);
    Square(nullptr, {50, 10, 0});
    m_World->Entities().Add(Square(material, {50, 10, 0}), EntityMeshBounds{{{90, 0, 0}, Vector3(1)}});
    StepFrames();

    ASSERT_EQ(Graphics::LastDraws().size(), 1u);
    EXPECT_EQ(Graphics::LastDraws()[0].matrices.size(), 2u);
    EXPECT_THAT(ScreenPixel(30, 10), Shows(red));
    EXPECT_THAT(ScreenPixel(50, 10), Shows(Color(0, 0, 0, 1)));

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
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color(0.625f, 0.25f, 0, 1)));
}

} // namespace
} // namespace Orvane::Engine
