/*
 * Looks up members of JSON nodes and turns nodes into text, with both dump styles going through
 * one helper. It also holds the shared lenient settings.
 */
#include "kernel/core/json/JsonNodes.h"

#include "engine/base/Text.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_NoIndent = -1;
constexpr int mc_Indent = 2;

std::string Dump(const Json& node, int indent)
{
    // Bytes that are not valid UTF-8 come out as the replacement character, where the default
    // handler would throw.
    return node.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string JsonNodes::Text(const Json& node)
{
    // Strings are taken out first, as dumping them would add quotes and escapes.
    if (node.is_string())
        return node.get<std::string>();
    if (node.is_boolean())
        return ToText(node.get<bool>());
    return node.is_null() ? "" : Compact(node);
}

const Json* JsonNodes::Find(const Json& node, std::string_view member)
{
    // `find` gives `end()` for an array, a number or null too, so no type check is needed first.
    const auto found = node.find(member);
    return found != node.end() ? &*found : nullptr;
}

const Json& JsonNodes::Require(const Json& node, std::string_view member)
{
    const Json* found = Find(node, member);
    if (!found)
        throw JsonError(fmt::format("the member \"{}\" is missing", member));
    return *found;
}

std::string JsonNodes::Compact(const Json& node)
{
    return Dump(node, mc_NoIndent);
}

std::string JsonNodes::Indented(const Json& node)
{
    return Dump(node, mc_Indent);
}

const JsonOptions& JsonNodes::Lenient()
{
    static const JsonOptions options = [] {
        JsonOptions lenient;
        lenient.lenient = true;
        lenient.enumsByName = false;
        return lenient;
    }();
    return options;
}

} // namespace Orvane
