/*
 * Loads a complete form from a scene file and operates its controls as a user would. The fixture
 * paints the textures the file asks for, clones the list rows and lets a frame pass, after which
 * the tests look objects up by name and press points given as fractions of their rectangles. Some
 * tests compare screen pixels, most follow values and callbacks through simulated input, and the
 * last one sends real X11 input to a window on a display server it starts itself.
 */
#include "engine/base/Json.h"
#include "engine/scene/SceneReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "tests/support/RenderTest.h"
#include "tests/support/UiTest.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;
using testing::Not;
using Tests::Shows;
namespace User = Tests::User;

constexpr Color Blue{0.2f, 0.45f, 0.9f};
constexpr Color Page{0.93f, 0.94f, 0.96f};

// Calls shade once per pixel with the pixel's center in the range 0 to 1: in a texture 16 wide,
// column 1 gives (1 + 0.5) / 16 = 0.09375.
Ref<Texture> Paint(int side, const std::function<Color(Vector2)>& shade)
{
    const Ref<Texture> texture = Asset::Create<Texture>(TextureLayout{side, side});
    // Keeps filtering at the border from mixing in pixels of the opposite edge.
    texture->SetWrap(WrapMode::Clamp);
    for (int pixel = 0; pixel < side * side; ++pixel)
        texture->SetPixel(pixel % side, pixel / side,
                          shade((Vector2(pixel % side, pixel / side) + 0.5f) / float(side)));
    return texture;
}

// Stands in for the asset lookup while the file is read. Any name but "Gradient" yields a white
// disc sprite, so a misspelled name shows up as a wrong picture and not as an error.
Ref<Object> PaintAsset(std::string_view name, const Type&)
{
    if (name == "Gradient")
        return Paint(16, [](Vector2 uv) { return Color(uv.x, uv.y, 0.5f); });
    const Ref<Texture> disc = Paint(64, [](Vector2 uv) {
        // The alpha falls from 1 to 0 over the outer 1/32 of the width, 2 of the 64 pixels, which
        // smooths the edge: at distance 0.49 it is 0.01 * 32 = 0.32.
        return Color::White.WithAlpha(Clamp01((0.5f - Distance(uv, Vector2(0.5f))) * 32));
    });
    // Borders of 31 on a 64 pixel disc leave a middle of 2 pixels to stretch, so "Rounded" keeps
    // round corners at any larger size.
    return Asset::Create<Sprite>(disc, Rect{}, Vector2(0.5f), 320.0f,
                                 Vector4(name == "Rounded" ? 31.0f : 0.0f));
}

class FormTest : public Tests::SceneTest
{
protected:
    FormTest()
    {
        Instantiate(ReadTemplate(Json::parse(std::ifstream(FORM_FILE)), FORM_FILE, PaintAsset));
        const Ref<SceneObject> row = Named("Row");
        // The clones get another name, as "Form(Clone)" does, so looking up "Row" goes on finding
        // the first row.
        for (int number = 2; number <= 20; ++number)
            Instantiate(row, row->GetTransform().Parent())
                ->GetComponentInChildren<TextLabel>()
                ->SetText(fmt::format("好友 Friend {}", number));
        // Lets the layout place the new rows before a test asks for rectangles.
        StepFrames();
    }

    static Ref<SceneObject> Named(std::string_view name) { return SceneObject::Find(name); }

    template <class T>
    static T& The(std::string_view name)
    {
        return *Named(name)->GetComponent<T>();
    }

    /// The screen point at those fractions of an object's rectangle.
    static Vector2 PointOf(std::string_view name, float x, float y)
    {
        // Corner 0 is the lower left and corner 2 the upper right. World positions are taken as
        // screen points here, so call this while the canvas is not yet drawn through a camera.
        // Fractions outside 0 to 1 give points beside the object.
        const auto corners = The<UiRect>(name).WorldCorners();
        return Vector2(corners[0]) + Vector2(corners[2] - corners[0]) * Vector2(x, y);
    }

    static Color PixelOf(std::string_view name, float x, float y)
    {
        const Vector2 point = PointOf(name, x, y);
        return Tests::ScreenPixel(int(point.x), int(point.y));
    }

