/*
 * Derives texture and world rectangles from one pixel rectangle; both go through GetRect, so an
 * empty one means the whole texture in each.
 */
#include "engine/render/Sprite.h"

namespace Orvane::Engine
{

Sprite::Sprite(Ref<Texture> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit, Vector4 border)
    : m_Texture(texture), m_Rect(rect), m_Pivot(pivot), m_PixelsPerUnit(pixelsPerUnit), m_Border(border)
{
}

Rect Sprite::GetRect() const
{
    if (m_Rect != Rect() || !m_Texture)
        return m_Rect;
    return Rect::FromMinMax({}, Vector2(m_Texture->Width(), m_Texture->Height()));
}

Rect Sprite::UVRect() const
{
    if (!m_Texture)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const Vector2 size(m_Texture->Width(), m_Texture->Height());
    return Rect::FromMinMax(GetRect().Min() / size, GetRect().Max() / size);
}

Rect Sprite::LocalRect() const
{
    const Vector2 size = GetRect().Size() / m_PixelsPerUnit;
    // 200 by 100 pixels at 100 per unit with pivot (0.5, 0) span x from -1 to 1 and y from 0 to 1.
    return Rect::FromMinMax(-m_Pivot * size, (1.0f - m_Pivot) * size);
}

} // namespace Orvane::Engine
