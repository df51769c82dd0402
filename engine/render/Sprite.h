#pragma once

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace Orvane::Engine
{

/// A rectangle of a texture, with the point that it hangs on.
class Sprite final : public Asset
{
public:
    static constexpr float mc_DefaultPixelsPerUnit = 100.0f;

    Sprite() = default;
    /// `rect` is in pixels, and `pivot` in fractions of it. An empty rectangle means the whole texture.
    explicit Sprite(Ref<Texture> texture, const Rect& rect = {}, Vector2 pivot = Vector2(0.5f),
                    float pixelsPerUnit = mc_DefaultPixelsPerUnit, Vector4 border = {});

    Ref<Texture> GetTexture() const { return m_Texture; }
    Rect GetRect() const;
    Vector2 Pivot() const { return m_Pivot; }
    float PixelsPerUnit() const { return m_PixelsPerUnit; }
    /// The widths in pixels of the left, bottom, right and top edges, which do not stretch when sliced.
    Vector4 Border() const { return m_Border; }

    /// The rectangle in texture coordinates.
    Rect UVRect() const;
    /// The rectangle in world units around the pivot.
    Rect LocalRect() const;

private:
    Ref<Texture> m_Texture;
    Rect m_Rect;
    Vector2 m_Pivot{0.5f};
    float m_PixelsPerUnit = mc_DefaultPixelsPerUnit;
    Vector4 m_Border;

    ORVANE_TYPE(Sprite, Asset, m_Texture, m_Rect, m_Pivot, m_PixelsPerUnit, m_Border)
};

} // namespace Orvane::Engine
