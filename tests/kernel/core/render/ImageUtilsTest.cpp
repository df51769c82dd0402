#include "kernel/core/render/ImageUtils.h"

#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/render/Renderers.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "tests/support/RenderTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Videos.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class ImageUtilsTest : public RenderTest
{
protected:
    static Ref<Texture> Quarters()
    {
        const Ref<Texture> texture = Asset::Create<Texture>(TextureLayout{2, 2});
        texture->SetPixels(std::array{Color::Red, Color::Green, Color::Blue, Color::White.WithAlpha(0.0f)});
        texture->SetFilter(FilterMode::Point);
        texture->SetName("Quarters");
        return texture;
    }

    static Ref<Texture> Thumbnail(const std::string& path, int maxSize)
    {
        const ThumbnailTask task = ImageUtils::GetVideoThumbnailAsync(path, maxSize);
        EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }, 0.05));
        EXPECT_FALSE(SceneObject::Find("TmpVP"));
        return task.Result();
    }

    TemporaryFolder m_Folder;
};

TEST_F(ImageUtilsTest, SnapshotFramesTheObjectOnItsLayerAndLeavesNothingBehind)
{
    const Ref<SceneObject> object = SceneObject::Create("Model");
    EXPECT_FALSE(ImageUtils::ConvertTexture2D(8, 8, object, 3, Color::Black));
    EXPECT_EQ(m_Console.Count("Invalid target object or missing renderer"), 1);

    object->SetLayer(3);
    object->GetTransform().SetPosition({40, 7, 2});
    object->AddComponent<SpriteRenderer>()->sprite =
        Asset::Create<Sprite>(Quarters(), Rect(), Vector2(0.5f), 1.0f);
    const Ref<Texture> snapshot = ImageUtils::ConvertTexture2D(40, 20, object, 3, Color::Yellow);
    EXPECT_THAT(snapshot->Pixel(9, 0), Shows(Color::Yellow));
    EXPECT_THAT(snapshot->Pixel(10, 0), Shows(Color::Red));
    EXPECT_THAT(snapshot->Pixel(10, 19), Shows(Color::Blue));
    EXPECT_THAT(ImageUtils::ConvertTexture2D(4, 4, object, 4, Color::Yellow)->Pixel(0, 0),
                Shows(Color::Yellow));

    const std::size_t live = Objects::LiveCount();
    EXPECT_THROW(ImageUtils::ConvertTexture2D(0, 0, object, 3, Color::Yellow), std::invalid_argument);
    DestroyNow(ImageUtils::ConvertTexture2D(4, 4, object, 3, Color::Yellow));
    EXPECT_EQ(Objects::LiveCount(), live);
}

TEST_F(ImageUtilsTest, LinearTargetIsConvertedOnlyWhenSrgbIsNeeded)
{
    const Ref<RenderTarget> target =
        Asset::Create<RenderTarget>(TextureLayout{2, 2, TextureFormat::RgbaHalf, false, true});
    target->Clear({0.5f, 0.0f, 1.0f, 0.25f});
    EXPECT_EQ(ImageUtils::ConvertTexture(*target, false)->Pixel(1, 1), Color(0.5f, 0.0f, 1.0f, 0.25f));
    const Color converted = ImageUtils::ConvertTexture(*target)->Pixel(1, 1);
    EXPECT_THAT(converted, Shows({0.735f, 0.0f, 1.0f}));
    EXPECT_EQ(converted.a, 1.0f);
}

TEST_F(ImageUtilsTest, ResizingAndCroppingKeepPlacesAndAlpha)
{
    const Ref<Texture> large = ImageUtils::ResizeByBlit(*Quarters(), 100, 60);
    const Ref<Texture> part = ImageUtils::CropTexture(*large, {10, 10, 64.9f, 32});
    EXPECT_EQ(Vector2Int(part->Width(), part->Height()), Vector2Int(64, 32));
    EXPECT_EQ(part->Pixel(39, 19), Color::Red);
    EXPECT_EQ(part->Pixel(40, 20), Color::White.WithAlpha(0.0f));

    const Ref<Texture> overhanging = ImageUtils::CropTexture(*large, {-5, -5, 10, 10});
    EXPECT_EQ(overhanging->Pixel(4, 4), Color::Clear);
    EXPECT_EQ(overhanging->Pixel(5, 5), Color::Red);
}

TEST_F(ImageUtilsTest, PicturesSurviveAFileAndTheLog)
{
    ImageUtils::SaveFile(m_Folder.Path("saved.png"), Quarters());
    const std::string text = ToBase64(m_Folder.Read("saved.png"));
    EXPECT_EQ(ImageUtils::LoadImage(9, 9, text)->Pixels(), Quarters()->Pixels());

    m_Console.Clear();
    ImageUtils::PrintPNG(Quarters());
    using testing::HasSubstr;
    EXPECT_THAT(m_Console.Lines(), testing::ElementsAre(HasSubstr("-----PNG( Quarters )-----"),
                                                        HasSubstr(text), HasSubstr("-----PNG-----")));

    EXPECT_EQ(ImageUtils::LoadImage(9, 9, AsBytes("no picture"))->Width(), 9);
    EXPECT_EQ(m_Console.Errors().size(), 1u);
}

TEST_F(ImageUtilsTest, ThumbnailFitsItsLimitAndAFailureCompletesWithNothing)
{
    EXPECT_FALSE(Thumbnail(m_Folder.Write("unhosted", MakeVideo(4, 4, "w")), 8));
    RoutineHost::SetHost(SceneObject::Create("Host")->GetTransform());
    EXPECT_FALSE(Thumbnail("", 8));
    EXPECT_FALSE(Thumbnail(m_Folder.Path("missing.mp4"), 8));

    const struct
    {
        Vector2Int video;
        int maxSize;
        Vector2Int thumbnail;
    } cases[] = {{{192, 108}, 64, {64, 36}},
                 {{108, 192}, 64, {36, 64}},
                 {{100, 100}, 64, {64, 64}},
                 {{32, 24}, 64, {32, 24}},
                 {{192, 108}, 0, {192, 108}}};
    for (const auto& [video, maxSize, size] : cases)
    {
        const Ref<Texture> thumbnail =
            Thumbnail(m_Folder.Write("video", MakeVideo(video.x, video.y, "tttt")), maxSize);
        EXPECT_EQ(Vector2Int(thumbnail->Width(), thumbnail->Height()), size);
        EXPECT_THAT(thumbnail->Pixel(0, size.y - 1), Shows(Color::White));
    }
}

} // namespace
} // namespace Orvane::Tests
