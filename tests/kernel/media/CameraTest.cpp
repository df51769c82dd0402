/*
 * Covers the camera components around one main camera: taking over scene cameras, zooming,
 * following, dragging, shaking, virtual cameras and the sky. Tests mostly act as a game would, by
 * sending events, pointer moves or touches, and then step frames, since components react in their
 * updates. Exact frame times are passed where easing or a tween is measured, which lets the
 * expected values be worked out by hand. A second fixture opens a window and reads pixels back,
 * because sky and post-processing show in the picture alone.
 */
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "kernel/media/camera/CameraComponents.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/camera/CameraMover.h"
#include "kernel/media/camera/CameraUtils.h"
#include "tests/kernel/media/MediaTest.h"
#include "tests/support/Near.h"
#include "tests/support/RenderTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// Gives each test a tagged main camera that has run its first frame. The manager and several
// components are reached through static calls, so tests create what they need themselves and
// destroy the main camera where its absence matters.
class CameraTest : public MediaTest
{
protected:
    void SetUp() override
    {
        Install(TestContent());
        m_Main->SetTag(std::string(CameraManager::MAINCAMERA_TAG));
        m_Camera = m_Main->AddComponent<Camera>();
        m_Main->AddComponent<CameraMain>();
        // One frame lets the new components start before a test sends them events.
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

    // Presses at one point, moves to the other and releases. The frames between the steps let
    // components see the press, the move and the release as separate changes; sent within one
    // frame they could fall together.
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

    // Created with the fixture object and so before SetUp, which adds the tag and the components.
    Ref<SceneObject> m_Main = SceneObject::Create("Main Camera");
    Ref<Camera> m_Camera;
};

TEST_F(CameraTest, SceneNodesHandTheirPlacementToTheMainCameraAndTheZoomTweenHoldsTheMoverBack)
{
    EXPECT_EQ(CameraManager::MainCamera(), m_Camera);
    const Ref<SceneObject> root = SceneObject::Create("_ROOT_");
    // Of the two nodes, the tagged one lends its settings and placement to the main camera. Both
    // are destroyed, so no second camera is left to render.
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
    // The camera component is the same one as before; projection, size, position and rotation were
    // copied onto it.
    EXPECT_TRUE(m_Camera->orthographic);
    EXPECT_EQ(m_Camera->orthographicSize, 10.0f);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(1, 2, -30)));
    EXPECT_TRUE(NearlyEqual(m_Main->GetTransform().Rotation(), FromEuler(10, 20, 0)));

    const Ref<CameraMover> mover = m_Main->AddComponent<CameraMover>();
    // The limits are wide enough that neither the drags nor the zoom from 10 to 5 run into them.
    mover->m_MoveLimit = Vector4(-1000, 1000, -1000, 1000);
    mover->m_ZoomLimit = Vector2(1, 100);
    Frame();
    EventDispatcher::TriggerEvent(Events::CameraEvent::MoverOn);

    // With the time scale at zero the tween still advances, so it runs on unscaled time and works
    // in a paused game.
    FrameTime::SetScale(0.0f);
    int ended = 0;
    EventDispatcher::TriggerEvent(Events::CameraEvent::Asymptotic, 10.0f, 5.0f, 2.0f, true,
                                  Action<>([&] { ++ended; }));
    EXPECT_EQ(m_Camera->orthographicSize, 10.0f);
    // Fifty frames of 0.02 s are 1 s of the 2 s tween, halfway from 10 to 5. One frame changes the
    // size by 0.05, so the tolerance of 0.06 allows for being one frame off.
    Frame(50, 0.02);
    EXPECT_NEAR(m_Camera->orthographicSize, 7.5f, 0.06f);

    const Vector3 before = m_Main->GetTransform().Position();
    Drag(Vector2(400, 400), Vector2(100, 400));
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(before)) << "no drag during the tween";
    EXPECT_EQ(ended, 0);

    // At least 2 s have passed now. The size is exactly 5, and the end callback has run once.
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
    // The third coordinate is the distance in front of the camera, so these points lie 5 units
    // ahead.
    const auto at = [&](Vector3 viewport) { return camera->ViewportToWorldPoint(viewport); };
    EXPECT_TRUE(CameraManager::WithinViewport(at(Vector3(0, 0, 5))));
    EXPECT_TRUE(CameraManager::WithinViewport(at(Vector3(0.999f, 0.999f, 5))));
    EXPECT_FALSE(CameraManager::WithinViewport(at(Vector3(1.01f, 0.5f, 5))));
    // A point behind a perspective camera can still project into the viewport, so the depth needs
    // its own check.
    EXPECT_FALSE(CameraManager::WithinViewport(m_Main->GetTransform().Position() - Vector3(0, 0, 5)));

    const Ray ray = CameraManager::ClickRay(Vector2(Screen::Width() / 2.0f, Screen::Height() / 2.0f));
    EXPECT_THAT(ray.direction, Near(Vector3(0, 0, 1)));
    // The ray starts a fixed distance off the camera, to which the near plane's distance is added.
    EXPECT_NEAR(Distance(ray.origin, m_Main->GetTransform().Position()),
                CameraManager::CLICK_ORIGIN_OFFSET + m_Camera->nearClip, 1e-3f);
    EXPECT_THAT(CameraManager::FloorCenter(), Near(CameraManager::LocateCenter()));

    // Without a main camera the helpers answer with a zero ray and false instead of failing.
    // Callers have to recognize the zero direction themselves.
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
    // A limit of zero to zero means that nothing is changed and no refresh is sent.
    CameraUtils::ClampZoom(m_Camera, 5.0f, Vector2(0, 0));
    EXPECT_EQ(m_Camera->orthographicSize, 12.0f);
    EXPECT_EQ(refreshed, 0);

    float delta = 0.3f;
    // The size 12 lies 2 above the upper limit of 10. One call brings it back to 11.8, and the
    // remaining delta turns from 0.3 to -0.15, half as large and pointing back into the range.
    CameraUtils::SmoothZoom(m_Camera, delta, 0.5f, Vector2(5, 10));
    EXPECT_NEAR(m_Camera->orthographicSize, 11.8f, 1e-5f);
    EXPECT_NEAR(delta, -0.15f, 1e-6f);
    EXPECT_EQ(refreshed, 1);

    // A step of 3 from 11.8 would lead further out, so the size ends on the limit at once, without
    // the easing of SmoothZoom.
    CameraUtils::ClampZoom(m_Camera, 3.0f, Vector2(5, 10));
    EXPECT_EQ(m_Camera->orthographicSize, 10.0f);
}