    static void ExpectTheFormIsDrawn()
    {
        // Fractions let the same table serve every resolution. Points near a corner, such as those
        // of "Send" and "Avatar", expect the page to show through the rounding; pairs on one fill
        // image lie on both sides of its edge; the point just below "Scroll" proves that rows are
        // clipped.
        const struct
        {
            std::string_view name;
            float x, y;
            Color color;
        } cases[] = {
            {"Page", 0.01f, 0.99f, Page},
            {"Send", 0.1f, 0.5f, Blue},
            {"Send", 0.002f, 0.01f, Page},
            {"Field", 0.95f, 0.5f, Color::White},
            {"Track", 0.3f, 0.5f, Blue},
            {"Public/Box", 0.5f, 0.5f, Blue},
            {"Private/Box", 0.5f, 0.5f, Color::White},
            {"Horizontal", 0.5f, 0.5f, Blue},
            {"Horizontal", 0.7f, 0.5f, Page},
            {"Vertical", 0.5f, 0.7f, Page},
            {"Radial90", 0.2f, 0.9f, Blue},
            {"Radial90", 0.9f, 0.2f, Page},
            {"Radial180", 0.1f, 0.2f, Blue},
            {"Radial180", 0.9f, 0.2f, Page},
            {"Radial360", 0.3f, 0.5f, Blue},
            {"Radial360", 0.7f, 0.5f, Page},
            {"Avatar", 0.05f, 0.05f, Page},
            {"Scroll", 0.8f, -0.01f, Page},
        };
        for (const auto& [name, x, y, color] : cases)
            EXPECT_THAT(PixelOf(name, x, y), Shows(color)) << name << " at " << x << ", " << y;
        // The center shows the picture, whose exact color is left open; it must just differ from
        // an empty page and from a plain white disc.
        EXPECT_THAT(PixelOf("Avatar", 0.5f, 0.5f),
                    testing::AllOf(Not(Shows(Page)), Not(Shows(Color::White))));

        // Samples 50 points from 0.22 to 0.465 of the title's width and counts the dark ones.
        // Missing glyphs would leave hardly any.
        int inked = 0;
        for (int step = 0; step < 50; ++step)
            inked += PixelOf("Title", 0.22f + 0.005f * float(step), 0.5f).r < 0.2f;
        EXPECT_GT(inked, 5) << "across the Chinese part of the title";
    }
};

TEST_F(FormTest, LooksRightOnASmallScreenAndOnATallOne)
{
    const Window window("Form");
    for (const Vector2Int& size : {Vector2Int(540, 960), Vector2Int(1080, 2400)})
    {
        Screen::SetResolution(size.x, size.y);
        StepFrames();
        ExpectTheFormIsDrawn();
        // The canvas keeps its width of 540 units on both screens: at 1080 pixels it is scaled by
        // 2 and gains height instead.
        EXPECT_FLOAT_EQ(The<UiRect>("Page").Size().x, 540.0f);
        Tests::KeepScreenshot(fmt::format("form-{}", size.x));
    }

    User::Click(Named("City"));
    Tests::KeepScreenshot("form-open");
}

