/*
 * Checks how UIUtils fits a picture into a rectangle, both as a painted texture and as plain size
 * arithmetic. The fixture supplies a RawImage of a chosen size and a picture of one solid colour,
 * so each column of the result can be told apart as picture or bar.
 */
#include "kernel/ui/UIUtils.h"

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "tests/support/UiTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

constexpr Color Bar{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color Picture{1.0f, 0.0f, 0.0f, 1.0f};

class SizingTest : public UiTest
{
protected:
    Ref<RawImage> Frame(Vector2 size)
    {
        const Ref<SceneObject> frame =
            Show(R"({"name": "Frame", "components": [{"$type": "UiRect"}, {"$type": "RawImage"}]})");
        frame->GetComponent<UiRect>()->SetSizeDelta(size);
        return frame->GetComponent<RawImage>();
    }

    static Ref<Texture> Painted(int width, int height)
    {
        const Ref<Texture> texture = Asset::Create<Texture>(TextureLayout{.width = width, .height = height});
        texture->SetPixels(std::vector<Color>(static_cast<std::size_t>(width * height), Picture));
        return texture;
    }
};

TEST_F(SizingTest, FillLetterboxesThePictureInsideTheRoundedRectangle)
{
    // Sizes round to whole pixels with halves going to the even number: 100.5 becomes 100 and
    // 101.5 becomes 102. In the first case 200 - 100 leaves 100 columns of bar, 50 on each side,
    // so the picture covers 50 to 149.
    const struct
    {
        Vector2 frame;
        int width, height;
        int firstPicture, lastPicture;
    } cases[] = {{{200, 100}, 200, 100, 50, 149},
                 {{100.4f, 100}, 100, 100, 1, 99},
                 {{100.5f, 100}, 100, 100, 1, 99},
                 {{101.5f, 100}, 102, 100, 1, 100}};
    for (const auto& [size, width, height, firstPicture, lastPicture] : cases)
    {
        const Ref<RawImage> frame = Frame(size);
        UIUtils::AdaptiveFillTexture(frame, Painted(100, 100), Bar, UIUtils::AdaptiveMode::Auto, true);
        const Ref<Texture> shown = frame->GetTexture();
        ASSERT_TRUE(shown) << size.x;
        EXPECT_EQ(shown->Layout().width, width) << size.x;
        EXPECT_EQ(shown->Layout().height, height) << size.x;
        for (int x = 0; x < width; ++x)
        {
            // The middle row is enough, as the bars stand left and right.
            const bool inside = x >= firstPicture && x <= lastPicture;
            EXPECT_EQ(shown->Pixel(x, height / 2), inside ? Picture : Bar) << size.x << " column " << x;
        }
    }
}

TEST_F(SizingTest, RectanglesBelowOnePixelMakeNoTexture)
{
    // A width of 0.4 rounds to 0, and neither the fill nor the crop may set a texture then.
    const Ref<RawImage> frame = Frame({0.4f, 100});
    UIUtils::AdaptiveFillTexture(frame, Painted(10, 10), Bar, UIUtils::AdaptiveMode::Auto, false);
    UIUtils::AdaptiveCropTexture(frame, Painted(10, 10), UIUtils::AdaptiveMode::Auto, false);
    EXPECT_FALSE(frame->GetTexture());
}

TEST_F(SizingTest, FittedSizes)
{
    // The second size has an aspect of 2, so 300 / 2 = 150; with 110 by 100 it is 300 / 1.1 =
    // 272.727.
    EXPECT_EQ(UIUtils::CalculateRectSize({100, 100}, {200, 100}, 300, false), Vector2(150, 150));
    EXPECT_NEAR(UIUtils::CalculateRectSize({100, 100}, {110, 100}, 300, false).y, 272.727f, 1e-3f);
    // The height of 1080 is kept and the width follows from the video's aspect with its sides
    // swapped: 1080 * 1080 / 1920 = 607.5. A video without a width gives a zero size.
    EXPECT_EQ(UIUtils::CalculateVideoRectSize({1920, 1080}, {1080, 600}, true, UIUtils::AdaptiveMode::Width),
              Vector2(607.5f, 1080));
    EXPECT_EQ(UIUtils::CalculateVideoRectSize({0, 1080}, {1080, 600}, false, UIUtils::AdaptiveMode::Auto),
              Vector2(0));
}

} // namespace
} // namespace Orvane::Tests