TEST_F(CameraTest, FollowEasesTowardsItsTargetAndForgetsItWhenSwitchedOff)
{
    CameraManager::AddFollow();
    const Ref<CameraFollow> follow = CameraFollow::Instance();
    ASSERT_TRUE(follow);
    EXPECT_EQ(m_Main->GetComponent<CameraFollow>(), follow);
    // Orbiting is switched off so that the position follows from target and offset alone.
    follow->m_RotateArd = false;
    // The offset is subtracted from the target: (100, 0, 0) minus (0, -10, 10) gives (100, 10,
    // -10), above and behind it.
    follow->SetOffset(Vector3(0, -10, 10));
    Frame();
    const Ref<SceneObject> target = SceneObject::Create("Target");
    target->GetTransform().SetPosition(Vector3(100, 0, 0));
    EventDispatcher::TriggerEvent(Events::CameraEvent::ChangeFollow, Ref<Transform>(&target->GetTransform()));
    CameraFollow::On();
    EXPECT_EQ(m_Console.Count("Camera follow on."), 1);

    Frame(1, 0.02);
    EXPECT_NEAR(m_Main->GetTransform().Position().x, 2.0f, 1e-4f) << "2% of the way at speed 1 and 0.02 s";
    // A step of 1 s at speed 1 covers the whole remaining way, so the camera stands exactly on its
    // goal.
    Frame(1, 1.0);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(100, 10, -10)));

    // Off drops the target. Switching on again does not bring it back, so the camera stays
    // although the old target has moved.
    CameraFollow::Off();
    EXPECT_FALSE(follow->Target());
    target->GetTransform().SetPosition(Vector3(0, 0, 0));
    CameraFollow::On();
    Frame(5, 1.0);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(100, 10, -10)));

    CameraFollow::SetType(CameraFollow::TargetType::Entity);
    CameraFollow::Synchronize(Vector3(50, 0, 0));
    const Vector3 wanted = follow->FollowPosition();
    // The offset is changed so that a recomputed follow position would differ visibly. The next
    // point is just 0.0005 away, so it is ignored and the old result stands.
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
    // The minimap camera stays off until its event asks for it.
    EXPECT_FALSE(camera->IsEnabled());
    EventDispatcher::TriggerEvent(Events::MinimapEvent::CameraOn);
    EXPECT_TRUE(camera->IsEnabled());

    std::vector<float> changes;
    EventDispatcher::AddEventListener(Events::MinimapEvent::ZoomChanged,
                                      Action<float>([&](float size) { changes.push_back(size); }));
    // Zooming in takes the size from 15 to 10. The ten steps out reach 100 and hold there, and one
    // step in plus ten out make the eleven reports.
    CameraMinimap::ZoomIn();
    EXPECT_EQ(CameraMinimap::GetZoom(), 10.0f);
    for (int step = 0; step < 10; ++step)
        CameraMinimap::ZoomOut();
    EXPECT_EQ(CameraMinimap::GetZoom(), 100.0f);
    EXPECT_EQ(changes.size(), 11u) << "every step reports, also one that changes nothing";
    // Without a minimap the static query answers 0, which lies outside the zoom range.
    DestroyNow(minimap);
    EXPECT_EQ(CameraMinimap::GetZoom(), 0.0f);
}

