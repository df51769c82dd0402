#pragma once

#include "engine/base/OrderedMap.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// A text is no XML, or a document lacks what its reader needs.
struct XmlError : std::runtime_error
{
    using std::runtime_error::runtime_error;

    /// The text holds no element at all.
    bool holdsNoElement = false;
};

/// An element of an XML document, with all that it holds.
struct XmlElement
{
    std::string tag;
    std::optional<std::string> text; ///< Decoded and untrimmed; white space between children does not count.
    Engine::OrderedMap<std::string, std::string> attributes;
    std::vector<XmlElement> children;
    /// Where each child stands in `text`, in bytes of text before it. A child past the end of this list
    /// stands after all of the text.
    std::vector<std::size_t> childOffsets;

    /// The root of a document. Throws `XmlError` for one that is malformed, holds a NUL character or anything
    /// after its root, is nested too deeply, declares a document type or uses an entity other than the five
    /// predefined ones. `xml` is the document's bytes as they came: a byte-order mark names the Unicode form
    /// they are in; otherwise the encoding that the declaration names decides, and a document that declares
    /// none is UTF-8. One that cannot be read so is refused.
    static XmlElement Parse(std::string_view xml);

    /// An element to be written. Throws `XmlError` for "<" or ">" in either argument, and for a tag that is
    /// empty or holds a blank.
    static XmlElement Create(std::string_view tag, std::string_view text = {});

    /// All the text inside the element, its children's too, in document order.
    std::string InnerText() const;

    /// The trimmed text; throws `XmlError` when there is no text at all.
    std::string RequiredText() const;

    /// One element a line, without declaration or indentation; text keeps its place among the children.
    std::string ToString() const;
};

/// The bytes of a file or an asset as they are handed to `XmlElement::Parse`, so that the document's own
/// declaration says how to read them; nothing gives the empty text.
inline std::string XmlDocument(const std::optional<std::vector<std::uint8_t>>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

} // namespace Orvane
