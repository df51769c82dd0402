/*
 * Sends simulated pointer input to objects built from JSON and checks which UIEventListener and
 * UIClickPermeate callbacks come back. Handlers append a name to m_Calls, User presses, releases
 * or clicks at a screen point, and the collected order is compared at the end. Frames are stepped
 * by hand, which lets the tests count calls and seconds exactly.
 */
#include "kernel/ui/UIPointerEvents.h"

#include "engine/scene/FrameTime.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

class PointerEventsTest : public UiTest
{
protected:
    Ref<SceneObject> m_Pad =
        Show(R"({"name": "Pad", "components": [{"$type": "UiRect", "sizeDelta": [100, 100]},
                                                                   {"$type": "Image"}]})");
    std::vector<std::string> m_Calls;
};

TEST_F(PointerEventsTest, LongPressFiresOnceWhenTheIntervalIsReached)
{
    const Ref<UIEventListener> listener = UIEventListener::Get(m_Pad);
    // Asking twice for the same object has to give the same listener, or handlers set through one
    // would be lost to the other.
    EXPECT_EQ(UIEventListener::Get(m_Pad), listener);
    int pressing = 0;
    listener->onPressing = [&pressing](Ref<SceneObject>) { ++pressing; };
    float longAt = 0.0f;
    listener->onLongPress = [this, &longAt](Ref<SceneObject>) {
        m_Calls.push_back("long");
        longAt = FrameTime::Now();
    };
    listener->onUp = [this](Ref<SceneObject>, PointerEvent&) { m_Calls.push_back("up"); };

    User::Press(User::CenterOf(m_Pad));
    const float pressedAt = FrameTime::Now();
    // Callbacks that came with the press itself are left out by counting from here.
    const int pressFrame = pressing;
    // 20 frames of 0.1 s make 2 s. The long press is due at 1.5 s, so 15 pressing calls are
    // expected, and the 5 frames after it show that neither callback comes again.
    StepFrames(20, 0.1);
    User::Release();
    EXPECT_THAT(m_Calls, ElementsAre("long", "up"));
    EXPECT_EQ(pressing, pressFrame + 15) << "every pressed frame up to the long press, and none after";
    EXPECT_NEAR(longAt - pressedAt, 1.5f, 1e-4f);
}

TEST_F(PointerEventsTest, PermeateLetsAClickThroughToATargetUnderThePointer)
{
    const Ref<SceneObject> under =
        Show(R"({"name": "Under", "components": [{"$type": "UiRect", "sizeDelta": [100, 100]},
                                                                           {"$type": "Image"}, {"$type": "Button"}]})");
    const Ref<SceneObject> aside =
        Show(R"({"name": "Aside", "components": [{"$type": "UiRect", "sizeDelta": [50, 50],
                                                                           "position": [200, 0]}, {"$type": "Image"},
                                                                           {"$type": "Button"}]})");
    const Ref<SceneObject> cover =
        Show(R"({"name": "Cover", "components": [{"$type": "FillRect"}, {"$type": "Image"},
                                                                           {"$type": "UIClickPermeate"}]})");
    under->GetComponent<Button>()->onClick.Add([this] { m_Calls.push_back("under"); });
    aside->GetComponent<Button>()->onClick.Add([this] { m_Calls.push_back("aside"); });

    cover->GetComponent<UIClickPermeate>()->target = under;
    User::Click(User::CenterOf(under));
    // Aside has a width of 50 at position 200, so it spans 175 to 225, while Under ends at 50. The
    // pointer is therefore not over the target and the second click reaches neither button.
    cover->GetComponent<UIClickPermeate>()->target = aside;
    User::Click(User::CenterOf(under));
    EXPECT_THAT(m_Calls, ElementsAre("under"));
}

} // namespace
} // namespace Orvane::Tests