/// Pushes the raw pose one unit up in the first stage.
class LiftExtension final : public VirtualCameraExtension
{
public:
    void PostPipelineStageCallback(VirtualCamera& /*camera*/, CameraStage stage, CameraState& state,
                                   float /*deltaTime*/) override
    {
        // The pipeline calls back for several stages; without this check the lift would be added
        // once for each of them.
        if (stage == CameraStage::Body)
            state.positionCorrection += Vector3(0, 1, 0);
    }
};

TEST_F(CameraTest, TheBrainFollowsTheLiveVirtualCameraWithFoldedCorrectionsAndBlendsBetweenThem)
{
    const Ref<SceneObject> first = SceneObject::Create("First");
    first->GetTransform().SetPosition(Vector3(10, 0, 0));
    const Ref<VirtualCamera> near = first->AddComponent<VirtualCamera>();
    near->lens.fieldOfView = 40.0f;
    first->AddComponent<LiftExtension>();
    // This extension folds the lift into the raw position: (10, 0, 0) plus (0, 1, 0) gives (10, 1,
    // 0). The correction is zero afterwards, so it is not applied a second time.
    first->AddComponent<VirtualCameraCorrection>();
    Frame();
    const CameraState& state = m_Main->GetComponent<CameraBrain>()->CurrentState();
    EXPECT_THAT(state.rawPosition, Near(Vector3(10, 1, 0))) << "the correction is folded in";
    EXPECT_THAT(state.positionCorrection, Near(Vector3(0.0f)));
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(10, 1, 0)));
    EXPECT_EQ(m_Camera->fieldOfView, 40.0f);

    const Ref<SceneObject> second = SceneObject::Create("Second");
    second->GetTransform().SetPosition(Vector3(-10, 0, 0));
    const Ref<VirtualCamera> far = second->AddComponent<VirtualCamera>();
    // The higher priority makes this camera the live one, and the brain starts a blend to it
    // instead of cutting.
    far->priority = 20;
    far->lens.fieldOfView = 80.0f;
    Frame();
    EXPECT_EQ(m_Camera->fieldOfView, 40.0f) << "the blend starts from the last state";
    // Halfway through the 1.5 s. The field of view is checked for lying between both ends, which
    // leaves the shape of the curve open.
    Frame(1, 0.75);
    EXPECT_TRUE(m_Main->GetComponent<CameraBrain>()->IsBlending());
    EXPECT_GT(m_Camera->fieldOfView, 40.0f);
    EXPECT_LT(m_Camera->fieldOfView, 80.0f);
    Frame(1, 0.75);
    EXPECT_EQ(m_Camera->fieldOfView, 80.0f) << "the blend of the main camera takes 1.5 s";
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(-10, 0, 0)));
}

