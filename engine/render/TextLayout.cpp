/*
 * Breaks styled text into lines and tells where its characters, carets, links and quads lie. The
 * constructor alternates FillLine, which sets the pens and picks a line's end, with AddLine, which
 * measures that line and stacks it under the one before. Pens count from their line's left edge;
 * depth grows downward from the top while y grows upward. Place sets the left edges and the top,
 * so it must run before anything that takes or returns positions.
 */
#include "engine/render/TextLayout.h"

#include "engine/base/Numeric.h"
#include "engine/base/Text.h"
#include "engine/render/Font.h"

#include <algorithm>

namespace Orvane::Engine
{
namespace
{

/// Keeps a text that was given exactly its own size from breaking over a rounding error.
constexpr float FitTolerance = 0.01f;
constexpr float BoldWidening = 0.04f;
// Sideways shift per unit of height over the baseline: a corner 10 up moves 2 to the right.
constexpr float ItalicSlant = 0.2f;
constexpr float UnderlineDepth = 0.12f;
constexpr float UnderlineThickness = 0.06f;
constexpr int SpacesPerTab = 4;

constexpr std::u32string_view NeverStartALine = U"!),.:;?]}%，。、；：？！）》」』】”’…～";
constexpr std::u32string_view NeverEndALine = U"([{（《「『【“‘";

bool IsIdeographic(char32_t code)
{
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x3FFFF);
}

// The two lists win over the other rules, so a closing bracket stays with what precedes it even
// after a space.
bool CanBreakBetween(char32_t before, char32_t after)
{
    if (NeverStartALine.find(after) != std::u32string_view::npos ||
        NeverEndALine.find(before) != std::u32string_view::npos)
        return false;
    return IsWhiteSpace(before) || before == U'-' || IsIdeographic(before) || IsIdeographic(after);
}

// A tab is as wide as four spaces wherever it stands, without tab stops; other control characters,
// the line feed among them, take no room.
float AdvanceOf(const StyledCharacter& character)
{
    if (character.code == U'\t')
        return SpacesPerTab * Font::Advance(U' ') * character.style.size;
    if (character.code < U' ')
        return 0.0f;
    return (Font::Advance(character.code) + (character.style.bold ? BoldWidening : 0.0f)) *
           character.style.size;
}

Quad QuadOf(Vector2 pen, const Rect& bounds, float slant, const Rect& uv, const Color& color)
{
    Quad quad(bounds, uv, color);
    for (Vector2& corner : quad.corners)
        corner += pen + Vector2(corner.y * slant, 0.0f);
    return quad;
}

} // namespace

TextLayout::TextLayout(StyledText text, const TextLayoutOptions& options)
    : m_Text(std::move(text)), m_Pens(m_Text.characters.size())
{
    const auto& characters = m_Text.characters;
    // FillLine returns at least one past `begin`, so the loop ends, and it runs before AddLine's
    // body, which reads the pens it set.
    for (std::size_t begin = 0; begin < characters.size(); begin = m_Lines.back().end)
        AddLine(begin, FillLine(begin, options.wrapWidth), options);
    // "ab\n" gets the lines [0, 3) and [3, 3), so a caret can stand after the line feed. Empty
    // text gets a line too, so there is always a last line, which the caret searches rely on.
    if (characters.empty() || characters.back().code == U'\n')
        AddLine(characters.size(), characters.size(), options);
}

std::size_t TextLayout::FillLine(std::size_t begin, float wrapWidth)
{
    const auto& characters = m_Text.characters;
    std::size_t lastBreak = begin;
    float x = 0.0f;
    for (std::size_t index = begin; index < characters.size(); ++index)
    {
        const StyledCharacter& character = characters[index];
        const bool isBlank = IsWhiteSpace(character.code);
        if (index > begin)
        {
            const char32_t before = characters[index - 1].code;
            x += Font::Kerning(before, character.code) * character.style.size;
            if (!isBlank && CanBreakBetween(before, character.code))
                lastBreak = index;
        }

        m_Pens[index] = {x, AdvanceOf(character)};
        x += m_Pens[index].advance;
        if (character.code == U'\n')
            return index + 1;
        // Blanks may hang over the edge. A word too long for the line is cut at the character that
        // overflows, but a line's first character always stays. Pens set beyond the chosen break
        // are overwritten when the next line is filled.
        if (index > begin && !isBlank && x > wrapWidth + FitTolerance)
            return lastBreak > begin ? lastBreak : index;
    }
    return characters.size();
}

void TextLayout::AddLine(std::size_t begin, std::size_t end, const TextLayoutOptions& options)
{
    const auto& characters = m_Text.characters;
    Line line{.begin = begin, .end = end, .fontSize = begin == end ? options.emptySize : 0.0f};
    for (std::size_t index = begin; index < end; ++index)
    {
        line.fontSize = std::max(line.fontSize, characters[index].style.size);
        // Trailing blanks do not widen a wrapped line, but they do count on the line that ends the
        // text.
        if (!IsWhiteSpace(characters[index].code) || end == characters.size())
            line.width = m_Pens[index].x + m_Pens[index].advance;
    }
    if (!m_Lines.empty())
        line.depth =
            m_Lines.back().depth + m_Lines.back().fontSize * Font::LineHeight() * options.lineSpacing;

    m_Size = {std::max(m_Size.x, line.width), line.depth + line.fontSize * Font::LineHeight()};
    m_Lines.push_back(line);
}

