/*
 * Checks the touch state that UIToucher feeds to TouchManager, as game code would read it frame by
 * frame. A callback in the Animation phase turns Down, Press and Up into a three-letter string for
 * each frame, and the tests compare the whole sequence.
 */
#include "kernel/ui/input/UIToucher.h"

#include "engine/scene/MainLoop.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

/// Writes down, in every frame after its updates, what game code reads of the touch.
class ToucherTest : public UiTest
{
protected:
    ToucherTest()
    {
        m_Pad = Show(
            R"({"name": "Pad", "components": [{"$type": "UiRect", "sizeDelta": [100, 100]}, {"$type": "Image"},
                                                      {"$type": "UIToucher"}]})");
        // The pad is created first because its pointer is handed over together with the callback.
        MainLoop::On(Phase::Animation).Add({m_Pad.Get(), [this] {
                                                m_Frames.push_back(
                                                    fmt::format("{}{}{}", TouchManager::Down() ? "D" : "-",
                                                                TouchManager::Press() ? "P" : "-",
                                                                TouchManager::Up() ? "U" : "-"));
                                            }});
    }

    Ref<SceneObject> m_Pad;
    std::vector<std::string> m_Frames;
};

TEST_F(ToucherTest, PressPhasesLastTheirFrame)
{
    // Press and Release each run a frame of their own, which with the two StepFrames calls makes
    // four entries.
    User::Press(User::CenterOf(m_Pad));
    StepFrames();
    User::Release();
    StepFrames();
    EXPECT_THAT(m_Frames, ElementsAre("DP-", "-P-", "--U", "---"));
}

TEST_F(ToucherTest, LosingFocusEndsAPress)
{
    User::Press(User::CenterOf(m_Pad));
    // The button is not released here: losing the focus alone brings the Up, for one frame.
    MainLoop::SetFocused(false);
    StepFrames(2);
    MainLoop::SetFocused(true);
    EXPECT_THAT(m_Frames, ElementsAre("DP-", "--U", "---"));
}

TEST_F(ToucherTest, HoverPhases)
{
    User::MoveTo({5.0f, 5.0f});
    User::MoveTo(User::CenterOf(m_Pad));
    EXPECT_TRUE(UIToucher::Within());
    // Enter has passed by the time the move returns, while Within lasts as long as the pointer
    // stays on the pad.
    EXPECT_FALSE(UIToucher::Enter());
    User::MoveTo({5.0f, 5.0f});
    EXPECT_FALSE(UIToucher::Within());
}

} // namespace
} // namespace Orvane::Tests
