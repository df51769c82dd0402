#pragma once

#include "engine/render/Quad.h"
#include "engine/render/RichText.h"

#include <limits>

namespace Orvane::Engine
{

struct TextLayoutOptions
{
    float wrapWidth = std::numeric_limits<float>::infinity();
    /// A multiple of the font's line height.
    float lineSpacing = 1.0f;
    /// The font size that gives an empty text its height.
    float emptySize = 0.0f;
};

/// A text broken into lines: at line feeds, and where it is too wide after a blank, between Chinese
/// characters, or else inside the word. Its upper left corner is the origin until it is placed; y runs up.
class TextLayout
{
public:
    TextLayout() : TextLayout({}, {}) {}
    TextLayout(StyledText text, const TextLayoutOptions& options);

    Vector2 Size() const { return m_Size; }
    std::size_t LineCount() const { return m_Lines.size(); }
    const std::vector<std::string>& Links() const { return m_Text.links; }

    /// Puts the top of the text at `top`, and aligns each line with `x`: its left end for a `share` of 0, its
    /// middle for 0.5, its right end for 1.
    void Place(float x, float share, float top);

    /// Forgets the lines that do not fit into `height`, but never the first.
    void Truncate(float height);

    /// The index of the link at that point, or -1.
    int LinkAt(Vector2 point) const;

    /// The gap before the character of that index, as a rectangle without width.
    Rect CaretAt(std::size_t index) const;
    std::size_t NearestCaret(Vector2 point) const;

    /// One rectangle for each line that the characters from `begin` up to `end` touch.
    std::vector<Rect> Cover(std::size_t begin, std::size_t end) const;

    /// Glyphs are rasterised at `pixelsPerUnit`. The quads hold for the `Font::AtlasVersion` after the call.
    std::vector<Quad> BuildQuads(const Color& color, float pixelsPerUnit) const;

private:
    struct Line
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f; ///< Without the blanks at a break.
        float fontSize = 0.0f;
        float depth = 0.0f; ///< Of its top, below the top of the text.
        float left = 0.0f;
    };

    struct Pen
    {
        float x = 0.0f; ///< From the start of the line.
        float advance = 0.0f;
    };

    std::size_t FillLine(std::size_t begin, float wrapWidth);
    void AddLine(std::size_t begin, std::size_t end, const TextLayoutOptions& options);
    float Offset(const Line& line, std::size_t index) const;
    Rect Box(const Line& line, std::size_t begin, std::size_t end) const;
    void AddQuads(const Line& line, const Color& color, float pixelsPerUnit, std::vector<Quad>& quads) const;

    StyledText m_Text;
    std::vector<Pen> m_Pens;
    std::vector<Line> m_Lines;
    Vector2 m_Size;
    float m_Top = 0.0f;
};

} // namespace Orvane::Engine
