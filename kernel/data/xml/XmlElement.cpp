/*
 * Turns XML bytes into a tree of XmlElement values and writes such a tree back as text. Parse runs
 * in a fixed order: the bytes become UTF-8, a NUL is refused, pugixml builds its document,
 * anything beside one root is refused, and Convert copies the nodes and decodes their references.
 * An element keeps its own text in one string, and childOffsets tells where each child stood in
 * it; InnerText and ToString use these offsets to put text and children back in order. Faults
 * found on the way are thrown as XmlError.
 */
#include "kernel/data/xml/XmlElement.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Text.h"
#include "kernel/core/io/CodeUtils.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>
#include <stdexcept>
#include <system_error>

namespace Orvane
{

using namespace Engine;

namespace
{

// Convert calls itself once for each level, so this bounds the stack that a document can use. The
// root is level 1: 256 levels pass and the 257th throws.
constexpr int MaxDepth = 256;

// References are decoded here, since the library would let unknown ones through. A document type and text
// outside the root are kept so that they can be refused.
constexpr unsigned ParseOptions =
    pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_doctype | pugi::parse_fragment;

/// How much of a document an error quotes.
constexpr std::size_t LongestQuote = 32;

struct Entity
{
    std::string_view name;
    char character;
};

// Read in both directions: ReadReference searches by name and Escape by character, so an entry
// added here changes reading and writing together.
constexpr Entity Entities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

// Takes what follows "#": "x41" skips the x and reads base 16, "65" reads base 10, and both give
// 65.
char32_t ReadCharacterNumber(std::string_view number)
{
    const bool isHexadecimal = number.starts_with('x');
    const char* const end = number.data() + number.size();
    std::uint32_t code = 0;
    const char* const stop =
        std::from_chars(number.data() + isHexadecimal, end, code, isHexadecimal ? 16 : 10).ptr;
    // Trailing characters leave `stop` short of the end. A number without digits, or one too large
    // for 32 bits, leaves `code` at 0, so the zero test refuses these too.
    if (stop != end || code == 0 || code > U'\U0010FFFF')
        throw XmlError(fmt::format("The reference &#{}; names no character.", Excerpt(number, LongestQuote)));
    return code;
}

char32_t ReadReference(std::string_view name)
{
    if (name.starts_with('#'))
        return ReadCharacterNumber(name.substr(1));
    // The match is exact, so "&AMP;" is unknown although "&amp;" is not.
    const Entity* entity = std::ranges::find(Entities, name, &Entity::name);
    if (entity == std::end(Entities))
        throw XmlError(fmt::format("The entity &{}; is unknown.", Excerpt(name, LongestQuote)));
    return entity->character;
}

std::string Unescape(std::string_view text)
{
    std::string plain;
    // In "a&lt;b" the reference runs from 1 to 4: "a" is copied, "lt" becomes "<", and "b" is left
    // for the end. Decoded characters are not scanned again, so "&amp;lt;" gives "&lt;" and not
    // "<".
    for (auto start = text.find('&'); start != text.npos; start = text.find('&'))
    {
        const std::size_t end = text.find(';', start);
        if (end == text.npos)
            throw XmlError("A reference has no end.");
        plain += text.substr(0, start);
        AppendUtf8(plain, ReadReference(text.substr(start + 1, end - start - 1)));
        text.remove_prefix(end + 1);
    }
    return plain.append(text);
}

std::string Escape(std::string_view text)
{
    std::string escaped;
    for (const char character : text)
    {
        const Entity* entity = std::ranges::find(Entities, character, &Entity::character);
        if (entity == std::end(Entities))
            escaped += character;
        else
            escaped += fmt::format("&{};", entity->name);
    }
    return escaped;
}

/// A Unicode form that a byte-order mark names or that the first character shows, since a document in it
/// must begin with "<" or with a mark. The little-endian mark of UTF-32 begins with that of UTF-16.
struct UnicodeForm
{
    std::string_view start;
    const char* encoding;
    std::size_t unitSize;
    // A mark is cut off before decoding, while a first character belongs to the document and
    // stays.
    bool isMark;
};

using namespace std::string_view_literals;

// The first match wins, so a longer start must come before its own prefix: with "<\0" ahead of
// "<\0\0\0", UTF-32LE would be taken for UTF-16LE. The sv suffix keeps the NULs, at which a plain
// string would end.
constexpr UnicodeForm UnicodeForms[] = {
    {"\xEF\xBB\xBF"sv, "UTF-8", 1, true},    {"\xFF\xFE\0\0"sv, "UTF-32LE", 4, true},
    {"\0\0\xFE\xFF"sv, "UTF-32BE", 4, true}, {"\xFF\xFE"sv, "UTF-16LE", 2, true},
    {"\xFE\xFF"sv, "UTF-16BE", 2, true},     {"<\0\0\0"sv, "UTF-32LE", 4, false},
    {"\0\0\0<"sv, "UTF-32BE", 4, false},     {"<\0"sv, "UTF-16LE", 2, false},
    {"\0<"sv, "UTF-16BE", 2, false},
};

bool IsEncodingNameStart(char character)
{
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

bool IsEncodingNameCharacter(char character)
{
    return IsEncodingNameStart(character) || (character >= '0' && character <= '9') ||
           std::string_view("._-").find(character) != std::string_view::npos;
}

/// The name in the declaration's encoding="..." where the document begins with a declaration.
std::optional<std::string> DeclaredEncoding(std::string_view xml)
{
    constexpr std::string_view Opening = "<?xml";
    constexpr std::string_view Blanks = " \t\r\n";
    // The blank after "<?xml" is required, so that an instruction such as "<?xml-stylesheet" is
    // not taken for the declaration.
    if (!xml.starts_with(Opening) || xml.size() == Opening.size() ||
        Blanks.find(xml[Opening.size()]) == std::string_view::npos)
        return std::nullopt;
    std::string_view declaration = xml.substr(0, xml.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return std::nullopt;
    declaration = TrimStart(declaration.substr(key + std::string_view("encoding").size()), Blanks);
    if (!declaration.starts_with('='))
        throw XmlError("The declaration's encoding has no value.");
    declaration = TrimStart(declaration.substr(1), Blanks);
    const char quote = declaration.empty() ? '\0' : declaration.front();
    // The name must close with the quote that opened it. When nothing follows "=", the search
    // finds nothing and the case ends in the same error.
    const std::size_t end = declaration.find(quote, 1);
    if ((quote != '"' && quote != '\'') || end == std::string_view::npos)
        throw XmlError("The declaration's encoding is not quoted.");
    // For "GBK" in quotes `end` is 4, and the name is the three characters from 1.
    const std::string_view name = declaration.substr(1, end - 1);
    if (name.empty() || !IsEncodingNameStart(name.front()) ||
        !std::ranges::all_of(name, IsEncodingNameCharacter))
        throw XmlError(fmt::format("The declaration's encoding \"{}\" is no encoding name.",
                                   Excerpt(name, LongestQuote)));
    return std::string(name);
}

std::string Decode(std::string_view bytes, const char* encoding, std::size_t unitSize)
{
    // Both failures, bytes that do not fit and an encoding that cannot be had, become XmlError, so
    // callers of Parse see them like any other fault in the document.
    try
    {
        return TextEncoding(encoding, unitSize).GetStringExactly(AsBytes(bytes));
    }
    catch (const std::range_error& error)
    {
        throw XmlError(fmt::format("The document cannot be read as {}: {}", encoding, error.what()));
    }
    catch (const std::system_error&)
    {
        throw XmlError(fmt::format("The document's encoding \"{}\" cannot be read.", encoding));
    }
}

bool NamesUnicodeForm(std::string_view encoding)
{
    return StartsWithIgnoreCase(encoding, "UTF") || StartsWithIgnoreCase(encoding, "UCS");
}

/// The document as UTF-8. A byte-order mark, or a first character of more than one byte, shows a Unicode
/// form; otherwise the declaration names the encoding, as the bytes of an 8-bit one can also be valid UTF-8.
/// A declaration of UTF-16 or UTF-32 in single bytes comes with a text that was turned into UTF-8 before it
/// came here, which is read as such.
std::string ToUtf8(std::string_view xml)
{
    for (const auto& [start, encoding, unitSize, isMark] : UnicodeForms)
    {
        if (xml.starts_with(start))
            return Decode(xml.substr(isMark ? start.size() : 0), encoding, unitSize);
    }
    const std::optional<std::string> declared = DeclaredEncoding(xml);
    // A name such as "GBK" is decoded with units of one byte. No declaration, or a name that
    // begins with UTF or UCS, falls through to the UTF-8 read below.
    if (declared && !NamesUnicodeForm(*declared))
        return Decode(xml, declared->c_str(), 1);
    try
    {
        return CodeUtils::GetUTF8Encoding().GetStringExactly(AsBytes(xml));
    }
    catch (const std::range_error& error)
    {
        throw XmlError(fmt::format("The document is not UTF-8: {}", error.what()));
    }
}

bool IsElement(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element;
}

bool IsLayout(const pugi::xml_node& node)
{
    // The test sees the raw value, before references are decoded, so a blank written as "&#32;"
    // counts as text. A CDATA section is a different node type and is not layout either.
    return node.type() == pugi::node_pcdata && Trim(node.value(), " \t\r\n").empty();
}

XmlElement Convert(const pugi::xml_node& node, int depth)
{
    if (depth > MaxDepth)
        throw XmlError("The elements are nested too deeply.");

    XmlElement element{.tag = node.name()};
    for (const pugi::xml_attribute& attribute : node.attributes())
        element.attributes[attribute.name()] = Unescape(attribute.value());

    // This has to be known before the loop, as blanks may come ahead of the first child.
    // Indentation between children is dropped, but the blank in "<a> </a>" is kept as text.
    const bool hasChildren = !node.find_child(IsElement).empty();
    std::string text;
    // Under ParseOptions a child here is an element, CDATA or text. CDATA is taken literally, so
    // "&lt;" inside it stays four characters long.
    for (const pugi::xml_node& child : node)
    {
        if (IsElement(child))
        {
            // The offset is the length of the text gathered so far: "<a>x<b/>yz<c/></a>" gives the
            // text "xyz" with the offsets 1 and 3.
            element.childOffsets.push_back(text.size());
            element.children.push_back(Convert(child, depth + 1));
        }
        else if (child.type() == pugi::node_cdata)
            text += child.value();
        else if (!hasChildren || !IsLayout(child))
            text += Unescape(child.value());
    }
    // Without text the field stays null, so "<a></a>" and "<a/>" give the same element.
    if (!text.empty())
        element.text = std::move(text);
    return element;
}

/// The run of `text` that comes before the child `index`, after the one before it.
std::string_view TextBefore(const XmlElement& element, std::size_t index)
{
    const std::string_view text = element.text ? std::string_view(*element.text) : std::string_view();
    // Children that were added without an offset count as standing at the end of the text, so all
    // of it comes before the first of them. An offset past the end is cut to the length.
    const auto offset = [&](std::size_t at) {
        return at < element.childOffsets.size() ? std::min(element.childOffsets[at], text.size())
                                                : text.size();
    };
    // The text "xyz" with the offsets 1 and 3 gives the runs "x", "yz" and an empty one after the
    // last child.
    const std::size_t start = index == 0 ? 0 : offset(index - 1);
    const std::size_t end = index < element.children.size() ? offset(index) : text.size();
    // Offsets that run backwards give an empty run; without the max the unsigned difference would
    // wrap round to a huge length.
    return text.substr(start, std::max(start, end) - start);
}

void AppendInnerText(const XmlElement& element, std::string& text)
{
    for (std::size_t index = 0; index < element.children.size(); ++index)
    {
        text += TextBefore(element, index);
        AppendInnerText(element.children[index], text);
    }
    text += TextBefore(element, element.children.size());
}

/// Text stands where it stood among the children; a line break takes the place of text that is not there.
void Write(const XmlElement& element, std::string& xml)
{
    xml += "<" + element.tag;
    for (const auto& [name, value] : element.attributes)
        xml += fmt::format(" {}=\"{}\"", name, Escape(value));
    if (!element.text && element.children.empty())
    {
        xml += "/>";
        return;
    }
    xml += ">";
    const auto writeText = [&](std::size_t index) {
        const std::string_view run = TextBefore(element, index);
        // Parse drops these line breaks again as layout, so they do not become text: an element a
        // with an empty child b is written as "<a>", "<b/>" and "</a>" on three lines and reads
        // back without text.
        xml += run.empty() && !element.children.empty() ? "\n" : Escape(run);
    };
    for (std::size_t index = 0; index < element.children.size(); ++index)
    {
        writeText(index);
        Write(element.children[index], xml);
    }
    writeText(element.children.size());
    xml += fmt::format("</{}>", element.tag);
}

} // namespace

XmlElement XmlElement::Parse(std::string_view xml)
{
    const std::string text = ToUtf8(xml);
    // The parser would take a NUL for the end of the document and drop whatever follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        throw XmlError(fmt::format("The document holds a NUL character at byte {}.", nul));

    pugi::xml_document document;
    // The encoding is named because the text has already been converted; the library must not
    // detect one for itself.
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), ParseOptions, pugi::encoding_utf8);
    if (!result)
        throw XmlError(fmt::format("{} at byte {}.", result.description(), result.offset));