TEST_F(CameraTest, MoverDragsGlidesAndEasesBackInsideItsBounds)
{
    m_Camera->orthographic = true;
    const Ref<CameraMover> mover = m_Main->AddComponent<CameraMover>();
    mover->m_MoveLimit = Vector4(-100, 100, -100, 100);
    mover->m_ZoomLimit = Vector2(1, 100);
    Frame();
    // The mover starts disabled, so this drag must leave the camera where it is.
    Drag(Vector2(300, 400), Vector2(200, 400));
    EXPECT_TRUE(mover->IsEnabled() == false);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(0.0f))) << "waits for MoverOn";

    EventDispatcher::TriggerEvent(Events::CameraEvent::MoverOn);
    // The drag is written out here because the position and the velocity are read while the button
    // is still down.
    Input::SendPointerMove(Vector2(300, 400));
    Input::SendButton(PointerButton::Primary, true);
    Frame(2);
    Input::SendPointerMove(Vector2(200, 400));
    Frame(2);
    const float dragged = m_Main->GetTransform().Position().x;
    // An orthographic view is twice its size high, so one pixel is 2 * size / height units. With a
    // size of 5 and a height of 1000 pixels, 100 pixels would be 1 unit.
    EXPECT_NEAR(dragged, 100.0f * 2.0f * m_Camera->orthographicSize / float(Screen::Height()), 1e-3f);
    const float velocity = mover->Velocity().x;
    Input::SendButton(PointerButton::Primary, false);
    // Each frame after the release keeps 0.9 of the velocity, so two frames leave 0.81 of it.
    Frame(2);
    EXPECT_NEAR(mover->Velocity().x, velocity * 0.9f * 0.9f, 1e-5f) << "glides after the release";

    // The velocity is cleared with the position; otherwise the glide would carry the camera away
    // from the origin again.
    EventDispatcher::TriggerEvent(Events::CameraEvent::ReturnOrigin);
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(0.0f)));
    EXPECT_EQ(mover->Velocity(), Vector3(0.0f));

    // The camera is put 2 beyond the upper limit of 100. Each frame takes back a tenth of the
    // excess: 2 becomes 1.8, then 1.62.
    m_Main->GetTransform().SetPosition(Vector3(0, 102, 0));
    Frame();
    EXPECT_NEAR(m_Main->GetTransform().Position().y, 101.8f, 1e-4f);
    Frame();
    EXPECT_NEAR(m_Main->GetTransform().Position().y, 101.62f, 1e-4f);
}

