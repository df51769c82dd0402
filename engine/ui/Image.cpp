/*
 * Turns sprites and textures into coloured quads for a UI rectangle. A full image is cut into up
 * to nine slices, or drawn as one quad when it has no sprite with a texture. A partly filled one
 * is first described as pieces of the unit square, which `BuildQuads` maps onto both the rectangle
 * and the UV area. For sprites, native size, preferred size and borders share one scale from
 * pixels to units.
 */
#include "engine/ui/Image.h"

namespace Orvane::Engine
{
namespace
{

using Piece = std::array<Vector2, 4>;

constexpr Rect UnitRect{0.0f, 0.0f, 1.0f, 1.0f};

float UnitsPerPixel(const Sprite& sprite)
{
    return Sprite::mc_DefaultPixelsPerUnit / sprite.PixelsPerUnit();
}

/// The four lines that cut a span into its two borders and its middle.
std::array<float, 4> Cuts(float start, float length, float before, float after)
{
    // Borders that do not fit shrink in proportion, so that the cuts do not cross: 30 and 10 in a
    // length of 20 become 15 and 5, with an empty middle.
    const float squeeze = before + after > length && length >= 0.0f ? length / (before + after) : 1.0f;
    return {start, start + before * squeeze, start + length - after * squeeze, start + length};
}

void AddSlices(const Rect& rect, const Sprite& sprite, const Color& color, std::vector<Quad>& quads)
{
    const Rect uv = sprite.UVRect();
    const Vector2 uvPerPixel = uv.Size() / sprite.GetRect().Size();
    const Vector4 border = sprite.Border() * UnitsPerPixel(sprite);
    const Vector4 uvBorder = sprite.Border() * Vector4(uvPerPixel, uvPerPixel);
    const auto xs = Cuts(rect.x, rect.width, border.x, border.z);
    const auto ys = Cuts(rect.y, rect.height, border.y, border.w);
    const auto us = Cuts(uv.x, uv.width, uvBorder.x, uvBorder.z);
    const auto vs = Cuts(uv.y, uv.height, uvBorder.y, uvBorder.w);
    for (std::size_t y = 0; y < 3; ++y)
    {
        for (std::size_t x = 0; x < 3; ++x)
        {
            // Strips without extent give no quad, so a sprite without borders ends up as a single
            // one.
            if (xs[x] != xs[x + 1] && ys[y] != ys[y + 1])
                quads.emplace_back(Rect::FromMinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}),
                                   Rect::FromMinMax({us[x], vs[y]}, {us[x + 1], vs[y + 1]}), color);
        }
    }
}

/// A sweep over the unit square. Angles count clockwise from straight up, in eighths of a turn.
struct Sweep
{
    Vector2 center;
    float start = 0.0f;
    float length = 0.0f;

    /// Where the ray at that angle leaves the square; the odd eighths lead to its corners.
    Vector2 Edge(float angle) const
    {
        const Vector2 direction(std::sin(angle * Pi / 4.0f), std::cos(angle * Pi / 4.0f));
        const Vector2 reach = direction / std::max(std::abs(direction.x), std::abs(direction.y));
        // The farther side on each axis sets the reach, so from the middle of the bottom edge,
        // (0.5, 0), an angle of 1 still ends in the corner (1, 1).
        return center + reach * glm::max(center, 1.0f - center);
    }

    std::vector<Piece> Fan(float amount, bool clockwise) const
    {
        // Counter-clockwise, the fan grows back from the end of the sweep: a quarter of a sweep
        // from 0 to 2 covers 1.5 to 2.
        const float from = clockwise ? start : start + length * (1.0f - amount);
        const float to = from + length * amount;
        std::vector<Piece> pieces;
        // One piece for each unit step of the angle that the fan crosses, split where a step ends.
        for (auto corner = static_cast<int>(std::floor(from));
             std::max(from, static_cast<float>(corner)) < to; ++corner)
        {
            // From 1.5 to 3 the pieces are 1.5 to 2 and 2 to 3. Without the split, a straight edge
            // would cut off a corner of the square that lies between. Each piece is a triangle, as
            // the centre takes two of its four corners.
            const float angle = std::max(from, static_cast<float>(corner));
            pieces.push_back(
                {center, Edge(angle), Edge(std::min(static_cast<float>(corner + 1), to)), center});
        }
        return pieces;
    }
};

