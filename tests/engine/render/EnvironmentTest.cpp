/*
 * Checks what surrounds the drawn objects: the sky behind them, the reflections on lit materials
 * and the effects run over a camera's finished picture. The tests place coloured squares in front
 * of a camera, change one setting at a time, step a frame and compare single pixels with colours
 * worked out by hand or from the built-in sky material. Most cameras here map one world unit to
 * one pixel, so a square's rectangle can be read directly as screen coordinates. Settings take
 * effect with the next StepFrames, hence the step before each group of comparisons.
 */
#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/Renderers.h"
#include "engine/render/Skybox.h"
#include "tests/support/RenderTest.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

Ref<Material> Paint(const Color& color, std::string_view shader = Shader::mc_Unlit)
{
    const Ref<Material> material = Asset::Create<Material>(Shader::Find(shader));
    material->SetColor(Material::mc_MainColor, color);
    return material;
}

/// A square that covers the rectangle of the plane z = 0.
Ref<MeshRenderer> Square(const Ref<Material>& material, const Rect& rect, int layer = 0)
{
    // The quad is moved to the rectangle's centre and scaled by its size: {50, 0, 50, 100} gives
    // position (75, 50) and scale (50, 100).
    const Ref<SceneObject> object = SceneObject::Create("Square");
    object->SetLayer(layer);
    object->GetTransform().SetPosition({rect.Center(), 0.0f});
    object->GetTransform().SetLocalScale({rect.Size(), 1.0f});
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = &Mesh::Quad();
    renderer->SetSharedMaterial(material);
    return renderer;
}

constexpr Rect Whole{0, 0, 100, 100};

class SkyTest : public RenderTest
{
protected:
    SkyTest()
    {
        m_Camera->clearMode = ClearMode::Skybox;
        // Differs from the sky's colours, so a pixel tells whether the camera cleared to the sky
        // or to its background.
        m_Camera->backgroundColor = Color::Red;
    }

    static Color BuiltInSky(std::string_view name)
    {
        return Material::BuiltIn(Shader::mc_Skybox).GetColor(name);
    }

    /// What the built-in sky shows at the centre of a pixel.
    Color BuiltInSkyAt(int x, int y) const
    {
        // Half a pixel is added to aim at the pixel's centre. The y of the unit direction runs
        // from -1 straight down to 1 straight up.
        const float height = NormalizeSafe(m_Camera->ScreenPointToRay({x + 0.5f, y + 0.5f}).direction).y;
        const Color pole = BuiltInSky(height > 0.0f ? "_SkyColor" : "_GroundColor");
        // The square root makes the colour leave the horizon quickly: a height of 0.25 is already
        // half way to the pole.
        return LerpClamped(BuiltInSky("_HorizonColor"), pole, std::sqrt(std::abs(height)));
    }

    Ref<Camera> m_Camera = SceneObject::Create("Eye")->AddComponent<Camera>();
};

TEST_F(SkyTest, TheBuiltInSkyGoesFromTheGroundThroughTheHorizonToTheSky)
{
    const Color horizon = BuiltInSky("_HorizonColor");
    // Negative pitch looks up and positive pitch looks down. The blend is the root of the sine of
    // the angle: 30 degrees down gives sqrt(0.5), about 0.71 of the way to the ground colour.
    const struct
    {
        float pitch;
        Color expected;
    } cases[] = {
        {-90.0f, BuiltInSky("_SkyColor")},
        {90.0f, BuiltInSky("_GroundColor")},
        {-45.0f,
         LerpClamped(horizon, BuiltInSky("_SkyColor"), std::sqrt(std::sin(45.0f * DegreesToRadians)))},
        {30.0f,
         LerpClamped(horizon, BuiltInSky("_GroundColor"), std::sqrt(std::sin(30.0f * DegreesToRadians)))},
    };
    // An orthographic camera must show the same sky at the centre as a perspective one with the
    // same rotation.
    for (const bool orthographic : {false, true})
    {
        m_Camera->orthographic = orthographic;
        for (const auto& [pitch, expected] : cases)
        {
            // The yaw of 37 degrees must not matter, since the colour depends on height alone.
            m_Camera->GetTransform().SetRotation(FromEuler(pitch, 37.0f, 0.0f));
            StepFrames();
            EXPECT_THAT(ScreenPixel(50, 50), Shows(expected)) << "pitch " << pitch << ", " << orthographic;
        }
    }

    m_Camera->orthographic = false;
    m_Camera->GetTransform().SetRotation(FromEuler(-10.0f, 0.0f, 0.0f));
    StepFrames();
    KeepScreenshot("Sky");
    // Compares blue minus red rather than exact colours, so it checks just the direction of the
    // gradient from the bottom to the top of the picture.
    EXPECT_GT(ScreenPixel(50, 95).b - ScreenPixel(50, 95).r, ScreenPixel(50, 5).b - ScreenPixel(50, 5).r)
        << "bluer above";
}

