#pragma once

#include "engine/base/Json.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Reads the nodes of a parsed JSON text, leniently: numbers, texts and bools convert into one another, and
/// unknown members are skipped. What does not convert throws `JsonError`.
class JsonNodes
{
public:
    JsonNodes() = delete;

    template <class T>
    static T To(const Json& node)
    {
        auto value = T();
        ReadJson(node, TypedPointer::To(value), Lenient());
        return value;
    }

    /// A string without its quotes, "True" or "False", nothing for null, and anything else as compact JSON.
    static std::string Text(const Json& node);

    /// Null when `node` is no object or lacks the member.
    static const Json* Find(const Json& node, std::string_view member);

    /// Throws where `Find` gives null.
    static const Json& Require(const Json& node, std::string_view member);

    static std::string Compact(const Json& node);
    static std::string Indented(const Json& node);

    /// The mapper's settings for the texts of peers and files, in which enumerations are numbers.
    static const JsonOptions& Lenient();
};

} // namespace Orvane