TEST_F(FormTest, WorksThroughACameraAsWell)
{
    const Window window("Form");
    const Ref<SceneObject> eye = SceneObject::Create("Eye");
    eye->GetTransform().SetPosition({3.0f, -900.0f, -900.0f});
    eye->GetTransform().SetEulerAngles({20.0f, 45.0f, 0.0f});
    // Taken before the switch to the camera, while world and screen positions still agree. The
    // canvas must then fill the tilted camera's view so that the same screen points show the same
    // things.
    const Vector2 button = PointOf("Send", 0.1f, 0.5f);
    const Vector2 belowList = PointOf("Scroll", 0.8f, -0.01f);
    The<Canvas>("Form(Clone)").SetCamera(eye->AddComponent<Camera>());
    The<Canvas>("Form(Clone)").SetMode(CanvasMode::Camera);
    StepFrames();

    EXPECT_THAT(Tests::ScreenPixel(int(button.x), int(button.y)), Shows(Blue));
    EXPECT_THAT(Tests::ScreenPixel(int(belowList.x), int(belowList.y)), Shows(Page));
    int clicks = 0;
    The<Button>("Send").onClick.Add([&] { ++clicks; });
    User::Click(button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, ButtonClicksOnlyWhenReleasedOverItAndInteractable)
{
    int clicks = 0;
    The<Button>("Send").onClick.Add([&] { ++clicks; });
    The<Button>("Locked").onClick.Add([&] { ++clicks; });

    User::Click(Named("Locked"));
    // Pressed on the button but released over the title, so no click results.
    User::Drag(User::CenterOf(Named("Send")), User::CenterOf(Named("Title")));
    EXPECT_EQ(clicks, 0);
    User::Click(Named("Send"));
    // The click left "Send" selected, so Enter presses it a second time.
    User::Hit(Key::Enter);
    EXPECT_EQ(clicks, 2);

    // The group sits on a parent, and the button below it obeys without being changed itself.
    Named("Buttons")->AddComponent<CanvasGroup>()->SetInteractable(false);
    User::Click(Named("Send"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(FormTest, TogglesOfAGroupKeepExactlyOneOn)
{
    std::vector<bool> heard;
    The<Toggle>("Public").onValueChanged.Add([&](bool on) { heard.push_back(on); });
    User::Click(Named("Private"));
    // Clicking the toggle that is already on must not switch it off, or the group would have none
    // on.
    User::Click(Named("Private"));
    EXPECT_TRUE(The<Toggle>("Private").IsOn());

    // The silent call skips the callback of "Public" but still makes the group turn "Private" off.
    // So heard holds just the false from the first click.
    The<Toggle>("Public").SetOnSilently(true);
    EXPECT_FALSE(The<Toggle>("Private").IsOn());
    EXPECT_THAT(heard, ElementsAre(false));
}

TEST_F(FormTest, SliderFollowsPressesDragsKeysAndItsRange)
{
    Slider& slider = The<Slider>("Slider");
    std::vector<float> heard;
    slider.onValueChanged.Add([&](float value) { heard.push_back(value); });

    // Pressing the handle off its center must not make the value jump, so nothing is heard. The
    // press on the track then gives 75, and the left key takes off 1.
    User::Click(PointOf("Handle", 0.8f, 0.5f));
    User::Click(PointOf("Track", 0.75f, 0.5f));
    User::Hit(Key::Left);
    // The target lies past the end of the track and well above it: the value stops at 100 and the
    // height is ignored.
    User::Drag(PointOf("Handle", 0.5f, 0.5f), PointOf("Track", 1.04f, 3.0f), 1);
    // Lowering the limit below the value pulls the value along and reports it as a change.
    slider.SetMaxValue(50.0f);
    EXPECT_THAT(heard, ElementsAre(75, 74, 100, 50));
}

TEST_F(FormTest, FieldEditsByCharactersAndEscapeUndoesTheEdit)
{
    InputField& field = The<InputField>("Field");
    std::vector<std::string> ended;
    field.onEndEdit.Add([&](const std::string& text) { ended.push_back(text); });

    // Typed before the field has focus, so it must not turn up in the text.
    User::Type("lost");
    User::Click(Named("Field"));
    EXPECT_TRUE(Input::IsTextEntryOn());
    // The line break is dropped, giving "a中文b". Left and Backspace then remove 文, a character of
    // several bytes, and Home and Delete remove the a, which leaves "中b".
    User::Type("a中\n文b");
    User::Hit(Key::Left);
    User::Hit(Key::Backspace);
    User::Hit(Key::Home);
    User::Hit(Key::Delete);
    User::Hit(Key::Enter);
    EXPECT_FALSE(Input::IsTextEntryOn());
    EXPECT_FALSE(The<TextLabel>("Hint").IsEnabled());

    // Dragging back to the start selects the text, so the typing replaces it; of the 70 characters
    // the field keeps 60.
    User::Drag(PointOf("Area", 0.9f, 0.5f), PointOf("Area", 0.0f, 0.5f));
    User::Type(std::string(70, 'W'));
    EXPECT_EQ(field.Text(), std::string(60, 'W'));
    // The text is now wider than the field, which has to scroll to keep the caret in view.
    EXPECT_TRUE(The<UiRect>("Area").ContainsScreenPoint(User::CenterOf(Named("Caret")), nullptr));
    // Brings back the text from before this edit and still reports an end, hence the second "中b".
    User::Hit(Key::Escape);
    EXPECT_THAT(ended, ElementsAre("中b", "中b"));
}

TEST_F(FormTest, DropdownOpensOverTheFormAndClosesWithOrWithoutAChoice)
{
    Dropdown& dropdown = The<Dropdown>("City");
    User::Click(Named("City"));
    // The list's upper edge lies 4 below the lower edge of the closed control.
    EXPECT_NEAR(PointOf("List(Clone)", 0, 1).y, PointOf("City", 0, 0).y - 4.0f, 0.01f);
    User::Click(Named("成都 Chengdu"));
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(The<TextLabel>("Caption").Text(), "成都 Chengdu");

    User::Click(Named("City"));
    EXPECT_TRUE(dropdown.IsOpen());
    // A click outside closes the list and is used up by that, so the toggle underneath does not
    // switch.
    User::Click(Named("Private"));
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_FALSE(The<Toggle>("Private").IsOn());
}

TEST_F(FormTest, ScrollViewTakesDragsFromItsButtonsGlidesAndSpringsBack)
{
    ScrollView& view = The<ScrollView>("Scroll");
    int clicks = 0;
    float reported = -1.0f;
    The<Button>("Row").onClick.Add([&] { ++clicks; });
    view.onValueChanged.Add([&](Vector2 position) { reported = position.y; });

    const Vector2 row = User::CenterOf(Named("Row"));
    // The list is at its top, position 1, so pulling down goes past the end; the 90 frames give it
    // time to return to exactly 1.
    User::Drag(row, row - Vector2(0, 100));
    EXPECT_GT(reported, 1.0f);
    StepFrames(90);
    EXPECT_EQ(reported, 1.0f);

    User::Drag(row, row + Vector2(0, 20));
    const float atRelease = view.Content()->AnchoredPosition().y;
    EXPECT_NEAR(atRelease, 20.0f, 5.0f);
    // After the release the content must travel more than 20 further by itself. The drags began on
    // a button, yet the view takes them over and no click is counted.
    StepFrames(30);
    EXPECT_GT(view.Content()->AnchoredPosition().y, atRelease + 20.0f);
    EXPECT_EQ(clicks, 0);

    // Far more than the list is long: the wheel stops at the bottom, 0, without overshooting.
    User::Scroll(row, {0, -100});
    EXPECT_EQ(reported, 0.0f);
}

/// A display server of the test's own, which the next window opens on.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int ends[2] = {};
        // The server reports its display number through this pipe. Both ends stay open across
        // exec, which the child needs for writing.
        if (pipe(ends) != 0)
            throw std::runtime_error("Xvfb cannot be started");
        m_Server = fork();
        if (m_Server < 0)
            throw std::runtime_error("Xvfb cannot be started");
        if (m_Server == 0)
        {
            // Ends the server when the test process dies without running the destructor. It has to
            // be set in the child, as a fork does not pass it on.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // With -displayfd the server picks a free display itself and writes its number, ended
            // by a line break, once it accepts connections.
            execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(ends[1]).c_str(), "-screen", "0",
                   "540x960x24", "-nolisten", "tcp", "-noreset", nullptr);
            // Reached when exec fails. Leaving this way skips the exit handlers and buffered
            // output copied from the parent.
            _exit(1);
        }

        // As long as the parent held the writing end, the read below would never see the end of
        // the pipe if the child quit early.
        close(ends[1]);
        std::string name = ":";
        // Blocks until the server is ready, so a window can be opened right after the constructor:
        // "99" and a line break become ":99".
        for (char digit = 0; read(ends[0], &digit, 1) == 1 && digit != '\n';)
            name += digit;
        close(ends[0]);
        setenv("DISPLAY", name.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    ~VirtualDisplay()
    {
        kill(m_Server, SIGTERM);
        // Collects the ended child, so that no zombie process stays behind.
        waitpid(m_Server, nullptr, 0);
    }

private:
    pid_t m_Server = 0;
};

TEST_F(FormTest, RealMouseAndKeysOperateIt)
{
    // Declared before the window, so it is destroyed after it and the window never loses its
    // display while open.
    const VirtualDisplay display;
    Window window("Form");
    // Sends the commands, then polls and steps frames until done holds, as real input arrives at
    // no fixed frame. The assertion leaves just this lambda, not the test.
    const auto act = [&](const std::string& commands, const std::function<bool()>& done) {
        ASSERT_EQ(std::system(("xdotool " + commands).c_str()), 0);
        EXPECT_TRUE(StepUntil([&] {
            window.PollEvents();
            return done();
        })) << commands;
    };
    const auto moveTo = [](Vector2 point) {
        // The mouse tool counts y from the top and the engine from the bottom: with a height of
        // 960, y 100 becomes 860. The space at the end lets further commands follow.
        return fmt::format("mousemove {} {} ", int(point.x), Screen::Height() - int(point.y));
    };

    bool clicked = false;
    The<Button>("Send").onClick.Add([&] { clicked = true; });
    act("search --sync --onlyvisible --name Form windowfocus --sync", [] { return true; });
    act(moveTo(PointOf("Send", 0.5f, 0.5f)) + "click 1", [&] { return clicked; });

    const Vector2 grip = PointOf("Scroll", 0.5f, 0.2f);
    // Checked with the button still held, since after a release the list would glide on past 120.
    // The next command begins by letting go.
    act(moveTo(grip) + "mousedown 1 " + moveTo(grip + Vector2(0, 120)),
        [&] { return std::abs(The<UiRect>("Rows").AnchoredPosition().y - 120.0f) < 2.0f; });

    InputField& field = The<InputField>("Field");
    act("mouseup 1 " + moveTo(PointOf("Field", 0.5f, 0.5f)) + "click 1", [&] { return field.IsEditing(); });
    act("type 'Hello 42x'", [&] { return field.Text() == "Hello 42x"; });
    act("key BackSpace Return", [&] { return !field.IsEditing(); });
    EXPECT_EQ(field.Text(), "Hello 42");
}

} // namespace
} // namespace Orvane::Engine
