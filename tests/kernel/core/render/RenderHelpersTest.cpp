#include "engine/math/Rotation.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "kernel/core/render/DisplayUtils.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/core/render/LayerUtils.h"
#include "kernel/core/render/MaterialUtils.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/core/render/TextureArrayUtils.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class RenderHelpersTest : public SceneTest
{
protected:
    static Ref<Texture> Named(std::string name, const TextureLayout& layout = {2, 2})
    {
        const Ref<Texture> texture = Asset::Create<Texture>(layout);
        texture->SetName(std::move(name));
        return texture;
    }

    static void ExpectLinesEndAt(const std::vector<Vector3>& ends)
    {
        StepFrames();
        ASSERT_GE(Graphics::LastDebugLines().size(), ends.size());
        for (std::size_t index = 0; index < ends.size(); ++index)
            EXPECT_LT(Distance(Graphics::LastDebugLines()[index].to, ends[index]), 1e-5f) << index;
    }
};

TEST_F(RenderHelpersTest, ShaderClockFollowsGameTimeAndArraysAreRefused)
{
    StepFrames(3, 0.25);
    EXPECT_FLOAT_EQ(ShaderUtils::CurrentTime(), 0.75f);

    PropertyBlock block;
    ShaderUtils::SetParameter(&block, {ShaderUtils::ParamType::FloatArray, ShaderUtils::Speed.value});
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(m_Console.Count("FloatArray do not support"), 1);
    ShaderUtils::SetParameter(&block, {ShaderUtils::ParamType::Float, ShaderUtils::MainTexUV.value, 1, 2.5f});
    EXPECT_EQ(block.GetFloat("_MainTex_UV"), 2.5f);
}

TEST_F(RenderHelpersTest, LayersAreFixedAtFirstUseAndChangedThroughInactiveChildren)
{
    Layers::SetName(17, "Floor");
    EXPECT_EQ(LayerUtils::FloorMask(), 1 << 17);
    Layers::SetName(13, "Road");
    EXPECT_EQ(LayerUtils::RoadLayer(), -1);
    EXPECT_EQ(LayerUtils::RoadMask(), std::numeric_limits<int>::min());

    const Ref<SceneObject> root = Template(R"({"children": [{"active": false, "children": [{}]}]})");
    LayerUtils::ChangeLayer(root->GetTransform(), 17);
    EXPECT_EQ(root->GetTransform().Child(0).Child(0).Owner().Layer(), 17);
}

TEST_F(RenderHelpersTest, AnimationDataSwitchesKeywordsBothWays)
{
    const Ref<Material> material =
        MaterialUtils::CreateMaterial("Baked", Shader::Find(Shader::mc_Lit), {}, true, false, 30);
    EXPECT_TRUE(MaterialUtils::IsValidShader(*material));
    MaterialUtils::SetAnimData(*material, "Lost", Shader::Find("Nowhere"), {}, false, true, 12);
    EXPECT_EQ(material->Defines(), "#define USE_INTERPOLATION_ON\n");
    EXPECT_EQ(material->GetInt("_MaxFrames"), 12);
    EXPECT_FALSE(MaterialUtils::IsValidShader(*material));
}

TEST_F(RenderHelpersTest, TextureArrayNeedsMatchingTexturesAndADevice)
{
    const Ref<Texture> first = Named("First");
    const Ref<Texture> locked = Named("Locked");
    locked->Apply(true, true);
    const struct
    {
        std::vector<Ref<Texture>> textures;
        const char* error;
    } cases[] = {{{}, "No textures assigned!"},
                 {{first, nullptr}, "Texture 1 not assigned!"},
                 {{first, Named("Tall", {2, 4})}, "Texture Tall has a different size!"},
                 {{first, Named("Linear", {.width = 2, .height = 2, .linear = true})},
                  "Texture Linear has a different format or graphics format!"},
                 {{first, locked}, "Texture Locked is not readable!"},
                 {{first, first}, "No CopyTextureSupport on this platform!"}};
    for (const auto& [textures, error] : cases)
    {
        EXPECT_FALSE(TextureArrayUtils::CreateTextureArray(textures, false, false));
        EXPECT_EQ(m_Console.Count(error), 1) << error;
    }

    const Window window("Test");
    const std::array textures = {first, Named("Second"), first};
    textures[1]->SetPixel(1, 0, Color::Green);
    const Ref<TextureArray> array = TextureArrayUtils::CreateTextureArray(
        textures, true, false, WrapMode::Clamp, FilterMode::Point, 1, "Three", false);
    EXPECT_EQ(array->LayerCount(), 3);
    EXPECT_EQ(array->Pixel(1, 0, 1), Color::Green);
    EXPECT_FALSE(TextureArrayUtils::CreateTextureArray(textures, true, false)->IsReadable());
}

TEST_F(RenderHelpersTest, WorldTextLiesFlatAtItsPlaceUnderItsParent)
{
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    const Ref<TextRenderer> text = DisplayUtils::CreateWorldText("7", parent->GetTransform(), {1, 2, 3});
    EXPECT_EQ(text->Name(), "Orvane_Text");
    EXPECT_EQ(text->sortingOrder, 5000);
    EXPECT_EQ(text->GetTransform().Position(), Vector3(11, 2, 3));
    EXPECT_TRUE(NearlyEqual(text->GetTransform().Forward(), Axis::Down));
}

TEST_F(RenderHelpersTest, ShapesHaveTheirNumberOfSegments)
{
    const struct
    {
        void (*draw)();
        std::size_t segments;
    } cases[] = {{[] { DrawUtils::CircleXY({}, 1, 0); }, 0},
                 {[] { DrawUtils::Sphere({}, 1); }, 90},
                 {[] { DrawUtils::Hemisphere({}, Axis::Up, 1, Color::Red, 1); }, 0},
                 {[] { DrawUtils::Hemisphere({}, Axis::Up, 1, Color::Red, 3); }, 3},
                 {[] { DrawUtils::Hemisphere({}, Axis::Up, 1, Color::Red, 4); }, 4 * 2 + 4},
                 {[] { DrawUtils::Cylinder({}, {}, 2, 1); }, 48},
                 {[] {
                      DrawUtils::Capsule({}, {0, 4, 0}, 1);
                  },
                  12 + 2 * (12 * 6 + 5 * 12)},
                 {[] { DrawUtils::Capsule({}, {}, 1); }, 36},
                 {[] { DrawUtils::Cube({}, 1); }, 12}};
    for (const auto& [draw, segments] : cases)
    {
        draw();
        StepFrames();
        EXPECT_EQ(Graphics::LastDebugLines().size(), segments);
    }
}

TEST_F(RenderHelpersTest, ShapesPassThroughTheirCorners)
{
    DrawUtils::Circle({0, 5, 0}, Axis::Up, 2, Color::Red, 4);
    ExpectLinesEndAt({{-2, 5, 0}, {0, 5, 2}, {2, 5, 0}, {0, 5, -2}});
    DrawUtils::RectangleYZ({1, 0, 0}, {9, 2, 4});
    ExpectLinesEndAt({{1, -1, 2}, {1, 1, 2}, {1, 1, -2}, {1, -1, -2}});
    DrawUtils::Box({}, FromEuler(0, 90, 0), {2, 4, 6});
    ExpectLinesEndAt({{3, 2, 1}, {3, 2, -1}, {-3, 2, -1}, {-3, 2, 1}, {3, -2, 1}});
    DrawUtils::Hemisphere({}, Axis::Up, 2, Color::Red, 2);
    ExpectLinesEndAt({{0, 0, -2}, {0, 0, 2}});
}

} // namespace
} // namespace Orvane::Tests