TEST_F(SkyTest, TheSkyLiesBehindEverythingAndComesFromTheCamerasSkybox)
{
    m_Camera->GetTransform().SetPosition({50.0f, 50.0f, -100.0f});
    // Half of 53.13 degrees has a tangent of about 0.5, so from 100 units away the plane z = 0 is
    // seen 100 units high, one unit to a pixel. The green square therefore covers pixels 40 to 60.
    m_Camera->fieldOfView = 53.13f;
    Square(Paint(Color::Green), {40, 40, 20, 20});
    StepFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Green));
    EXPECT_THAT(ScreenPixel(10, 50), Shows(BuiltInSkyAt(10, 50))) << "not the background colour";
    EXPECT_THAT(ScreenPixel(90, 90), Shows(BuiltInSkyAt(90, 90)));

    const Ref<Material> night = Asset::Create<Material>(Shader::Find(Shader::mc_Skybox));
    // With all three colours blue, the expected pixel is blue whatever direction it looks in.
    for (const std::string_view name : {"_SkyColor", "_HorizonColor", "_GroundColor"})
        night->SetColor(name, Color::Blue);
    m_Camera->Owner().AddComponent<Skybox>()->material = night;
    StepFrames();
    EXPECT_THAT(ScreenPixel(50, 50), Shows(Color::Green));
    EXPECT_THAT(ScreenPixel(10, 50), Shows(Color::Blue));

    // A disabled Skybox must count as absent, which brings the built-in sky back.
    m_Camera->Owner().GetComponent<Skybox>()->SetEnabled(false);
    StepFrames();
    EXPECT_THAT(ScreenPixel(10, 50), Shows(BuiltInSkyAt(10, 50)));
    m_Camera->clearMode = ClearMode::Color;
    StepFrames();
    EXPECT_THAT(ScreenPixel(10, 50), Shows(Color::Red));
}

class ProbeTest : public RenderTest
{
protected:
    Ref<Camera> m_Camera = PixelCamera();
};

TEST_F(ProbeTest, LitMaterialsReflectTheNewestEnabledProbe)
{
    Square(Paint(Color::White, Shader::mc_Lit), {0, 0, 50, 100});
    Square(Paint(Color::White), {50, 0, 50, 100});
    // What a white lit surface shows here with no probe; the probes' light below is added to it.
    const Color unlit(0.35f, 0.35f, 0.35f);
    StepFrames();
    ASSERT_THAT(ScreenPixel(25, 50), Shows(unlit));

    const Ref<ReflectionProbe> warm = SceneObject::Create("Warm")->AddComponent<ReflectionProbe>();
    warm->color = {0.4f, 0.2f, 0.0f};
    warm->intensity = 1.0f;
    StepFrames();
    KeepScreenshot("Probe");
    // The base 0.35 plus colour times intensity: (0.4, 0.2, 0) * 1 gives (0.75, 0.55, 0.35).
    EXPECT_THAT(ScreenPixel(25, 50), Shows({0.75f, 0.55f, 0.35f}));
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::White)) << "unlit materials reflect nothing";

    const Ref<ReflectionProbe> cold = SceneObject::Create("Cold")->AddComponent<ReflectionProbe>();
    cold->color = {0.0f, 0.0f, 0.2f};
    cold->intensity = 2.0f;
    StepFrames();
    // The newer probe replaces the older one instead of adding to it: blue becomes 0.35 + 0.2 * 2
    // = 0.75, while red and green fall back to 0.35.
    EXPECT_THAT(ScreenPixel(25, 50), Shows({0.35f, 0.35f, 0.75f}));

    // The older probe takes over again as soon as the newer one is disabled; switching off its
    // whole object below removes it just the same.
    cold->SetEnabled(false);
    StepFrames();
    EXPECT_THAT(ScreenPixel(25, 50), Shows({0.75f, 0.55f, 0.35f}));
    warm->Owner().SetActive(false);
    StepFrames();
    EXPECT_THAT(ScreenPixel(25, 50), Shows(unlit));
}

class PostProcessingTest : public RenderTest
{
protected:
    /// An effect that gives each pixel `expression` of its colour `c`.
    static Ref<Material> Effect(std::string_view expression)
    {
        // A format string: doubled braces come out as single ones in the shader, and the lone pair
        // in the last main takes the expression.
        constexpr std::string_view Frame = R"(
            VARYING vec2 v_UV;
            #ifdef VERTEX
            uniform vec4 _MainTex_ST;
            void main()
            {{
                gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
                v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
            }}
            #else
            uniform sampler2D _MainTex;
            void main() {{ vec3 c = texture(_MainTex, v_UV).rgb; o_Color = vec4({}, 1.0); }}
            #endif)";
        return Asset::Create<Material>(Asset::Create<Shader>("Effect", fmt::format(Frame, expression)));
    }

