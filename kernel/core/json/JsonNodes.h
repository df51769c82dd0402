#pragma once

#include "engine/base/Json.h"

namespace Orvane
{

/// Reads the nodes of a parsed JSON text, leniently: numbers, texts and bools convert into one another, and
/// unknown members are skipped. What does not convert throws `JsonError`.
class JsonNodes
{
public:
    JsonNodes() = delete;

    template <class T>
    static T To(const Engine::Json& node)
    {
        auto value = T();
        ReadJson(node, Engine::TypedPointer::To(value), Lenient());
        return value;
    }

    /// A string without its quotes, "True" or "False", nothing for null, and anything else as compact JSON.
    static std::string Text(const Engine::Json& node);

    /// Null when `node` is no object or lacks the member.
    static const Engine::Json* Find(const Engine::Json& node, std::string_view member);

    /// Throws where `Find` gives null.
    static const Engine::Json& Require(const Engine::Json& node, std::string_view member);

    static std::string Compact(const Engine::Json& node);
    static std::string Indented(const Engine::Json& node);

    /// The mapper's settings for the texts of peers and files, in which enumerations are numbers.
    static const Engine::JsonOptions& Lenient();
};

} // namespace Orvane