TEST_F(CameraTest, VirtualMoverMovesItsVirtualCameraAndMoveOffDisablesIt)
{
    const Ref<SceneObject> rig = SceneObject::Create("Rig");
    const Ref<VirtualCamera> virtualCamera = rig->AddComponent<VirtualCamera>();
    virtualCamera->lens.orthographic = true;
    m_Camera->orthographic = true;
    const Ref<SceneObject> holder = SceneObject::Create("Mover");
    // The mover stays inactive until its virtual camera and its limits are set, so it does not
    // start without them.
    holder->SetActive(false);
    const Ref<CameraVirtualMover> mover = holder->AddComponent<CameraVirtualMover>();
    mover->m_VirtualCamera = virtualCamera;
    mover->m_MoveLimit = Vector4(-100, 100, -100, 100);
    mover->m_ZoomLimit = Vector2(1, 10);
    holder->SetActive(true);
    // This mover answers to MoveOn and MoveOff, while the plain CameraMover above is started by
    // MoverOn.
    EventDispatcher::TriggerEvent(Events::CameraEvent::MoveOn);
    Drag(Vector2(300, 400), Vector2(200, 400));
    // The drag moves the rig of the virtual camera; the brain would carry that over to the main
    // camera, so moving the main camera directly would not last.
    EXPECT_GT(rig->GetTransform().Position().x, 0.5f);

    EventDispatcher::TriggerEvent(Events::CameraEvent::MoveOff);
    EXPECT_FALSE(mover->IsEnabled());
    const Vector3 stopped = rig->GetTransform().Position();
    Drag(Vector2(300, 400), Vector2(200, 400));
    // Exact equality also rules out a remaining glide after the switch-off.
    EXPECT_EQ(rig->GetTransform().Position(), stopped);
}

TEST_F(CameraTest, ShakeEndsOnTimeAndAttachersRideWithTheMainCamera)
{
    m_Main->GetTransform().SetPosition(Vector3(3, 4, 5));
    int ended = 0;
    EventDispatcher::TriggerEvent(Events::CameraEvent::Shake, 0.5f, Action<>([&] { ++ended; }));
    // Ten frames make 0.2 s of the 0.5 s shake. Twenty more bring it to 0.6 s, past the end.
    Frame(10, 0.02);
    EXPECT_EQ(ended, 0);
    Frame(20, 0.02);
    EXPECT_EQ(ended, 1);
    // The shake has to leave no offset behind, or repeated shakes would slowly move the camera.
    EXPECT_THAT(m_Main->GetTransform().Position(), Near(Vector3(3, 4, 5)));

    const Ref<SceneObject> rider = SceneObject::Create("Rider");
    rider->GetTransform().SetPosition(Vector3(1, 1, 1));
    rider->AddComponent<CameraMainAttacher>();
    const Ref<SceneObject> overlay = SceneObject::Create("Overlay");
    const Ref<Camera> ui = overlay->AddComponent<Camera>();
    overlay->AddComponent<CameraUIAddMainStack>();
    overlay->AddComponent<CameraUI>();
    Frame();
    // The rider becomes a child of the main camera but keeps its world position, so its local
    // position is recomputed for the new parent.
    EXPECT_EQ(rider->GetTransform().Parent(), &m_Main->GetTransform());
    EXPECT_THAT(rider->GetTransform().Position(), Near(Vector3(1, 1, 1)));
    // One component puts the overlay camera on the main camera's stack; the manager's UI camera is
    // the same one.
    EXPECT_THAT(m_Camera->stack, testing::ElementsAre(ui));
    EXPECT_EQ(CameraManager::UICamera(), ui);
    // Attached objects are destroyed by this call, with a frame allowed for it to take effect, so
    // whoever needs a rider later has to create it anew.
    CameraManager::ClearAttacher();
    Frame();
    EXPECT_FALSE(rider);
}

TEST_F(CameraTest, OverlookLooksStraightDownAboveThePointUntilSwitchedOff)
{
    const Ref<SceneObject> arm = SceneObject::Create("Arm", &m_Main->GetTransform());
    arm->AddComponent<CameraOverlook>();
    Frame();
    EventDispatcher::TriggerEvent(Events::CameraEvent::OverlookOn, Vector3(5, 0, 5));
    Frame();
    // The arm hangs 50 units above the given point, in world space, although it is a child of the
    // main camera.
    EXPECT_THAT(arm->GetTransform().Position(), Near(Vector3(5, 50, 5)));
    EXPECT_THAT(arm->GetTransform().Forward(), Near(Vector3(0, -1, 0)));
    // Switching off resets the local position inside the call, which puts the arm back on its
    // parent.
    EventDispatcher::TriggerEvent(Events::CameraEvent::OverlookOff);
    EXPECT_THAT(arm->GetTransform().LocalPosition(), Near(Vector3(0.0f)));
}

