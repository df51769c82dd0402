#pragma once

#include "engine/base/OrderedMap.h"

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

    /// The root of a document. Throws `XmlError` for one that is malformed, holds a NUL character or anything
    /// after its root, is nested too deeply, declares a document type or uses an entity other than the five
    /// predefined ones. A document that is not UTF-8 is read in the Unicode form that its byte-order mark
    /// names, or else in the encoding that it declares; one that cannot be read so is refused.
    static XmlElement Parse(std::string_view xml);

    /// An element to be written. Throws `XmlError` for "<" or ">" in either argument, and for a tag that is
    /// empty or holds a blank.
    static XmlElement Create(std::string_view tag, std::string_view text = {});

    /// The trimmed text; throws `XmlError` when there is no text at all.
    std::string RequiredText() const;

    /// One element a line, without declaration or indentation.
    std::string ToString() const;
};

} // namespace Orvane
