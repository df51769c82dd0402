/*
 * Composes text for drawing, measuring and finding links, and caches each result because composing
 * is repeated work. `Compose` parses the text and lays it out, with or without a width to wrap at;
 * `GetLayout` then fits it to the rectangle. `OnChanged` drops all caches, while a change of the
 * rectangle is noticed by comparison on the next request.
 */
#include "engine/ui/TextLabel.h"

#include "engine/render/Camera.h"
#include "engine/render/Font.h"

namespace Orvane::Engine
{

StyledText TextLabel::Parse(const CharacterStyle& style) const
{
    return StyledText::FromPlain(m_Text, style);
}

TextLayout TextLabel::Compose(std::optional<float> width) const
{
    TextLayoutOptions options{.lineSpacing = m_LineSpacing, .emptySize = m_FontSize};
    if (m_Wrap && width)
        options.wrapWidth = *width;
    const CharacterStyle style{.size = m_FontSize, .bold = m_Bold};
    // The qualified call bypasses the override, so a literal rich label is parsed as plain text.
    return {m_Literal ? TextLabel::Parse(style) : Parse(style), options};
}

const TextLayout& TextLabel::GetLayout()
{
    const Rect rect = GetRect().LocalRect();
    if (m_Layout && rect == m_LayoutRect)
        return *m_Layout;

    m_LayoutRect = rect;
    TextLayout& layout = m_Layout.emplace(Compose(rect.width));
    // Truncating must precede placing, which aligns by the height that is left.
    if (m_Truncate)
        layout.Truncate(rect.height);
    const Vector2 share = LeadingShare(m_Alignment);
    // Free height is shared out from the top: text of 40 in a rectangle of 100 with a share of 0.5
    // starts 30 below the upper edge.
    layout.Place(rect.x + rect.width * share.x, share.x,
                 rect.YMax() - (rect.height - layout.Size().y) * share.y);
    return layout;
}

LayoutSize TextLabel::Measure(UiAxis axis)
{
    if (axis == Horizontal)
    {
        // Measured without wrapping, so it does not depend on the present width and holds until
        // the label changes.
        if (!m_NaturalWidth)
            m_NaturalWidth = Compose(std::nullopt).Size().x;
        return {.preferred = *m_NaturalWidth};
    }

    // The height depends on the wrapping width, so the width must already be set; it is stored
    // alongside to tell when the height is out of date.
    const float width = GetRect().Size().x;
    if (!m_WrappedSize || m_WrappedSize->x != width)
        m_WrappedSize = Vector2(width, Compose(width).Size().y);
    return {.preferred = m_WrappedSize->y};
}

void TextLabel::BuildQuads(const Rect&, float pixelsPerUnit, std::vector<Quad>& quads)
{
    quads = GetLayout().BuildQuads(m_Color, pixelsPerUnit);
}

Ref<Texture> TextLabel::MainTexture() const
{
    return Font::Atlas();
}

void TextLabel::OnChanged()
{
    // The caches go before the base class reacts, so nothing it sets off can read old
    // measurements.
    m_Layout.reset();
    m_NaturalWidth.reset();
    m_WrappedSize.reset();
    Graphic::OnChanged();
}

StyledText RichTextLabel::Parse(const CharacterStyle& style) const
{
    return StyledText::FromMarkup(Text(), style);
}

int RichTextLabel::LinkAt(Vector2 screenPoint, Ref<Camera> camera)
{
    const std::optional<Vector2> local = GetRect().ScreenToLocal(screenPoint, camera);
    return local ? GetLayout().LinkAt(*local) : -1;
}

std::string RichTextLabel::LinkID(int index)
{
    const std::vector<std::string>& links = GetLayout().Links();
    // A negative index, such as the -1 of `LinkAt`, becomes a huge unsigned number, so one
    // comparison covers both bounds.
    return std::size_t(index) < links.size() ? links[std::size_t(index)] : std::string();
}

} // namespace Orvane::Engine