    const pugi::xml_node root = document.document_element();
    if (!root)
    {
        // With parse_fragment a text without an element is no parse error, so it arrives here. The
        // flag lets a caller tell this case from a malformed document.
        XmlError error("The document holds no element.");
        error.holdsNoElement = true;
        throw error;
    }
    // Blanks around the root pass; a second element, other text or a document type does not.
    const auto isStray = [&](const pugi::xml_node& node) { return node != root && !IsLayout(node); };
    if (document.find_child(isStray))
        throw XmlError("A document must be one root element, without a document type.");
    return Convert(root, 1);
}

XmlElement XmlElement::Create(std::string_view tag, std::string_view text)
{
    if (tag.empty() || tag.find_first_of(" <>") != tag.npos)
        throw XmlError(fmt::format("'{}' cannot be the tag of an element.", tag));
    // An ampersand is allowed, since Write escapes it.
    if (text.find_first_of("<>") != text.npos)
        throw XmlError(fmt::format("The text of the element {} holds an angle bracket.", tag));
    return {std::string(tag), text.empty() ? std::nullopt : std::optional<std::string>(text)};
}

std::string XmlElement::InnerText() const
{
    // Takes in the text of all descendants: "<a>x<b>y</b>z</a>" gives "xyz", while the `text` of a
    // is "xz".
    std::string inner;
    AppendInnerText(*this, inner);
    return inner;
}

std::string XmlElement::RequiredText() const
{
    // Only absent text throws; text made up of blanks passes this test and is then trimmed.
    if (!text)
        throw XmlError(fmt::format("The element {} has no text.", tag));
    return std::string(Trim(*text));
}

std::string XmlElement::ToString() const
{
    std::string xml;
    Write(*this, xml);
    // No declaration is written, so reading the result back takes the UTF-8 path of ToUtf8.
    return xml + "\n";
}

} // namespace Orvane
