#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/render/Screen.h"
#include "kernel/media/camera/CameraComponents.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/camera/CameraMover.h"
#include "kernel/media/camera/CameraUtils.h"
#include "tests/kernel/media/MediaTest.h"
#include "tests/support/Near.h"

namespace Orvane::Tests
{
namespace
{

class CameraTest : public MediaTest
{
protected:
    void SetUp() override
    {
        Install(TestContent());
        m_Main->SetTag(std::string(CameraManager::MAINCAMERA_TAG));
        m_Camera = m_Main->AddComponent<Camera>();
        m_Main->AddComponent<CameraMain>();
        Frame();
    }

    /// A scene camera node under "_ROOT_".
    static Ref<Camera> Node(const Ref<SceneObject>& root, const char* name, bool tagged)
    {
        const Ref<SceneObject> node = SceneObject::Create(name, &root->GetTransform());
        if (tagged)
            node->SetTag(std::string(CameraManager::MAINCAMERA_TAG));
        return node->AddComponent<Camera>();
    }

    static void Drag(Vector2 from, Vector2 to)
    {
        Input::SendPointerMove(from);
        Input::SendButton(PointerButton::Primary, true);
        Frame(2);
        Input::SendPointerMove(to);
        Frame(2);
        Input::SendButton(PointerButton::Primary, false);
        Frame(2);
    }

    Ref<SceneObject> m_Main = SceneObject::Create("Main Camera");
    Ref<Camera> m_Camera;
};

TEST_F(CameraTest, SceneNodesHandTheirPlacementToTheMainCameraAndTheZoomTweenHoldsTheMoverBack)
{
    EXPECT_EQ(CameraManager::MainCamera(), m_Camera);
    const Ref<SceneObject> root = SceneObject::Create("_ROOT_");
    const Ref<Camera> tagged = Node(root, "Scene Camera", true);
    tagged->orthographic = true;
    tagged->orthographicSize = 10.0f;
    tagged->GetTransform().SetPosition(Vector3(1, 2, -30));
    tagged->GetTransform().SetRotation(FromEuler(10, 20, 0));
    const Ref<Camera> other = Node(root, "Other Camera", false);

    CameraManager::ClearCameraNodes();
    EXPECT_FALSE(tagged);
    EXPECT_FALSE(other);
    EXPECT_EQ(CameraManager::MainCamera(), m_Camera);
    EXPECT_TRUE(m_Camera->orthographic);
    EXPECT_EQ(m_Camera->orthographicSize, 10.0f);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(1, 2, -30)));
    EXPECT_TRUE(NearlyEqual(m_Main->GetTransform().Rotation(), FromEuler(10, 20, 0)));

    const Ref<CameraMover> mover = m_Main->AddComponent<CameraMover>();
    mover->m_MoveLimit = Vector4(-1000, 1000, -1000, 1000);
    mover->m_ZoomLimit = Vector2(1, 100);
    Frame();
    EventDispatcher::TriggerEvent(Events::CameraEvent::MoverOn);

    FrameTime::SetScale(0.0f);
    int ended = 0;
    EventDispatcher::TriggerEvent(Events::CameraEvent::Asymptotic, 10.0f, 5.0f, 2.0f, true,
                                  Action<>([&] { ++ended; }));
    EXPECT_EQ(m_Camera->orthographicSize, 10.0f);
    Frame(50, 0.02);
    EXPECT_NEAR(m_Camera->orthographicSize, 7.5f, 0.06f);

    const Vector3 before = m_Main->GetTransform().Position();
    Drag(Vector2(400, 400), Vector2(100, 400));
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(before)) << "no drag during the tween";
    EXPECT_EQ(ended, 0);

    Frame(50, 0.02);
    EXPECT_EQ(m_Camera->orthographicSize, 5.0f);
    EXPECT_EQ(ended, 1);
    Drag(Vector2(400, 400), Vector2(100, 400));
    EXPECT_GT(m_Main->GetTransform().Position().x, before.x + 1.0f) << "a leftward drag moves the view right";
}

