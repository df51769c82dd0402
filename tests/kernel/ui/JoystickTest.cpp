/*
 * Drives on-screen joysticks through simulated touches and checks the events they send, where the
 * handle stands and where the background goes. The fixture listens for Movement and Stop and
 * collects them in m_Moves and m_Stops, which the tests compare after stepping frames. ShowStick
 * builds a stick from a JSON template and must run before m_Centre is used, since the centre is
 * read from the shown background. Reset usually follows a press, because the press runs a frame of
 * its own that already reports.
 */
#include "kernel/ui/joystick/UIEventJoystick.h"

#include "engine/ui/UiRect.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/support/Near.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

// The two %s marks are filled in order, plane first and dead zone second. The background is 200
// wide, so its half width of 100 is a full deflection: a finger 50 from the centre gives 0.5.
constexpr char Stick[] = R"({"name": "Stick",
    "components": [{"$type": "FillRect"}, {"$type": "UIEventJoystick", "background": "#background",
                    "handle": "#handle", "plane": "%s", "deadzone": %s, "prompt": "#prompt"}],
    "children": [
        {"name": "Background", "id": "background",
         "components": [{"$type": "UiRect", "sizeDelta": [200, 200]}, {"$type": "Image"}],
         "children": [{"name": "Handle", "id": "handle",
                       "components": [{"$type": "UiRect", "sizeDelta": [60, 60]}, {"$type": "Image"}]},
                      {"name": "Prompt", "id": "prompt", "components": [{"$type": "UiRect"}]}]}]})";

class JoystickTest : public UiTest
{
protected:
    JoystickTest()
    {
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(Events::JoystickEvent::Movement,
                                          Action<Vector3>([this](Vector3 v) { m_Moves.push_back(v); }));
        EventDispatcher::AddEventListener(Events::JoystickEvent::Stop, Action<>([this] { ++m_Stops; }));
    }

    void ShowStick(const char* plane, float deadzone = 0.0f)
    {
        Show(Format(plane, deadzone));
        m_Centre = User::CenterOf(SceneObject::Find("Background"));
    }

    static std::string Format(const char* plane, float deadzone)
    {
        std::string json = Stick;
        // Each find takes the first mark still left, so the plane has to be replaced before the
        // dead zone; swapping the two lines would put the values in each other's fields.
        json.replace(json.find("%s"), 2, plane);
        json.replace(json.find("%s"), 2, fmt::format("{}", deadzone));
        return json;
    }

    Vector2 HandlePosition() { return Find<UiRect>("Handle")->AnchoredPosition(); }

    void Reset()
    {
        m_Moves.clear();
        m_Stops = 0;
    }

    Vector2 m_Centre;
    std::vector<Vector3> m_Moves;
    int m_Stops = 0;
};

TEST_F(JoystickTest, HeldStickReportsItsDirectionInThePlaneEveryFrameAndStopsAtRelease)
{
    ShowStick("XZ");
    // 50 of 100 to the right gives 0.5, which in the XZ plane goes to x. The finger then rests,
    // and three frames still bring three events.
    User::Press(m_Centre + Vector2(50.0f, 0.0f));
    Reset();
    StepFrames(3);
    EXPECT_THAT(m_Moves, ElementsAre(Near(Vector3(0.5f, 0.0f, 0.0f)), Near(Vector3(0.5f, 0.0f, 0.0f)),
                                     Near(Vector3(0.5f, 0.0f, 0.0f))));

    // Beyond the rim the direction is limited to length 1 and the handle to 100, although the
    // finger is 300 away.
    for (const float x : {100.0f, 200.0f, 300.0f})
        User::MoveTo(m_Centre + Vector2(x, 0.0f));
    Reset();
    StepFrames();
    EXPECT_THAT(m_Moves, ElementsAre(Near(Vector3(1.0f, 0.0f, 0.0f))));
    EXPECT_THAT(HandlePosition(), Near(Vector2(100.0f, 0.0f)));

    Reset();
    // Stop arrives and the handle returns inside the release itself, before another frame runs.
    // The two frames after it add neither a movement nor a second stop.
    User::Release();
    EXPECT_EQ(m_Stops, 1);
    EXPECT_THAT(HandlePosition(), Near(Vector2(0.0f)));
    StepFrames(2);
    EXPECT_THAT(m_Moves, IsEmpty());
    EXPECT_EQ(m_Stops, 1);
}

