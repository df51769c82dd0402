/*
 * Works out sizes for pictures, videos and layouts, and repaints textures so that they fill or
 * crop to the rect of a RawImage. FittingScale and CroppedSize decide which side of the picture is
 * matched to the frame, and the public methods build their sizes and pixel mappings on them. Both
 * repainting methods hand a pixel function to ShowRepainted, which runs it over the frame and
 * swaps in the new texture. The layout methods at the end measure a rect or rebuild nested groups
 * after a short delay.
 */
#include "engine/base/FunctionRef.h"
#include "engine/base/Numeric.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using AdaptiveMode = UIUtils::AdaptiveMode;

/// A frame whose aspect is nearer to the picture's than this keeps its shape.
constexpr float AspectTolerance = 0.15f;
constexpr std::uint32_t RebuildDelayMilliseconds = 100;

float AspectOf(Vector2 size)
{
    return size.x / size.y;
}

Vector2 SizeOf(const Texture& texture)
{
    return Vector2(texture.Width(), texture.Height());
}

Vector2 Turned(Vector2 size, bool rotate)
{
    return rotate ? Vector2(size.y, size.x) : size;
}

/// The scale that matches one side of the picture to the frame; with `Auto`, all of it fits.
float FittingScale(Vector2 picture, Vector2 frame, AdaptiveMode mode)
{
    // With Auto, a frame wider in shape than the picture is matched by height, as matching the
    // width would overflow it. A 200x100 picture in a 300x100 frame has aspects 2 and 3, so the
    // scale is 100 / 100 = 1 and 100 units of width stay free.
    const bool byHeight =
        mode == AdaptiveMode::Auto ? AspectOf(frame) > AspectOf(picture) : mode == AdaptiveMode::Height;
    return byHeight ? frame.y / picture.y : frame.x / picture.x;
}

/// The part of the picture that has the frame's shape; with `Auto`, the largest that lies inside it.
Vector2 CroppedSize(Vector2 picture, Vector2 frame, AdaptiveMode mode)
{
    const float aspect = AspectOf(frame);
    // The reverse of FittingScale's test: cropping keeps the side that fitting would leave short.
    // Width or Height forced against the shape can give a region larger than the picture, which
    // SampleBilinear then clamps.
    const bool byWidth =
        mode == AdaptiveMode::Auto ? aspect > AspectOf(picture) : mode == AdaptiveMode::Width;
    return byWidth ? Vector2(picture.x, picture.x / aspect) : Vector2(aspect * picture.y, picture.y);
}

/// Blends the four pixels around a position at which whole numbers are pixels. The edges continue outwards.
Color SampleBilinear(const Texture& texture, Vector2 position)
{
    const Vector2 inside = glm::clamp(position, Vector2(0.0f), SizeOf(texture));
    const int x = FloorToInt(inside.x);
    const int y = FloorToInt(inside.y);
    const Vector2 share = inside - Vector2(x, y);
    const auto row = [&](int at) {
        return LerpUnclamped(texture.Pixel(x, at), texture.Pixel(x + 1, at), share.x);
    };
    return LerpUnclamped(row(y), row(y + 1), share.y);
}

void ShowRepainted(RawImage& image, Ref<Texture> original, bool destroyOriginal,
                   FunctionRef<Color(Vector2 pixel)> paint)
{
    const Vector2 frame = image.GetRect().Size();
    const TextureLayout layout{.width = RoundToInt(frame.x), .height = RoundToInt(frame.y)};
    // A frame that rounds to no pixels ends here, with the shown texture unchanged and the
    // original kept even if destroyOriginal is set.
    if (layout.width < 1 || layout.height < 1)
        return;

    std::vector<Color> pixels;
    for (int y = 0; y < layout.height; ++y)
    {
        for (int x = 0; x < layout.width; ++x)
            pixels.push_back(paint(Vector2(x, y)));
    }

    const Ref<Texture> texture = Asset::Create<Texture>(layout);
    texture->SetPixels(pixels);
    image.SetTexture(texture);
    // Comes last, because paint reads the original for the pixels above.
    if (destroyOriginal)
        Destroy(original);
}

} // namespace

void UIUtils::AdaptiveTextureSize(Ref<RawImage> image, AdaptiveMode mode)
{
    if (!image || !image->GetTexture())
        return;

    const Vector2 picture = SizeOf(*image->GetTexture());
    UiRect& rect = image->GetRect();
    rect.SetSizeDelta(picture * FittingScale(picture, rect.Size(), mode));
}