TEST_F(CameraTest, PinchWithoutSmoothingAddsTheStepOnceWithinTheLimit)
{
    CameraManager::AddFollow();
    const Ref<CameraFollow> follow = CameraFollow::Instance();
    // Without smoothing a zoom step is applied once and does not fade out over later frames, so
    // the result can be compared exactly.
    follow->m_Smooth = false;
    follow->m_RotateArd = false;
    m_Camera->fieldOfView = 50.0f;
    Frame();
    CameraFollow::On();
    // Two fingers lie at equal distances from x = 270, so a change of the half distance counts
    // twice: 150 to 130 takes them from 300 to 260 pixels apart. The lifted touches get two more
    // frames to disappear before the next gesture.
    const auto pinch = [](float from, float to) {
        Input::SendTouch(1, TouchPhase::Began, Vector2(270 - from, 500));
        Input::SendTouch(2, TouchPhase::Began, Vector2(270 + from, 500));
        Frame();
        Input::SendTouch(1, TouchPhase::Moved, Vector2(270 - to, 500));
        Input::SendTouch(2, TouchPhase::Moved, Vector2(270 + to, 500));
        Frame();
        Input::SendTouch(1, TouchPhase::Ended, Vector2(270 - to, 500));
        Input::SendTouch(2, TouchPhase::Ended, Vector2(270 + to, 500));
        Frame(2);
    };
    pinch(150, 130);
    EXPECT_FLOAT_EQ(m_Camera->fieldOfView, 51.0f) << "fingers closing by 40 pixels zoom out by one step";

    // One step would lead to 80.5, so the upper limit holds the view at 80.
    m_Camera->fieldOfView = 79.5f;
    pinch(150, 130);
    EXPECT_FLOAT_EQ(m_Camera->fieldOfView, 80.0f);

    follow->m_Zoom = false;
    pinch(150, 100);
    EXPECT_FLOAT_EQ(m_Camera->fieldOfView, 80.0f);
}

TEST_F(CameraTest, PinchStepsCountOnlyChangesBetweenFiveAndAHundredPixels)
{
    // The fingers start 300 pixels apart, and the value says how far the first moves towards the
    // second. A change of 6 to 99 pixels gives a step of 0.1 whatever its size, the sign follows
    // the direction, and exactly 5 or 100 gives none.
    const struct
    {
        float closed, step;
    } cases[] = {{5, 0}, {6, 0.1f}, {99, 0.1f}, {100, 0}, {-6, -0.1f}, {-5, 0}, {-100, 0}};
    for (const auto& [closed, step] : cases)
    {
        Input::SendTouch(1, TouchPhase::Began, Vector2(100, 500));
        Input::SendTouch(2, TouchPhase::Began, Vector2(400, 500));
        // The first positions need a frame of their own, as the step is measured from the distance
        // in the previous frame.
        Frame();
        Input::SendTouch(1, TouchPhase::Moved, Vector2(100 + closed, 500));
        Input::SendTouch(2, TouchPhase::Moved, Vector2(400, 500));
        Frame();
        // The 7 must be overwritten in all cases, which shows that the function sets the delta to
        // zero itself when there is no step.
        float delta = 7.0f;
        // The result says that two fingers are down, not that they moved far enough, so it is true
        // for the zero steps too.
        EXPECT_TRUE(CameraUtils::CheckZoom(delta)) << closed;
        EXPECT_FLOAT_EQ(delta, step) << closed;
        Input::SendTouch(1, TouchPhase::Ended, Vector2(100 + closed, 500));
        Input::SendTouch(2, TouchPhase::Ended, Vector2(400, 500));
        Frame(2);
    }
    float delta = 7.0f;
    EXPECT_FALSE(CameraUtils::CheckZoom(delta));
    EXPECT_EQ(delta, 0.0f);
}

