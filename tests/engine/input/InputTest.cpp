/*
 * Sends raw events to the static Input and checks what a frame makes of them. Sent events change
 * nothing visible until StepFrames, which then sets the state that holds for that frame, so each
 * test alternates between sending, stepping and reading.
 */
#include "engine/input/Input.h"

#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using InputTest = SceneTest;
using testing::ElementsAre;
using testing::FieldsAre;
using enum TouchPhase;

constexpr PointerButton Primary = PointerButton::Primary;

std::vector<Touch> Touches()
{
    return {Input::Touches().begin(), Input::Touches().end()};
}

TEST_F(InputTest, ClickShorterThanAFrameIsSeenToBeginAndEndAsButtonAndAsTouch)
{
    Input::SendPointerMove({10, 20});
    Input::SendButton(Primary, true);
    Input::SendPointerMove({13, 24});
    Input::SendButton(Primary, false);
    Input::SendPointerMove({90, 90});
    EXPECT_FALSE(Input::IsHeld(Primary));

    StepFrames();
    // The press ends this frame's share of the events. The release waits for the second frame and
    // the move to (90, 90) for the third, so a quick click is never lost.
    EXPECT_TRUE(Input::WasPressed(Primary) && Input::IsHeld(Primary) && !Input::WasReleased(Primary));
    EXPECT_THAT(Touches(),
                ElementsAre(FieldsAre(Input::mc_PointerFinger, Vector2(10, 20), Vector2(), Began)));

    StepFrames();
    EXPECT_TRUE(Input::WasReleased(Primary) && !Input::IsHeld(Primary) && !Input::WasPressed(Primary));
    EXPECT_EQ(Input::PointerPosition(), Vector2(13, 24));
    // The delta is (13, 24) - (10, 20) = (3, 4).
    EXPECT_THAT(Touches(),
                ElementsAre(FieldsAre(Input::mc_PointerFinger, Vector2(13, 24), Vector2(3, 4), Ended)));

    StepFrames();
    EXPECT_FALSE(Input::WasReleased(Primary));
    EXPECT_EQ(Input::PointerPosition(), Vector2(90, 90));
    EXPECT_TRUE(Input::Touches().empty());
}

TEST_F(InputTest, OnlyTheFirstFingerIsThePointer)
{
    // Finger 7 is the pointer because it came first, although 3 is the lower number.
    Input::SendTouch(7, Began, {1, 1});
    Input::SendTouch(3, Began, {50, 50});
    StepFrames();
    EXPECT_TRUE(Input::WasPressed(Primary));

    Input::SendTouch(3, Moved, {52, 50});
    Input::SendTouch(3, Moved, {55, 50});
    StepFrames();
    EXPECT_EQ(Input::PointerPosition(), Vector2(1, 1));
    // Two moves in one frame merge into one touch: 55 - 50 = 5. Finger 7 sent nothing and is
    // stationary.
    EXPECT_THAT(Touches(), ElementsAre(FieldsAre(7, Vector2(1, 1), Vector2(), Stationary),
                                       FieldsAre(3, Vector2(55, 50), Vector2(5, 0), Moved)));

    // A canceled touch releases the button as an ended one does, and finger 3, still down, doesn't
    // take over as pointer.
    Input::SendTouch(7, Canceled, {2, 2});
    StepFrames();
    EXPECT_TRUE(Input::WasReleased(Primary));
    StepFrames();
    EXPECT_FALSE(Input::IsHeld(Primary));
    EXPECT_EQ(Input::Touches().size(), 1u);
}

TEST_F(InputTest, TypingKeepsItsOrderAndLastsOneFrame)
{
    Input::SendText("好");
    Input::SendKey(Key::Backspace, true);
    Input::SendKey(Key::Backspace, true);
    Input::SendKey(Key::Backspace, false);
    Input::SendText("a");
    Input::SendScroll({0, 1});
    Input::SendScroll({0, 2});
    StepFrames();
    // The second press without a release counts as another keystroke, while the release adds none.
    EXPECT_THAT(std::vector(Input::Keystrokes().begin(), Input::Keystrokes().end()),
                ElementsAre(FieldsAre(Key::None, "好"), FieldsAre(Key::Backspace, ""),
                            FieldsAre(Key::Backspace, ""), FieldsAre(Key::None, "a")));
    // Unlike the pointer button, a key may be pressed and released within one frame.
    EXPECT_TRUE(Input::WasPressed(Key::Backspace) && Input::WasReleased(Key::Backspace));
    EXPECT_EQ(Input::ScrollDelta(), Vector2(0, 3));

    StepFrames();
    EXPECT_TRUE(Input::Keystrokes().empty());
    EXPECT_FALSE(Input::WasReleased(Key::Backspace));
    EXPECT_EQ(Input::ScrollDelta(), Vector2());
}

} // namespace
} // namespace Orvane::Tests
