/*
 * Renders a lit square under a UILight rig and reads the middle pixel to see whether the rig's
 * reflection probe contributes. The probe adds a known colour to the ambient light, so switching
 * it on, off or over shows directly on screen. UILayerManager hands out the current light, and is
 * expected to have none once the rig is destroyed.
 */
#include "engine/math/Matrix.h"
#include "engine/render/Renderers.h"
#include "engine/render/Window.h"
#include "kernel/ui/UILayerComponents.h"
#include "tests/support/KernelTest.h"
#include "tests/support/RenderTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// A lit white square in front of an orthographic camera, under an interface light rig whose key light is
/// dark, so that the square shows the ambient light and the probe.
class UILightTest : public KernelTest
{
protected:
    UILightTest()
    {
        const Ref<SceneObject> eye = SceneObject::Create("Eye");
        eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        eye->AddComponent<Camera>()->orthographic = true;

        // Scaled to 20 by 20 in front of the camera, the square covers the middle of the window,
        // where the colour is read.
        const Ref<MeshRenderer> square = SceneObject::Create("Square")->AddComponent<MeshRenderer>();
        square->GetTransform().SetLocalScale({20.0f, 20.0f, 1.0f});
        square->mesh = &Mesh::Quad();
        square->SetSharedMaterial(&Material::BuiltIn(Shader::mc_Lit));
    }

    static Ref<SceneObject> Rig(bool withProbe)
    {
        const Ref<SceneObject> rig = SceneObject::Create("Rig");
        // The key light and the probe are made before UILight is added, so they are already among
        // the rig's children when it looks for them.
        SceneObject::Create("Key", &rig->GetTransform())->AddComponent<DirectionalLight>()->intensity = 0.0f;
        if (withProbe)
        {
            const Ref<ReflectionProbe> probe =
                SceneObject::Create("Probe", &rig->GetTransform())->AddComponent<ReflectionProbe>();
            probe->color = {0.4f, 0.2f, 0.0f};
            probe->intensity = 1.0f;
        }
        rig->AddComponent<UILight>();
        return rig;
    }

    static Color Middle()
    {
        // A frame has to be drawn first, or the pixel would still show the state before the last
        // switch.
        StepFrames();
        return ScreenPixel(50, 50);
    }

    // Reflecting is Plain plus the probe's colour at intensity 1: 0.35 + 0.4 = 0.75, 0.35 + 0.2 =
    // 0.55 and 0.35 + 0 = 0.35.
    static inline const Color Reflecting{0.75f, 0.55f, 0.35f};
    static inline const Color Plain{0.35f, 0.35f, 0.35f};

    Window m_Window{"Test", 100, 100};
};

TEST_F(UILightTest, TheRigsProbeIsSwitchedOnOffAndOver)
{
    const Ref<SceneObject> rig = Rig(true);
    const Ref<UILight> light = UILayerManager::GetUILight();
    ASSERT_EQ(light, rig->GetComponent<UILight>());
    ASSERT_EQ(light->Probe(), rig->GetComponentInChildren<ReflectionProbe>());
    EXPECT_EQ(light->KeyLight(), rig->GetComponentInChildren<DirectionalLight>());
    EXPECT_THAT(Middle(), Shows(Reflecting));

    light->DisableProbe();
    EXPECT_THAT(Middle(), Shows(Plain));
    light->SwitchProbeActive();
    EXPECT_THAT(Middle(), Shows(Reflecting));
    light->SwitchProbeActive();
    EXPECT_FALSE(light->Probe()->IsEnabled());
    // Enabling twice must leave the probe on, unlike SwitchProbeActive, which turns the state over
    // with each call.
    light->EnableProbe();
    light->EnableProbe();
    EXPECT_THAT(Middle(), Shows(Reflecting));

    // The probe is a child of the rig and goes with it, so the picture falls back to the ambient
    // light.
    DestroyNow(rig);
    EXPECT_FALSE(UILayerManager::GetUILight());
    EXPECT_THAT(Middle(), Shows(Plain));
}

TEST_F(UILightTest, ARigWithoutAProbeIgnoresTheProbeSwitches)
{
    const Ref<UILight> light = Rig(false)->GetComponent<UILight>();
    ASSERT_EQ(UILayerManager::GetUILight(), light);
    // The probe is null here, and the three calls below have to get by without it and log no
    // error.
    EXPECT_FALSE(light->Probe());
    light->EnableProbe();
    light->SwitchProbeActive();
    light->DisableProbe();
    EXPECT_THAT(Middle(), Shows(Plain));
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