TEST_F(JoystickTest, DeadZoneStopsAndThePlaneChoosesTheAxes)
{
    ShowStick("YZ", 0.2f);
    // 10 of 100 is 0.1, below the dead zone of 0.2. Such a held stick sends Stop once a frame
    // instead of a movement, and its handle stays in the centre.
    User::Press(m_Centre + Vector2(10.0f, 0.0f));
    Reset();
    StepFrames(2);
    EXPECT_THAT(m_Moves, IsEmpty());
    EXPECT_EQ(m_Stops, 2);
    EXPECT_THAT(HandlePosition(), Near(Vector2(0.0f)));

    // The offset gives (0.4, -0.8), of length about 0.89, so nothing is cut off. In the YZ plane
    // the vertical part goes to y and the horizontal part to z, hence (0, -0.8, 0.4).
    User::MoveTo(m_Centre + Vector2(40.0f, -80.0f));
    Reset();
    StepFrames();
    EXPECT_THAT(m_Moves, ElementsAre(Near(Vector3(0.0f, -0.8f, 0.4f))));
    EXPECT_THAT(HandlePosition(), Near(Vector2(40.0f, -80.0f)));
    User::Release();
}

TEST_F(JoystickTest, PromptTurnsTowardsTheDirection)
{
    // The angle is 0 at the left and grows by 90 through (0, -1), (1, 0) and (0, 1). The diagonal
    // is expected at 180 + 90 * 0.707 = 243.63, not at the geometric 225.
    const struct
    {
        Vector2 direction;
        float angle;
    } cases[] = {{{-1, 0}, 0}, {{0, -1}, 90}, {{1, 0}, 180}, {{0, 1}, 270}, {{0.707f, 0.707f}, 243.63f}};
    for (const auto& [direction, angle] : cases)
        EXPECT_NEAR(JoystickPromptAngle(direction), angle, 0.01f) << direction.x << ", " << direction.y;
}

TEST_F(JoystickTest, MovingBackgroundsFollowTheFingerBeyondTheThreshold)
{
    Show(R"({"name": "Area", "components": [{"$type": "FillRect"}, {"$type": "Image", "color": [0, 0, 0, 0]},
        {"$type": "MovementJoystick", "background": "#background", "handle": "#handle"}],
        "children": [{"name": "Background", "id": "background",
                      "components": [{"$type": "UiRect", "sizeDelta": [200, 200]}, {"$type": "Image"}],
                      "children": [{"name": "Handle", "id": "handle", "components": [{"$type": "UiRect"}]}]}]})");
    EXPECT_FALSE(SceneObject::Find("Background")) << "hidden until a press";

    const Vector2 press{100.0f, 300.0f};
    User::Press(press);
    // Looked up only after the press, since Find returns nothing while the background is hidden.
    const Ref<UiRect> background = Find<UiRect>("Background");
    ASSERT_TRUE(background);
    EXPECT_THAT(User::CenterOf(&background->Owner()), Near(press));

    // The finger is 150 from the centre and the radius is 100, so the background follows by the
    // remaining 50.
    User::MoveTo(press + Vector2(150.0f, 0.0f));
    EXPECT_THAT(User::CenterOf(&background->Owner()), Near(press + Vector2(50.0f, 0.0f)));
    User::Release();
    EXPECT_FALSE(SceneObject::Find("Background"));
}

TEST_F(JoystickTest, VariableStickGoesBackToItsFixedPlace)
{
    const Ref<SceneObject> stick = Show(R"({"name": "Area", "components": [{"$type": "FillRect"},
        {"$type": "Image", "color": [0, 0, 0, 0]},
        {"$type": "UIEventVariableJoystick", "background": "#background", "mode": "Floating"}],
        "children": [{"name": "Background", "id": "background",
                      "components": [{"$type": "UiRect", "sizeDelta": [200, 200], "position": [10, 20]}]}]})");
    EXPECT_FALSE(SceneObject::Find("Background"));
    User::Press({100.0f, 300.0f});
    User::Release();
    EXPECT_THAT(m_Moves, IsEmpty()) << "the background came under the finger";
    EXPECT_EQ(m_Stops, 2) << "for the still direction in the frame of the press, and for the release";

    // Fixed mode shows the background without a press and puts it back at the template's position
    // [10, 20], not where the floating press left it.
    stick->GetComponent<UIEventVariableJoystick>()->SetMode(UIEventVariableJoystick::Mode::Fixed);
    ASSERT_TRUE(SceneObject::Find("Background"));
    EXPECT_THAT(Find<UiRect>("Background")->AnchoredPosition(), Near(Vector2(10.0f, 20.0f)));
}

} // namespace
} // namespace Orvane::Tests