// A share of 0 starts each line at `x`, 0.5 centres it there and 1 ends it there.
void TextLayout::Place(float x, float share, float top)
{
    m_Top = top;
    for (Line& line : m_Lines)
        line.left = x - line.width * share;
}

void TextLayout::Truncate(float height)
{
    // The first line stays even if it is taller than `height`.
    while (m_Lines.size() > 1 && m_Size.y > height + FitTolerance)
    {
        m_Lines.pop_back();
        m_Size.y = m_Lines.back().depth + m_Lines.back().fontSize * Font::LineHeight();
    }
}

float TextLayout::Offset(const Line& line, std::size_t index) const
{
    // An index at or past the line's end gives the right edge of its last character, which also
    // serves carets in truncated text.
    if (index < line.end)
        return m_Pens[index].x;
    return line.begin == line.end ? 0.0f : m_Pens[line.end - 1].x + m_Pens[line.end - 1].advance;
}

Rect TextLayout::Box(const Line& line, std::size_t begin, std::size_t end) const
{
    const float height = line.fontSize * Font::LineHeight();
    const float start = Offset(line, begin);
    return {line.left + start, m_Top - line.depth - height, Offset(line, end) - start, height};
}

int TextLayout::LinkAt(Vector2 point) const
{
    for (const Line& line : m_Lines)
    {
        for (std::size_t index = line.begin; index < line.end; ++index)
        {
            const int link = m_Text.characters[index].style.link;
            if (link >= 0 && Box(line, index, index + 1).Contains(point))
                return link;
        }
    }
    return -1;
}

Rect TextLayout::CaretAt(std::size_t index) const
{
    // An index equal to a line's end belongs to the next line. The search stops short of the last
    // line, which takes every index that no earlier one holds.
    const auto line = std::find_if(m_Lines.begin(), m_Lines.end() - 1,
                                   [index](const Line& each) { return index < each.end; });
    return Box(*line, index, index);
}

std::size_t TextLayout::NearestCaret(Vector2 point) const
{
    const auto line = std::find_if(m_Lines.begin(), m_Lines.end() - 1, [&](const Line& each) {
        return point.y >= Box(each, each.end, each.end).y;
    });
    // On all but the last line the caret stops before the final character, because the index after
    // it would show on the next line.
    const std::size_t last = line + 1 == m_Lines.end() ? line->end : line->end - 1;
    std::size_t index = line->begin;
    // Past the middle of a character the caret goes behind it: with an advance of 10, a point at 4
    // stays before and one at 6 moves on.
    while (index < last && point.x > line->left + m_Pens[index].x + m_Pens[index].advance * 0.5f)
        ++index;
    return index;
}

std::vector<Rect> TextLayout::Cover(std::size_t begin, std::size_t end) const
{
    std::vector<Rect> boxes;
    for (const Line& line : m_Lines)
    {
        const std::size_t from = std::max(begin, line.begin);
        const std::size_t to = std::min(end, line.end);
        if (from < to)
            boxes.push_back(Box(line, from, to));
    }
    return boxes;
}

std::vector<Quad> TextLayout::BuildQuads(const Color& color, float pixelsPerUnit) const
{
    // An atlas that grows half-way voids the quads so far.
    constexpr int MaxAttempts = 5;
    std::vector<Quad> quads;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt)
    {
        const std::uint32_t version = Font::AtlasVersion();
        quads.clear();
        for (const Line& line : m_Lines)
            AddQuads(line, color, pixelsPerUnit, quads);
        // Unchanged from start to end means that all texture coordinates fit the same atlas. After
        // the fifth attempt the quads are returned either way.
        if (version == Font::AtlasVersion())
            break;
    }
    return quads;
}

void TextLayout::AddQuads(const Line& line, const Color& color, float pixelsPerUnit,
                          std::vector<Quad>& quads) const
{
    const float baseline = m_Top - line.depth - line.fontSize * Font::Ascent();
    for (std::size_t index = line.begin; index < line.end; ++index)
    {
        const auto& [code, style] = m_Text.characters[index];
        const Vector2 pen(line.left + m_Pens[index].x, baseline);
        Color shade = style.color.value_or(color);
        // The text's alpha still fades characters with a colour of their own: 0.5 over 0.5 gives
        // 0.25.
        if (style.color)
            shade.a *= color.a;

        // Comes before blanks are skipped, so the line runs on under spaces, one piece per
        // character.
        if (style.underline)
        {
            const float thickness = UnderlineThickness * style.size;
            const Rect rule{0.0f, -UnderlineDepth * style.size - thickness, m_Pens[index].advance, thickness};
            quads.push_back(
                QuadOf(pen, rule, 0.0f, {Font::SolidUV().x, Font::SolidUV().y, 0.0f, 0.0f}, shade));
        }
        if (code < U' ' || IsWhiteSpace(code))
            continue;

        // Glyphs are drawn at whole pixel sizes and scaled back: 20.4 at one pixel per unit uses
        // 20 pixels and a scale of 1.02. The lower limit of 1 keeps the division below from
        // meeting zero.
        const int pixelSize = std::clamp(RoundToInt(style.size * pixelsPerUnit), 1, Font::mc_MaxPixelSize);
        const auto [pixels, uv] = Font::Rasterize(code, pixelSize, style.bold);
        const float scale = style.size / float(pixelSize);
        const Rect bounds{pixels.x * scale, pixels.y * scale, pixels.width * scale, pixels.height * scale};
        quads.push_back(QuadOf(pen, bounds, style.italic ? ItalicSlant : 0.0f, uv, shade));
    }
}

} // namespace Orvane::Engine
