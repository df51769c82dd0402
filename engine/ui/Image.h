#pragma once

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Orvane::Engine
{

/// The origins of each method are numbered from 0: left, right for `Horizontal`; bottom, top for `Vertical`;
/// bottom left, top left, top right, bottom right for `Radial90`; bottom, left, top, right for `Radial180`;
/// and bottom, right, top, left for `Radial360`.
enum class FillMethod
{
    Horizontal,
    Vertical,
    Radial90,
    Radial180,
    Radial360,
};
ORVANE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

/// A sprite, or plain colour without one. A sprite with a border is sliced, unless the image is partly
/// filled.
class Image : public Graphic, public LayoutSource
{
public:
    Ref<Sprite> GetSprite() const { return m_Sprite; }
    void SetSprite(Ref<Sprite> sprite) { Change(m_Sprite, sprite); }

    /// Shown in place of the sprite while it is set.
    void SetOverrideSprite(Ref<Sprite> sprite) { Change(m_OverrideSprite, sprite); }
    Ref<Sprite> ShownSprite() const { return m_OverrideSprite ? m_OverrideSprite : m_Sprite; }

    /// The share of the image that is drawn, held within 0 to 1.
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount) { Change(m_FillAmount, Clamp01(amount)); }

    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { Change(m_FillMethod, method); }

    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { Change(m_FillOrigin, origin); }
    void SetFillClockwise(bool clockwise) { Change(m_FillClockwise, clockwise); }

    /// Gives the rectangle the sprite's own size.
    void SetNativeSize();

    LayoutSize Measure(UiAxis axis) override;

protected:
    void BuildQuads(const Rect& rect, float pixelsPerUnit, std::vector<Quad>& quads) override;
    Ref<Texture> MainTexture() const override;

private:
    /// The visible pieces, in fractions of the image.
    std::vector<std::array<Vector2, 4>> FilledPieces() const;

    Ref<Sprite> m_Sprite;
    Ref<Sprite> m_OverrideSprite;
    float m_FillAmount = 1.0f;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;

    ORVANE_TYPE(Image, Graphic, m_Sprite, m_FillAmount, m_FillMethod, m_FillOrigin, m_FillClockwise)
};

/// Any texture, stretched over the rectangle.
class RawImage : public Graphic
{
public:
    Ref<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(Ref<Texture> texture) { m_Texture = texture; }

    const Rect& UVRect() const { return m_UvRect; }
    void SetUVRect(const Rect& rect) { Change(m_UvRect, rect); }

    /// Gives the rectangle the size in pixels of what it shows.
    void SetNativeSize();

protected:
    void BuildQuads(const Rect& rect, float pixelsPerUnit, std::vector<Quad>& quads) override;
    Ref<Texture> MainTexture() const override { return m_Texture; }

private:
    Ref<Texture> m_Texture;
    Rect m_UvRect{0.0f, 0.0f, 1.0f, 1.0f};

    ORVANE_TYPE(RawImage, Graphic, m_Texture, m_UvRect)
};

} // namespace Orvane::Engine
