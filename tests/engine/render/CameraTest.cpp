/*
 * Checks the camera's conversions between screen and world, its choice of what to draw and the
 * lookup of the main camera. The fixture sets a screen of 1200 by 800 and puts the camera at z =
 * -10 looking along +z, and the expected numbers follow from that.
 */
#include "engine/render/Camera.h"

#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

/// Runs with no window.
class CameraTest : public SceneTest
{
protected:
    CameraTest()
    {
        Screen::SetResolution(1200, 800);
        m_Camera->GetTransform().SetPosition({0, 0, -10});
    }

    Ref<Camera> m_Camera = SceneObject::Create("Camera")->AddComponent<Camera>();
};

TEST_F(CameraTest, ScreenPointsMeetKnownWorldPoints)
{
    m_Camera->fieldOfView = 90.0f;
    // At 90 degrees the half height equals the depth of 10, and the aspect of 1.5 makes the half
    // width 15. The orthographic view below has a half height of 5, hence 7.5 by 5.
    EXPECT_LT(Distance(m_Camera->ScreenToWorldPoint({1200, 800, 10}), Vector3(15, 10, 0)), 1e-4f);
    m_Camera->orthographic = true;
    EXPECT_LT(Distance(m_Camera->ScreenToWorldPoint({1200, 800, 10}), Vector3(7.5f, 5, 0)), 1e-4f);
    EXPECT_LT(Distance(m_Camera->ScreenPointToRay({600, 400}).origin, Vector3(0, 0, -9.7f)), 1e-4f);
    EXPECT_LT(m_Camera->WorldToViewportPoint({0, 0, -11}).z, 0.0f);
}

TEST_F(CameraTest, ConversionsAndRaysAgreeForATurnedCameraWithAPartialViewport)
{
    m_Camera->GetTransform().SetEulerAngles({20, -35, 10});
    m_Camera->viewport = {0.5f, 0.25f, 0.5f, 0.5f};
    for (const bool orthographic : {false, true})
    {
        m_Camera->orthographic = orthographic;
        // The viewport covers x from 600 to 1200 and y from 200 to 600, so this point lies inside
        // it.
        const Vector3 screen(700, 550, 12);
        const Vector3 world = m_Camera->ScreenToWorldPoint(screen);
        EXPECT_LT(Distance(m_Camera->WorldToScreenPoint(world), screen), 0.01f);
        const Ray ray = m_Camera->ScreenPointToRay(screen);
        EXPECT_LT(Distance(ray.PointAt(Distance(ray.origin, world)), world), 0.001f);
    }
}

TEST_F(CameraTest, RenderersIssueDrawsOnlyInViewAndOnSeenLayers)
{
    m_Camera->orthographic = true;
    m_Camera->layerMask = 1;
    const Ref<SceneObject> object = SceneObject::Create("Quad");
    object->AddComponent<MeshRenderer>()->mesh = Mesh::Quad();

    // The view is 7.5 to either side and the quad reaches 0.5 further, so it vanishes beyond 8.
    // The other rows are below the view, behind the camera, 1001 in front of it, and on a layer
    // outside the mask.
    const struct
    {
        Vector3 position;
        int layer;
        std::size_t draws;
    } cases[] = {{{7.9f, 0, 0}, 0, 1}, {{8.1f, 0, 0}, 0, 0}, {{0, -5.6f, 0}, 0, 0},
                 {{0, 0, -11}, 0, 0},  {{0, 0, 991}, 0, 0},  {{}, 3, 0}};
    for (const auto& [position, layer, draws] : cases)
    {
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        StepFrames();
        EXPECT_EQ(Graphics::LastDraws().size(), draws) << fmt::format("{}", position);
    }
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

TEST_F(CameraTest, MainCameraIsTaggedAndEnabled)
{
    EXPECT_FALSE(Camera::Main());
    m_Camera->Owner().SetTag("MainCamera");
    // The tag alone is not enough: disabling the camera below removes it from the lookup.
    EXPECT_TRUE(Camera::Main() == m_Camera);
    m_Camera->SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
}

} // namespace
} // namespace Orvane::Tests
