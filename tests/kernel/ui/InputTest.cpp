#include "kernel/ui/input/InputClickAssistor.h"
#include "kernel/ui/input/InputDispatcher.h"
#include "kernel/ui/input/InputManager.h"

#include "engine/base/Device.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/MainLoop.h"
#include "engine/ui/Image.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/UILayerComponents.h"
#include "kernel/ui/UILayerManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/UiTest.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

/// Counts the world clicks on its own object.
class ClickCounter final : public InputClickAssistor
{
public:
    int clicks = 0;

private:
    void ClickedFunc(Vector3, Ref<SceneObject>) override { ++clicks; }

    ORVANE_TYPE(ClickCounter, InputClickAssistor)
};

namespace Tests
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int TargetLayer = 15;
const Vector2 ScreenMiddle{270.0f, 480.0f};
constexpr double Step = 0.1;

/// A main camera that looks at a box on the dispatcher's layer, and a root whose one panel can cover the
/// middle of the screen with a raycast target.
class InputTest : public KernelTest
{
protected:
    InputTest()
    {
        EventDispatcher::Initialize();

        const Ref<SceneObject> camera = SceneObject::Create("Main Camera");
        camera->SetTag(std::string(Camera::mc_MainTag));
        camera->AddComponent<Camera>();
        camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        CameraManager::RefreshMainCamera();

        m_Box = SceneObject::Create("Box");
        m_Box->SetLayer(TargetLayer);
        m_Box->AddComponent<BoxCollider>()->size = Vector3(2.0f);

        SceneObject::Create("EventSystem")->AddComponent<UIEventSystemController>();
        const Ref<SceneObject> root = Instantiate(Template(R"({"name": "UIRoot", "children": [
            {"name": "Panel1", "components": [{"$type": "Canvas"}, {"$type": "Raycaster"}, {"$type": "FillRect"}],
             "children": [{"name": "Cover", "active": false,
                           "components": [{"$type": "FillRect"}, {"$type": "Image"}]}]}]})"));
        root->SetName("UIRoot");
        UILayerManager::RegisterUIRoot(root);
        m_Cover = &root->GetTransform().Find("Panel1/Cover")->Owner();

        InputDispatcher::Initialize();
        MainLoop::On(Phase::Simulation).Add(&InputDispatcher::Tick);
        Listen();
    }

    ~InputTest() override
    {
        MainLoop::On(Phase::Simulation).Remove(&InputDispatcher::Tick);
        InputDispatcher::Exit();
        UILayerManager::Clear();
    }

    void Listen()
    {
        const auto named = [this](Ref<SceneObject> go) { return go == m_Box ? "Box" : "other"; };
        EventDispatcher::AddEventListener(
            Events::InputEvent::InformHint,
            Action<Ref<SceneObject>, bool>([this, named](auto go, bool begin) {
                m_Events.push_back(fmt::format("hint {} {} at {:.1f}", named(go), begin, Elapsed()));
            }));
        EventDispatcher::AddEventListener(Events::InputEvent::InformClick,
                                          Action<Ref<SceneObject>>([this, named](auto go) {
                                              m_Events.push_back(fmt::format("click {}", named(go)));
                                          }));
        EventDispatcher::AddEventListener(Events::InputEvent::InformPress,
                                          Action<Ref<SceneObject>>([this, named](auto go) {
                                              m_Events.push_back(fmt::format("press {}", named(go)));
                                          }));
    }

    float Elapsed() const { return FrameTime::Now() - m_PressedAt; }

    /// Presses the middle of the screen, and holds it for `seconds` in steps of 0.1 s.
    void PressAndHold(double seconds)
    {
        User::Press(ScreenMiddle);
        m_PressedAt = FrameTime::Now();
        StepFrames(static_cast<int>(std::lround(seconds / Step)), Step);
    }

    Ref<SceneObject> m_Box;
    Ref<SceneObject> m_Cover;
    std::vector<std::string> m_Events;
    float m_PressedAt = 0.0f;
};

TEST_F(InputTest, HeldPressOnAColliderHintsAndClicksOnRelease)
{
    PressAndHold(1.0);
    EXPECT_THAT(m_Events, ElementsAre("hint Box true at 0.6"));

    User::Release();
    EXPECT_THAT(m_Events, ElementsAre("hint Box true at 0.6", "hint Box false at 1.0", "click Box"));
}

TEST_F(InputTest, PressHeldToTheLimitIsALongPressAndItsReleaseSendsNothing)
{
    PressAndHold(5.0);
    User::Release();
    EXPECT_THAT(m_Events, ElementsAre("hint Box true at 0.6", "hint Box false at 3.0", "press Box"));
}

