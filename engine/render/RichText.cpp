/*
 * Turns UTF-8 text into characters that each carry their complete style. Plain text gets one style
 * throughout; markup goes through a reader that walks the text once, keeping a list of open tags
 * and the style they add up to. An opening tag changes that style, and a closing tag rebuilds it
 * from the base style and the tags still open. A tag that is refused is read as ordinary
 * characters.
 */
#include "engine/render/RichText.h"

#include "engine/base/Text.h"

#include <algorithm>
#include <charconv>

namespace Orvane::Engine
{
namespace
{

constexpr float MaxMarkupSize = 1000.0f;
constexpr std::size_t MaxTagLength = 2048;
constexpr std::size_t MaxOpenTags = 64;

constexpr std::pair<std::string_view, std::string_view> ColorNames[] = {
    {"black", "#000000"}, {"blue", "#0000FF"},   {"green", "#00FF00"},
    {"grey", "#808080"},  {"orange", "#FFA500"}, {"purple", "#800080"},
    {"red", "#FF0000"},   {"white", "#FFFFFF"},  {"yellow", "#FFFF00"}};

std::optional<Color> ParseMarkupColor(std::string_view text)
{
    // A name is swapped for its digits and then parsed like them. These begin with '#', so no
    // later name can match.
    for (const auto& [name, digits] : ColorNames)
    {
        if (EqualsIgnoreCase(text, name))
            text = digits;
    }
    if (!text.starts_with('#'))
        return std::nullopt;

    std::string digits(text.substr(1));
    // Without alpha the colour is opaque: "#FF0000" becomes FF0000FF, with red and alpha both 1.
    if (digits.size() == 6)
        digits += "FF";
    std::uint32_t bits = 0;
    const char* const end = digits.data() + digits.size();
    // Eight hexadecimal digits just fill the 32 bits. Parsing stops at the first character that is
    // no digit, so the end must be reached for the text to count.
    if (digits.size() != 8 || std::from_chars(digits.data(), end, bits, 16).ptr != end)
        return std::nullopt;

    const auto channel = [bits](int shift) { return float((bits >> shift) & 0xFF) / 255.0f; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

class MarkupReader
{
public:
    explicit MarkupReader(const CharacterStyle& style) : m_BaseStyle(style), m_Style(style) {}

    StyledText Read(std::string_view text)
    {
        for (std::size_t position = 0; position < text.size();)
        {
            // The limit keeps a text full of unclosed '<' from being searched to its end at every
            // one of them. The loop has no step of its own, so DecodeNext has to move the position
            // when there is no tag.
            if (const std::size_t length = ReadTag(text.substr(position, MaxTagLength)))
                position += length;
            else
                m_Result.characters.push_back({DecodeNext(text, position), m_Style});
        }
        return std::move(m_Result);
    }

private:
    struct Tag
    {
        std::string name;
        std::string_view value;
        // The index that the id gets if this is a link. It is kept here so that Close can apply
        // the tag again with the same number.
        int link = -1;
    };

    /// The length of the tag that `text` starts with; 0 when there is none that is known.
    std::size_t ReadTag(std::string_view text)
    {
        // Stopping at either bracket lets a stray '<' pass as text: in "a < b <i>" the first one
        // meets another '<' before any '>', and "<i>" is still read as a tag.
        const std::size_t end = text.starts_with('<') ? text.find_first_of("<>", 1) : text.npos;
        if (end == text.npos || text[end] != '>')
            return 0;

        const std::string_view body = text.substr(1, end - 1);
        if (EqualsIgnoreCase(body, "br"))
        {
            m_Result.characters.push_back({U'\n', m_Style});
            return end + 1;
        }
        return (body.starts_with('/') ? Close(ToLower(body.substr(1))) : Open(body)) ? end + 1 : 0;
    }

    bool Open(std::string_view body)
    {
        const std::size_t equals = body.find('=');
        const Tag tag{ToLower(body.substr(0, equals)),
                      equals == body.npos ? "" : Trim(body.substr(equals + 1), "\""),
                      int(m_Result.links.size())};
        // The limit bounds what Close has to apply again. Apply leaves the style alone when it
        // refuses, so a refused tag has no effect.
        if (m_Open.size() == MaxOpenTags || !Apply(tag))
            return false;

        if (tag.name == "link")
            m_Result.links.emplace_back(tag.value);
        m_Open.push_back(tag);
        return true;
    }

    bool Close(const std::string& name)
    {
        // Searching from the back closes the innermost tag of that name, even if others were
        // opened after it: in "<b><i>x</b>y" the y stays italic.
        const auto found = std::ranges::find(m_Open.rbegin(), m_Open.rend(), name, &Tag::name);
        if (found == m_Open.rend())
            return false;

        m_Open.erase(std::next(found).base());
        // The style before a tag is not stored, so it is worked out anew. After a size of 10 with
        // a size of 20 inside it, closing the inner one gives 10 again.
        m_Style = m_BaseStyle;
        for (const Tag& tag : m_Open)
            Apply(tag);
        return true;
    }

    bool Apply(const Tag& tag)
    {
        if (tag.name == "b")
            m_Style.bold = true;
        else if (tag.name == "i")
            m_Style.italic = true;
        else if (tag.name == "u")
            m_Style.underline = true;
        else if (tag.name == "link")
            m_Style.link = tag.link;
        else if (const auto color = ParseMarkupColor(tag.value); color && tag.name == "color")
            m_Style.color = color;
        else if (const auto size = ParseNumber<float>(tag.value); size && *size > 0.0f && tag.name == "size")
            m_Style.size = std::min(*size, MaxMarkupSize);
        else
            return false;
        return true;
    }

    CharacterStyle m_BaseStyle;
    CharacterStyle m_Style;
    std::vector<Tag> m_Open;
    StyledText m_Result;
};

} // namespace

StyledText StyledText::FromPlain(std::string_view text, const CharacterStyle& style)
{
    StyledText result;
    for (const char32_t code : DecodeUtf8(text))
        result.characters.push_back({code, style});
    return result;
}

StyledText StyledText::FromMarkup(std::string_view text, const CharacterStyle& style)
{
    return MarkupReader(style).Read(text);
}

} // namespace Orvane::Engine