    Ref<Camera> m_Camera = PixelCamera();
    Ref<PostProcessing> m_Post = SceneObject::Create("Volume")->AddComponent<PostProcessing>();
    Ref<Material> m_Invert = Effect("1.0 - c");
    // Does not commute with m_Invert, so the result reveals the order in which the two ran.
    Ref<Material> m_Green = Effect("vec3(0.0, c.g, 0.0)");
};

TEST_F(PostProcessingTest, CamerasWithPostProcessingRunTheEffectsInOrder)
{
    Square(Paint(Color::Red), Whole);
    const Ref<Material> none;
    // Red inverted is cyan, and keeping its green leaves green. The other way round, red loses
    // everything to black, the null entry is skipped, and inverting gives white. Three inversions
    // show that a repeated material runs each time, since they equal one.
    const struct
    {
        bool on;
        std::vector<Ref<Material>> effects;
        Color expected;
    } cases[] = {
        {false, {m_Invert}, Color::Red},
        {true, {}, Color::Red},
        {true, {m_Invert}, Color::Cyan},
        {true, {m_Invert, m_Green}, Color::Green},
        {true, {m_Green, none, m_Invert}, Color::White},
        {true, {m_Invert, m_Invert, m_Invert}, Color::Cyan},
    };
    for (const auto& [on, effects, expected] : cases)
    {
        m_Camera->postProcessing = on;
        m_Post->effects = effects;
        StepFrames();
        EXPECT_THAT(ScreenPixel(30, 70), Shows(expected)) << on << ", " << effects.size() << " effects";
    }
    m_Post->SetEnabled(false);
    StepFrames();
    EXPECT_THAT(ScreenPixel(30, 70), Shows(Color::Red));
}

TEST_F(PostProcessingTest, EffectsKeepToTheCamerasAreaAndLeaveItsStackAlone)
{
    m_Post->effects = {m_Invert};
    m_Camera->postProcessing = true;
    // Half the screen is 50 by 100 pixels. A size of 50 shows 100 units in height and so 50 in
    // width, and the centre (25, 50) makes world and pixel coordinates agree.
    m_Camera->viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    m_Camera->orthographicSize = 50.0f;
    m_Camera->layerMask = 1 << 0;
    m_Camera->GetTransform().SetPosition({25.0f, 50.0f, -10.0f});
    Square(Paint(Color::Red), {0, 0, 25, 100});

    const Ref<Camera> interface = PixelCamera();
    interface->overlay = true;
    // The two masks keep each camera to its own square, so the blue one can come from the overlay
    // alone.
    interface->layerMask = 1 << 1;
    interface->viewport = m_Camera->viewport;
    interface->orthographicSize = 50.0f;
    interface->GetTransform().SetPosition({25.0f, 50.0f, -10.0f});
    m_Camera->stack = {interface};
    Square(Paint(Color::Blue), {0, 0, 50, 20}, 1);
    StepFrames();
    KeepScreenshot("PostProcessingArea");
    // Red inverted. The red square ends at x = 25, so the next pixel checked shows the inverted
    // clear colour instead.
    EXPECT_THAT(ScreenPixel(10, 50), Shows(Color::Cyan));
    EXPECT_THAT(ScreenPixel(40, 50), Shows(Color::White)) << "the black of the camera's own clearing";
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Black)) << "outside the camera";
    // Had the effect run after the stack, this would be yellow, the inverse of blue.
    EXPECT_THAT(ScreenPixel(10, 10), Shows(Color::Blue)) << "the stack draws over the effects";
}

TEST_F(PostProcessingTest, ACameraThatKeepsEarlierColoursRunsItsEffectsOverThem)
{
    m_Camera->layerMask = 1 << 0;
    Square(Paint(Color::Red), Whole);
    const Ref<Camera> later = PixelCamera();
    later->order = 1.0f;
    // Clears depth but not colour, so the red drawn by the first camera is still there when this
    // camera's effects run.
    later->clearMode = ClearMode::Depth;
    later->layerMask = 1 << 1;
    later->postProcessing = true;
    m_Post->effects = {m_Invert};
    Square(Paint(Color::Green), {0, 0, 50, 100}, 1);
    StepFrames();
    // Green inverted on the left, and the earlier camera's red inverted on the right.
    EXPECT_THAT(ScreenPixel(25, 50), Shows(Color::Magenta));
    EXPECT_THAT(ScreenPixel(75, 50), Shows(Color::Cyan));
}

} // namespace
} // namespace Orvane::Tests