Sweep SweepOf(FillMethod method, unsigned origin)
{
    constexpr Vector2 EdgeMiddles[] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
    const float turn = 2.0f * float(origin);
    if (method == FillMethod::Radial90)
        return {CornersOf(UnitRect)[origin], turn, 2.0f};
    if (method == FillMethod::Radial180)
        return {EdgeMiddles[origin], turn - 2.0f, 4.0f};
    return {Vector2(0.5f), 4.0f - turn, 8.0f};
}

void GiveSize(UiRect& rect, Vector2 size)
{
    rect.SetAnchors(rect.AnchorMin(), rect.AnchorMin());
    rect.SetSizeDelta(size);
}

} // namespace

void Image::SetNativeSize()
{
    if (const Ref<Sprite> sprite = ShownSprite())
        GiveSize(GetRect(), sprite->GetRect().Size() * UnitsPerPixel(*sprite));
}

LayoutSize Image::Measure(UiAxis axis)
{
    const Ref<Sprite> sprite = ShownSprite();
    if (!sprite)
        return {};
    const Vector4 border = sprite->Border();
    // A bordered sprite asks only for its borders, since the middle can stretch: borders of 10 and
    // 12 on a side of 64 pixels count as 22.
    const float pixels =
        border == Vector4() ? sprite->GetRect().Size()[axis] : border[axis] + border[axis + 2];
    return {.preferred = pixels * UnitsPerPixel(*sprite)};
}

Ref<Texture> Image::MainTexture() const
{
    const Ref<Sprite> sprite = ShownSprite();
    return sprite ? sprite->GetTexture() : nullptr;
}

std::vector<Piece> Image::FilledPieces() const
{
    // Wraps the number into the four origins that the tables in `SweepOf` can be indexed with: 5
    // becomes 1 and -1 becomes 3.
    const unsigned origin = unsigned(m_FillOrigin) % 4;
    const float amount = Clamp01(m_FillAmount);
    if (m_FillMethod != FillMethod::Horizontal && m_FillMethod != FillMethod::Vertical)
        return SweepOf(m_FillMethod, origin).Fan(amount, m_FillClockwise);

    // Origin 1 fills from the far end, so an amount of 0.25 starts at 0.75.
    const float start = origin == 1 ? 1.0f - amount : 0.0f;
    return {CornersOf(m_FillMethod == FillMethod::Horizontal ? Rect{start, 0.0f, amount, 1.0f}
                                                             : Rect{0.0f, start, 1.0f, amount})};
}

void Image::BuildQuads(const Rect& rect, float, std::vector<Quad>& quads)
{
    // A sprite without a texture is treated like no sprite and gives plain colour.
    const Ref<Sprite> sprite = MainTexture() ? ShownSprite() : nullptr;
    const Rect uv = sprite ? sprite->UVRect() : UnitRect;
    if (m_FillAmount >= 1.0f && sprite)
        AddSlices(rect, *sprite, m_Color, quads);
    else if (m_FillAmount >= 1.0f)
        quads.emplace_back(rect, uv, m_Color);
    else if (m_FillAmount > 0.0f)
    {
        for (const Piece& piece : FilledPieces())
        {
            Quad& quad = quads.emplace_back(rect, uv, m_Color);
            for (std::size_t corner = 0; corner < piece.size(); ++corner)
            {
                // The same fraction serves position and UV, so a fill uncovers the picture instead
                // of squeezing it.
                quad.corners[corner] = rect.Min() + piece[corner] * rect.Size();
                quad.uvs[corner] = uv.Min() + piece[corner] * uv.Size();
            }
        }
    }
}

void RawImage::SetNativeSize()
{
    // A UV width of 0.5 on a texture 256 pixels wide gives 128.
    if (m_Texture)
        GiveSize(GetRect(), Vector2(m_Texture->Width(), m_Texture->Height()) * m_UvRect.Size());
}

void RawImage::BuildQuads(const Rect& rect, float, std::vector<Quad>& quads)
{
    quads.emplace_back(rect, m_UvRect, m_Color);
}

} // namespace Orvane::Engine
