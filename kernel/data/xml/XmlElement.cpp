#include "kernel/data/xml/XmlElement.h"

#include "engine/base/Text.h"

#include <algorithm>
#include <charconv>
#include <pugixml.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int MaxDepth = 256;

// References are decoded here, since the library would let unknown ones through. A document type and text
// outside the root are kept so that they can be refused.
constexpr unsigned ParseOptions =
    pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_doctype | pugi::parse_fragment;

struct Entity
{
    std::string_view name;
    char character;
};

constexpr Entity Entities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};

char32_t ReadCharacterNumber(std::string_view number)
{
    const bool isHexadecimal = number.starts_with('x');
    const char* const end = number.data() + number.size();
    std::uint32_t code = 0;
    const char* const stop =
        std::from_chars(number.data() + isHexadecimal, end, code, isHexadecimal ? 16 : 10).ptr;
    if (stop != end || code == 0 || code > U'\U0010FFFF')
        throw XmlError(fmt::format("The reference &#{}; names no character.", number));
    return code;
}

char32_t ReadReference(std::string_view name)
{
    if (name.starts_with('#'))
        return ReadCharacterNumber(name.substr(1));
    const Entity* entity = std::ranges::find(Entities, name, &Entity::name);
    if (entity == std::end(Entities))
        throw XmlError(fmt::format("The entity &{}; is unknown.", name));
    return entity->character;
}

std::string Unescape(std::string_view text)
{
    std::string plain;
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

bool IsElement(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element;
}

bool IsLayout(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata && Trim(node.value(), " \t\r\n").empty();
}

XmlElement Convert(const pugi::xml_node& node, int depth)
{
    if (depth > MaxDepth)
        throw XmlError("The elements are nested too deeply.");

    XmlElement element{.tag = node.name()};
    for (const pugi::xml_attribute& attribute : node.attributes())
        element.attributes[attribute.name()] = Unescape(attribute.value());

    const bool hasChildren = !node.find_child(IsElement).empty();
    std::string text;
    for (const pugi::xml_node& child : node)
    {
        if (IsElement(child))
            element.children.push_back(Convert(child, depth + 1));
        else if (child.type() == pugi::node_cdata)
            text += child.value();
        else if (!hasChildren || !IsLayout(child))
            text += Unescape(child.value());
    }
    if (!text.empty())
        element.text = std::move(text);
    return element;
}

} // namespace

XmlElement XmlElement::Parse(std::string_view xml)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), ParseOptions, pugi::encoding_utf8);
    if (!result)
        throw XmlError(fmt::format("{} at byte {}.", result.description(), result.offset));

    const pugi::xml_node root = document.document_element();
    const auto isStray = [&](const pugi::xml_node& node) { return node != root && !IsLayout(node); };
    if (!root || document.find_child(isStray))
        throw XmlError("A document must be one root element, without a document type.");
    return Convert(root, 1);
}

XmlElement XmlElement::Create(std::string_view tag, std::string_view text)
{
    if (tag.empty() || tag.find_first_of(" <>") != tag.npos)
        throw XmlError(fmt::format("'{}' cannot be the tag of an element.", tag));
    if (text.find_first_of("<>") != text.npos)
        throw XmlError(fmt::format("The text of the element {} holds an angle bracket.", tag));
    return {std::string(tag), text.empty() ? std::nullopt : std::optional<std::string>(text)};
}

std::string XmlElement::RequiredText() const
{
    if (!text)
        throw XmlError(fmt::format("The element {} has no text.", tag));
    return std::string(Trim(*text));
}

std::string XmlElement::ToString() const
{
    std::string xml = "<" + tag;
    for (const auto& [name, value] : attributes)
        xml += fmt::format(" {}=\"{}\"", name, Escape(value));
    if (!text && children.empty())
        return xml + "/>\n";

    xml += fmt::format(">{}{}", Escape(text.value_or("")), children.empty() ? "" : "\n");
    for (const XmlElement& child : children)
        xml += child.ToString();
    return xml + fmt::format("</{}>\n", tag);
}

} // namespace Orvane
