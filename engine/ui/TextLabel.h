#pragma once

#include "engine/render/Alignment.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Orvane::Engine
{

/// Shows a text as it stands. It is black unless told otherwise.
class TextLabel : public Graphic, public LayoutSource
{
public:
    TextLabel() { m_Color = Color::Black; }

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { Change(m_Text, std::move(text)); }

    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { Change(m_FontSize, size); }

    Alignment GetAlignment() const { return m_Alignment; }
    void SetAlignment(Alignment alignment) { Change(m_Alignment, alignment); }

    void SetBold(bool bold) { Change(m_Bold, bold); }
    void SetWraps(bool wraps) { Change(m_Wrap, wraps); }

    /// Whether the lines that do not fit the height are left out.
    void SetTruncates(bool truncates) { Change(m_Truncate, truncates); }

    /// A literal label shows markup as it stands even if it is a `RichTextLabel`.
    void SetLiteral(bool literal) { Change(m_Literal, literal); }

    /// The text as it lies in the rectangle now, in the object's own space.
    const TextLayout& GetLayout();

    LayoutSize Measure(UiAxis axis) override;

protected:
    virtual StyledText Parse(const CharacterStyle& style) const;

    void BuildQuads(const Rect& rect, float pixelsPerUnit, std::vector<Quad>& quads) override;
    Ref<Texture> MainTexture() const override;
    bool SnapsToPixels() const override { return true; }
    void OnChanged() override;

private:
    TextLayout Compose(std::optional<float> width) const;

    std::string m_Text;
    float m_FontSize = 24.0f;
    Alignment m_Alignment = Alignment::UpperLeft;
    float m_LineSpacing = 1.0f;
    bool m_Bold = false;
    bool m_Wrap = true;
    bool m_Truncate = false;
    bool m_Literal = false;

    std::optional<TextLayout> m_Layout;
    Rect m_LayoutRect;
    std::optional<float> m_NaturalWidth;
    /// A width, and the height of the text when it is wrapped to that.
    std::optional<Vector2> m_WrappedSize;

    ORVANE_TYPE(TextLabel, Graphic, m_Text, m_FontSize, m_Alignment, m_LineSpacing, m_Bold, m_Wrap,
                m_Truncate)
};

/// Shows a text with the markup of `StyledText::FromMarkup`.
class RichTextLabel final : public TextLabel
{
public:
    /// The index of the link at a screen point, or -1. An overlay needs no camera.
    int LinkAt(Vector2 screenPoint, Ref<Camera> camera);

    /// Empty for an index that is no link's.
    std::string LinkID(int index);

private:
    StyledText Parse(const CharacterStyle& style) const override;

    ORVANE_TYPE(RichTextLabel, TextLabel)
};

} // namespace Orvane::Engine
