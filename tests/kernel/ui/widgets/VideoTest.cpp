/*
 * Plays a small generated clip in a video view and checks its size, rotation, pausing and cleanup.
 * The clip is written to a file, its path is handed over with `InitData`, and the checks start
 * once the player is running. A separate test covers the rule that decides whether a rotation lays
 * the video on its side.
 */
#include "engine/base/Files.h"
#include "engine/render/Window.h"
#include "kernel/ui/widgets/UIVideoAssistor.h"
#include "tests/kernel/ui/widgets/WidgetTest.h"
#include "tests/support/Videos.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class VideoTest : public WidgetTest
{
protected:
    Window m_Window{"Video", 540, 960};
};

TEST_F(VideoTest, AVideoIsSizedToItsShapeTurnedAndPausedByATap)
{
    const std::string file = m_Home.Path("clip.y4m");
    Files::WriteAtomically(file, MakeVideo(40, 80, "bwbwbwbwbw"));
    const Ref<SceneObject> go = Show(R"(
{"name": "Video", "components": [{"$type": "UiRect", "sizeDelta": [300, 300]}, {"$type": "RawImage"}, {"$type": "VideoPlayer"},
    {"$type": "Button"}, {"$type": "UIVideoAssistor", "nodePlaystate": "#paused"}],
 "children": [{"name": "Paused", "id": "paused", "components": [{"$type": "UiRect", "sizeDelta": [20, 20]}]}]})");
    std::vector<bool> taps;
    UIVideoAssistor::UIData data;
    data.rotation = 270.0f;
    data.url = file;
    data.click = [&](bool playing) { taps.push_back(playing); };
    go->GetComponent<UIVideoAssistor>()->InitData(data);
    ASSERT_TRUE(StepUntil([&] { return go->GetComponent<VideoPlayer>()->IsPlaying(); }));

    // A turn of 270 degrees swaps the sides of the 40 by 80 clip, which is what the `true` tells
    // the helper.
    const Vector2 expected =
        UIUtils::CalculateVideoRectSize({40.0f, 80.0f}, {300.0f, 300.0f}, true, UIUtils::AdaptiveMode::Width);
    EXPECT_EQ(go->GetComponent<UiRect>()->Size(), expected);
    // The view turns by the negative angle. Adding 270 and taking the remainder by 360 accepts any
    // equivalent form, such as 90 or -270.
    EXPECT_NEAR(std::remainder(go->GetTransform().LocalEulerAngles().z + 270.0f, 360.0f), 0.0f, 1e-3f);
    const Ref<Texture> frames = go->GetComponent<RawImage>()->GetTexture();
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->Width(), 40);

    EXPECT_FALSE(IsShown("Video/Paused"));
    // This is the middle of the 540 by 960 window, where the view lies. The callback receives the
    // state after the tap: false when paused, true when resumed.
    User::Click(Vector2{270, 480});
    EXPECT_TRUE(IsShown("Video/Paused"));
    User::Click(Vector2{270, 480});
    EXPECT_FALSE(IsShown("Video/Paused"));
    EXPECT_EQ(taps, (std::vector<bool>{false, true}));

    DestroyNow(go);
    StepFrames();
    EXPECT_FALSE(frames) << "the view owns its frame target";
}

TEST(VideoRotation, OnlyQuarterAndThreeQuarterTurnsAreOnTheSide)
{
    // A small deviation is tolerated: 90.0005 counts as a quarter turn, but 89.99 does not.
    for (const auto& [rotation, rotated] :
         {std::pair{90.0005f, true}, {89.99f, false}, {270.0f, true}, {180.0f, false}})
        EXPECT_EQ(UIVideoAssistor::IsRotated(rotation), rotated) << rotation;
}

} // namespace
} // namespace Orvane::Tests
