/*
 * Plays a generated six-frame video and checks that each frame is handed out only once its time
 * has come, and that the video starts over after its end.
 */
#include "engine/render/VideoStream.h"

#include "tests/support/SceneTest.h"
#include "tests/support/Videos.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using VideoStreamTest = SceneTest;

TEST_F(VideoStreamTest, FramesComeInOrderThenAnEndMarkThenTheVideoAgain)
{
    VideoStream stream("", std::make_shared<std::string>(MakeVideo(6, 4, "bwbwbw")));
    // Frames are 0.1 seconds apart: at 0.6 comes the end mark without a picture, then the times
    // restart at 0. Odd frames are white.
    for (const int tenths : {0, 1, 2, 3, 4, 5, 6, 0, 1})
    {
        ASSERT_TRUE(StepUntil([&] { return stream.HasFrames(); }));
        EXPECT_FALSE(stream.Take(tenths / 10.0 - 0.01));
        const std::optional<VideoFrame> frame = stream.Take(tenths / 10.0 + 0.01);
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->picture.has_value(), tenths != 6);
        EXPECT_TRUE(!frame->picture || (frame->picture->pixels[0] > 128) == (tenths % 2 == 1));
    }
    EXPECT_EQ(stream.Size(), std::pair(6, 4));
}

} // namespace
} // namespace Orvane::Tests
