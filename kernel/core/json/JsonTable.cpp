/*
 * Parses a text once into a tree that `m_Root` owns and fills `m_Data` with raw pointers into it,
 * so a lookup copies no node. `JsonTable` takes a key from the row's first member, while
 * `LineTable` counts positions. Copies share the tree, which keeps their pointers valid.
 */
#include "kernel/core/json/JsonTable.h"

#include "kernel/core/log/LogManager.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

const Json& FirstMember(const Json& node)
{
    // The test for emptiness has to come before `front()`, which needs an element.
    if (!node.is_object() || node.empty() || node.front().is_null())
        throw JsonError("expected an object whose first member has a value");
    return node.front();
}

} // namespace

// `m_Name` is declared before `m_Root`, so it already holds the moved name when the parser
// receives it.
KeyedJson::KeyedJson(std::string name, std::string_view json)
    : m_Name(std::move(name)), m_Root(std::make_shared<Json>(ParseJson(json, m_Name)))
{
}

const Json* KeyedJson::Get(int key) const
{
    const auto found = m_Data.find(key);
    return found != m_Data.end() ? found->second : nullptr;
}

bool KeyedJson::TryGet(int key, const Json*& node) const
{
    node = Get(key);
    return node != nullptr;
}

void KeyedJson::ForEach(const Action<int, const Json&>& func) const
{
    if (!func)
        return;
    for (const auto& [key, node] : m_Data)
        func(key, *node);
}

const Json* KeyedJson::FindMember(int key, std::string_view paramKey) const
{
    const Json* node = Get(key);
    return node ? JsonNodes::Find(*node, paramKey) : nullptr;
}

JsonTable::JsonTable(std::string name, std::string_view json) : KeyedJson(std::move(name), json)
{
    for (const Json& row : *m_Root)
    {
        const int key = WithinJsonFile(m_Name, [&] { return JsonNodes::To<int>(FirstMember(row)); });
        // `try_emplace` keeps the earlier row, and a refused key does not reach the limits.
        if (m_Data.try_emplace(key, &row).second)
            CompareLimit(key);
        else
            LogManager::FormatError("JsonTable[ {0} ] already had key[ {1} ]...", m_Name, key);
    }
}

void JsonTable::ForEach(const Type* type, const Action<const Type*, int, const Json&>& func) const
{
    if (func)
        ForEach([&](int key, const Json& node) { func(type, key, node); });
}

void JsonTable::CompareLimit(int key)
{
    // The first key replaces both limits, as they start at opposite extremes; after 7 and 3 they
    // are 3 and 7.
    m_MinKey = std::min(m_MinKey, key);
    m_MaxKey = std::max(m_MaxKey, key);
}

LineTable::LineTable(std::string name, std::string_view json) : KeyedJson(std::move(name), json)
{
    if (!GetFirst().is_array())
        throw JsonError(m_Name + ": the first member is no list");
    // `Count()` is read before the insertion, so the keys run 0, 1, 2.
    for (const Json& entry : GetFirst())
        m_Data.try_emplace(Count(), &entry);
}

const Json& LineTable::GetFirst() const
{
    return FirstMember(*m_Root);
}

} // namespace Orvane