TEST_F(CameraTest, RotateAroundHoldsTheCameraAtTheOffsetsLengthFromTheTarget)
{
    CameraManager::AddFollow();
    const Ref<CameraFollow> follow = CameraFollow::Instance();
    // Orbiting uses the length of the offset, 10, as the distance to the target, while the gesture
    // gives the direction.
    follow->SetOffset(Vector3(0, 0, 10));
    Frame();
    const Ref<SceneObject> target = SceneObject::Create("Target");
    target->GetTransform().SetPosition(Vector3(5, 0, 5));
    follow->FollowGo(&target->GetTransform());
    CameraFollow::On();
    Input::SendTouch(1, TouchPhase::Began, Vector2(100, 500));
    Frame();
    Input::SendTouch(1, TouchPhase::Moved, Vector2(100 + float(Screen::Width()) * 0.9f, 500));
    Frame();
    const Vector3 position = m_Main->GetTransform().Position();
    EXPECT_NEAR(Distance(position, Vector3(5, 0, 5)), 10.0f, 1e-3f);
    // Turned by 90 degrees, the offset points along +x, so the camera stands at (-5, 0, 5) and
    // looks along +x at the target.
    EXPECT_THAT(position, Near(Vector3(5, 0, 5) - FromEuler(0, 90, 0) * Vector3(0, 0, 10), 1e-3f))
        << "0.9 of the screen is 45 units of the gesture, 90 degrees at speed 2";
    EXPECT_THAT(m_Main->GetTransform().Forward(), Near(Vector3(1, 0, 0), 1e-3f));
    // The touch is lifted within the test, so that no finger stays down for the next one.
    Input::SendTouch(1, TouchPhase::Ended, Vector2(100, 500));
    Frame();
}

// Renders into a real window of 100 by 100 pixels, so (50, 50) is the middle of the picture. It
// creates its own main camera in the test, because the picture before CameraMain is added matters
// too.
class MainCameraPictureTest : public MediaTest
{
protected:
    void SetUp() override { Install(TestContent()); }

    Window m_Window{"Test", 100, 100};
};

TEST_F(MainCameraPictureTest, TheMainCameraClearsWithTheSkyAndRunsThePostProcessingOfTheScene)
{
    const Ref<SceneObject> main = SceneObject::Create("Main Camera");
    // Looking straight up, the middle pixel shows the zenith of the sky and not its horizon.
    main->GetTransform().SetRotation(FromEuler(-90.0f, 0.0f, 0.0f));
    const Ref<Camera> camera = main->AddComponent<Camera>();
    camera->backgroundColor = Color::Red;
    Frame();
    // A plain camera clears with its background color. This makes sure that the change below comes
    // from CameraMain.
    ASSERT_THAT(ScreenPixel(50, 50), Shows(Color::Red));

    main->AddComponent<CameraMain>();
    Frame();
    KeepScreenshot("MainCameraSky");
    const Color sky = Material::BuiltIn(Shader::mc_Skybox).GetColor("_SkyColor");
    EXPECT_THAT(ScreenPixel(50, 50), Shows(sky));

    const Ref<Material> tint = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
    tint->SetColor(Material::mc_MainColor, {1.0f, 0.0f, 0.5f});
    // The volume sits on an object of its own, so the main camera finds the scene's effects
    // without a link to them.
    SceneObject::Create("Volume")->AddComponent<PostProcessing>()->effects = {tint};
    Frame();
    // The effect multiplies the picture by its color (1, 0, 0.5): red stays, green vanishes and
    // blue is halved.
    EXPECT_THAT(ScreenPixel(50, 50), Shows({sky.r, 0.0f, sky.b * 0.5f}));
}

} // namespace
} // namespace Orvane::Tests