void UIUtils::AdaptiveFillTexture(Ref<RawImage> image, Ref<Texture> originalTexture, const Color& color,
                                  AdaptiveMode mode, bool destroyOriginal)
{
    if (!image || !originalTexture)
        return;

    const Vector2 picture = SizeOf(*originalTexture);
    const Vector2 frame = image->GetRect().Size();
    const float scale = FittingScale(picture, frame, mode);

    // Half the difference of the scales, and not of the sizes, is exactly 0 along the matched side.
    const Vector2 offset = (frame / picture - scale) * picture / 2.0f;
    ShowRepainted(*image, originalTexture, destroyOriginal, [&](Vector2 pixel) {
        // Maps a frame pixel back to the picture. A 400x200 picture in a 100x100 frame with Auto
        // has scale 0.25 and offset (0, 25), so pixel (10, 30) reads (40, 20), while pixel (10,
        // 10) gives y = -60 and takes the fill color.
        const Vector2 source = (pixel - offset) / scale;
        const bool inside = source.x >= 0 && source.x < picture.x && source.y >= 0 && source.y < picture.y;
        return inside ? originalTexture->Pixel(FloorToInt(source.x), FloorToInt(source.y)) : color;
    });
}

void UIUtils::AdaptiveCropTexture(Ref<RawImage> image, Ref<Texture> originalTexture, AdaptiveMode mode,
                                  bool destroyOriginal)
{
    if (!image || !originalTexture)
        return;

    const Vector2 picture = SizeOf(*originalTexture);
    const Vector2 frame = image->GetRect().Size();
    const Vector2 region = CroppedSize(picture, frame, mode);
    const Vector2 corner = (picture - region) / 2.0f;
    ShowRepainted(*image, originalTexture, destroyOriginal, [&](Vector2 pixel) {
        // A 400x200 picture and a 100x100 frame with Auto give a 200x200 region with its corner at
        // (100, 0), so pixel (50, 50) samples (200, 100).
        return SampleBilinear(*originalTexture, corner + pixel * region / frame);
    });
}

// Starts from a box of fixedWidth with the frame's aspect and shrinks one side to the picture's
// aspect, unless the two aspects are close. With src 200x100, dest 100x100 and fixedWidth 300, the
// box 300x300 becomes 300x150. With rotate, src is turned for the comparison and the result is
// turned back, so src 100x200 gives 150x300.
Vector2 UIUtils::CalculateRectSize(Vector2 src, Vector2 dest, int fixedWidth, bool rotate)
{
    if (src.x == 0.0f || src.y == 0.0f)
        return {};

    const float pictureAspect = AspectOf(Turned(src, rotate));
    const float frameAspect = AspectOf(dest);
    Vector2 size(fixedWidth, float(fixedWidth) / frameAspect);
    if (std::abs(frameAspect - pictureAspect) >= AspectTolerance)
    {
        if (frameAspect > pictureAspect)
            size.x = size.y * pictureAspect;
        else
            size.y = size.x / pictureAspect;
    }
    return Turned(size, rotate);
}

Vector2 UIUtils::CalculateVideoRectSize(Vector2 videoRect, Vector2 uiRect, bool rotate, AdaptiveMode mode)
{
    if (videoRect.x == 0.0f || videoRect.y == 0.0f)
        return {};
    return Turned(videoRect * FittingScale(videoRect, uiRect, mode), rotate);
}

Vector2 UIUtils::CalculateLayoutSize(Ref<UiRect> rect)
{
    return rect ? Layout::PreferredSize(*rect) : Vector2();
}

Vector2 UIUtils::GetContentSizeFitterPreferredSize(Ref<UiRect> rect)
{
    if (!rect)
    {
        LogManager::Error("RectTransform is null!");
        return {};
    }

    const std::string name = GetFullNodeName(rect->GetTransform());
    if (!rect->Owner().IsActiveInHierarchy())
    {
        LogManager::Warning(name + " not activated, size cannot be calculated!");
        return {};
    }

    // Rebuilt first so that the size measured below reflects the current content; without a
    // SizeFitter the rect is measured as it stands.
    if (rect->Owner().GetComponent<SizeFitter>())
        Layout::RebuildNow(*rect);
    else
        LogManager::Debug(name + " lack of component<ContentSizeFitter>");
    return CalculateLayoutSize(rect);
}

// The callback runs once, after the last group has been rebuilt; without a parent or without any
// groups it is not called.
void UIUtils::RebuildUILayout(Ref<Transform> parent, Action<> rebuilded)
{
    if (!parent)
        return;

    std::vector<Ref<LayoutGroup>> groups = parent->Owner().GetComponentsInChildren<LayoutGroup>();
    if (groups.empty())
        return;

    // Puts nested groups ahead of the ones around them, given a search that lists parents first,
    // since an outer layout depends on the sizes of the inner ones.
    std::ranges::reverse(groups);
    TimerManager::AddTimer(RebuildDelayMilliseconds, [groups, rebuilded = std::move(rebuilded)] {
        for (const Ref<LayoutGroup>& group : groups)
        {
            // A group may have been destroyed during the delay.
            if (group)
                Layout::RebuildNow(group->GetRect());
        }
        rebuilded();
    });
}

} // namespace Orvane