TEST_F(CameraTest, ViewportTestIsInclusiveAndRequiresThePointToBeInFront)
{
    m_Camera->orthographic = false;
    const Ref<Camera> camera = m_Camera;
    const auto at = [&](Vector3 viewport) { return camera->ViewportToWorldPoint(viewport); };
    EXPECT_TRUE(CameraManager::WithinViewport(at(Vector3(0, 0, 5))));
    EXPECT_TRUE(CameraManager::WithinViewport(at(Vector3(0.999f, 0.999f, 5))));
    EXPECT_FALSE(CameraManager::WithinViewport(at(Vector3(1.01f, 0.5f, 5))));
    EXPECT_FALSE(CameraManager::WithinViewport(m_Main->GetTransform().Position() - Vector3(0, 0, 5)));

    const Ray ray = CameraManager::ClickRay(Vector2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
    EXPECT_THAT(ray.direction, Near(Vector3(0, 0, 1)));
    EXPECT_NEAR(Distance(ray.origin, m_Main->GetTransform().Position()),
                CameraManager::CLICK_ORIGIN_OFFSET + m_Camera->nearClip, 1e-3f);
    EXPECT_THAT(CameraManager::FloorCenter(), Near(CameraManager::LocateCenter()));

    DestroyNow(m_Main);
    EXPECT_FALSE(CameraManager::ExistMainCamera());
    const Ray none = CameraManager::ClickRay();
    EXPECT_EQ(none.origin, Vector3(0.0f));
    EXPECT_EQ(none.direction, Vector3(0.0f));
    EXPECT_FALSE(CameraManager::WithinViewport(Vector3(0.0f)));
}

TEST_F(CameraTest, ZoomHelpersClampAndEaseBackIntoTheLimit)
{
    m_Camera->orthographic = true;
    int refreshed = 0;
    EventDispatcher::AddEventListener(Events::CameraEvent::RefreshZoom, Action<>([&] { ++refreshed; }));

    m_Camera->orthographicSize = 12.0f;
    CameraUtils::ClampZoom(m_Camera, 5.0f, Vector2(0, 0));
    EXPECT_EQ(m_Camera->orthographicSize, 12.0f);
    EXPECT_EQ(refreshed, 0);

    float delta = 0.3f;
    CameraUtils::SmoothZoom(m_Camera, delta, 0.5f, Vector2(5, 10));
    EXPECT_NEAR(m_Camera->orthographicSize, 11.8f, 1e-5f);
    EXPECT_NEAR(delta, -0.15f, 1e-6f);
    EXPECT_EQ(refreshed, 1);

    CameraUtils::ClampZoom(m_Camera, 3.0f, Vector2(5, 10));
    EXPECT_EQ(m_Camera->orthographicSize, 10.0f);
}

TEST_F(CameraTest, FollowEasesTowardsItsTargetAndForgetsItWhenSwitchedOff)
{
    CameraManager::AddFollow();
    const Ref<CameraFollow> follow = CameraFollow::Instance();
    ASSERT_TRUE(follow);
    EXPECT_EQ(m_Main->GetComponent<CameraFollow>(), follow);
    follow->m_RotateArd = false;
    follow->SetOffset(Vector3(0, -10, 10));
    Frame();
    const Ref<SceneObject> target = SceneObject::Create("Target");
    target->GetTransform().SetPosition(Vector3(100, 0, 0));
    EventDispatcher::TriggerEvent(Events::CameraEvent::ChangeFollow, Ref<Transform>(&target->GetTransform()));
    CameraFollow::On();
    EXPECT_EQ(m_Console.Count("Camera follow on."), 1);

    Frame(1, 0.02);
    EXPECT_NEAR(m_Main->GetTransform().Position().x, 2.0f, 1e-4f) << "2% of the way at speed 1 and 0.02 s";
    Frame(1, 1.0);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(100, 10, -10)));

    CameraFollow::Off();
    EXPECT_FALSE(follow->Target());
    target->GetTransform().SetPosition(Vector3(0, 0, 0));
    CameraFollow::On();
    Frame(5, 1.0);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(100, 10, -10)));

    CameraFollow::SetType(CameraFollow::TargetType::Entity);
    CameraFollow::Synchronize(Vector3(50, 0, 0));
    const Vector3 wanted = follow->FollowPosition();
    follow->SetOffset(Vector3(0, 0, 0));
    CameraFollow::Synchronize(Vector3(50.0005f, 0, 0));
    EXPECT_EQ(follow->FollowPosition(), wanted) << "a move below 0.001 is not taken over";
}

TEST_F(CameraTest, MinimapZoomStepsStayInItsRange)
{
    const Ref<SceneObject> minimap = SceneObject::Create("Minimap");
    const Ref<Camera> camera = minimap->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 15.0f;
    minimap->AddComponent<CameraMinimap>();
    Frame();
    EXPECT_FALSE(camera->IsEnabled());
    EventDispatcher::TriggerEvent(Events::MinimapEvent::CameraOn);
    EXPECT_TRUE(camera->IsEnabled());

    std::vector<float> changes;
    EventDispatcher::AddEventListener(Events::MinimapEvent::ZoomChanged,
                                      Action<float>([&](float size) { changes.push_back(size); }));
    CameraMinimap::ZoomIn();
    EXPECT_EQ(CameraMinimap::GetZoom(), 10.0f);
    for (int step = 0; step < 10; ++step)
        CameraMinimap::ZoomOut();
    EXPECT_EQ(CameraMinimap::GetZoom(), 100.0f);
    EXPECT_EQ(changes.size(), 11u) << "every step reports, also one that changes nothing";
    DestroyNow(minimap);
    EXPECT_EQ(CameraMinimap::GetZoom(), 0.0f);
}

} // namespace
} // namespace Orvane::Tests