TEST_F(InputTest, PressThroughARaycastTargetOfAPanelRaisesNothing)
{
    m_Cover->SetActive(true);
    PressAndHold(1.0);
    User::Release();
    EXPECT_THAT(m_Events, IsEmpty());
}

TEST_F(InputTest, PressThatMovesOverTheInterfaceEndsWithoutAClickOrALongPress)
{
    PressAndHold(1.0);
    m_Cover->SetActive(true);
    StepFrames(1, Step);
    m_Cover->SetActive(false);
    StepFrames(30, Step);
    User::Release();
    EXPECT_THAT(m_Events, ElementsAre("hint Box true at 0.6", "hint Box false at 1.1"));
}

TEST_F(InputTest, PressThatLeavesItsObjectIsCancelled)
{
    PressAndHold(0.3);
    User::MoveTo({10.0f, 10.0f});
    User::Release();
    EXPECT_THAT(m_Events, IsEmpty());
}

TEST_F(InputTest, RegulatorSpacesDetectedClicks)
{
    Device::SetPlatform(Platform::Android);
    InputManager::SetHorizontalMask(TargetLayer);
    const auto tapDetects = [] {
        Input::SendTouch(0, TouchPhase::Began, ScreenMiddle);
        StepFrames(1, Step);
        Input::SendTouch(0, TouchPhase::Ended, ScreenMiddle);
        StepFrames(1, Step);
        Vector3 position;
        return InputManager::DetectionClickPosition(CameraManager::MainCamera(), position);
    };

    const struct
    {
        float period;
        std::vector<bool> detected;
    } cases[] = {{0.5f, {true, false, false}}, {0.0f, {true, true, true}}, {-3.0f, {false, false, false}}};
    for (const auto& [period, detected] : cases)
    {
        InputManager::SetDetectionPeriod(period);
        std::vector<bool> got;
        for (std::size_t tap = 0; tap < detected.size(); ++tap)
            got.push_back(tapDetects());
        EXPECT_EQ(got, detected) << "period " << period;
        StepFrames(1, 1.0);
    }
    Device::SetPlatform(Platform::Desktop);
}

TEST_F(InputTest, DragHasOneOwnerAndItsEndCallbackRunsOnceOnDragOff)
{
    const Ref<SceneObject> a = SceneObject::Create("A");
    const Ref<SceneObject> b = SceneObject::Create("B");
    int ended = 0;
    InputManager::RegisterDragOffed([&ended] { ++ended; });

    InputManager::DragOn(a);
    InputManager::DragOn(b);
    EXPECT_FALSE(InputManager::IsDragging(a));
    EXPECT_TRUE(InputManager::IsDragging(b));

    InputManager::UnsetDrag();
    EXPECT_FALSE(InputManager::IsDragging());
    EXPECT_EQ(ended, 0);

    InputManager::DragOn(b);
    InputManager::DragOff();
    InputManager::DragOff();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(InputManager::IsDragging());
}

TEST_F(InputTest, PositionQueriesFollowThePlatform)
{
    InputManager::SetHorizontalMask(TargetLayer);
    Vector3 position;
    User::Press(ScreenMiddle);
    EXPECT_TRUE(InputManager::AlwaysClickWorldPosition(5.0f, position));
    EXPECT_NEAR(position.z, -5.0f, 1e-4f);
    EXPECT_TRUE(InputManager::TryConvertPosition(CameraManager::MainCamera(), position));
    EXPECT_NEAR(position.z, -1.0f, 1e-4f);
    EXPECT_FALSE(InputManager::TryConvertPosition(nullptr, position));
    EXPECT_EQ(position, Vector3(0.0f));

    Device::SetPlatform(Platform::Android);
    Input::SendTouch(1, TouchPhase::Began, {10.0f, 10.0f});
    StepFrames();
    EXPECT_EQ(Input::Touches().size(), 2u);
    EXPECT_FALSE(InputManager::AlwaysClickWorldPosition(5.0f, position));
    EXPECT_TRUE(InputManager::TryConvertPosition(CameraManager::MainCamera(), position));
    Device::SetPlatform(Platform::Desktop);
}

TEST_F(InputTest, ClickAssistorHearsOnlyClicksOnItsOwnObject)
{
    const Ref<ClickCounter> counter = m_Box->AddComponent<ClickCounter>();
    EventDispatcher::TriggerEvent(Events::InputEvent::Clicked, Vector3(1.0f), m_Box);
    EventDispatcher::TriggerEvent(Events::InputEvent::Clicked, Vector3(1.0f), m_Cover);
    EXPECT_EQ(counter->clicks, 1);

    DestroyNow(counter);
    EventDispatcher::TriggerEvent(Events::InputEvent::Clicked, Vector3(1.0f), m_Box);
}

} // namespace
} // namespace Tests
} // namespace Orvane
