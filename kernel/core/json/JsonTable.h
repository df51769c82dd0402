#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "kernel/core/json/JsonNodes.h"

#include <limits>

namespace Orvane
{

/// A parsed JSON text whose entries are looked up by number. The nodes live as long as the table or a copy.
class KeyedJson
{
public:
    const std::string& Name() const { return m_Name; }
    int Count() const { return static_cast<int>(m_Data.size()); }

    /// Null for a missing key.
    const Engine::Json* Get(int key) const;
    const Engine::Json* operator[](int key) const { return Get(key); }
    bool TryGet(int key, const Engine::Json*& node) const;
    bool Exist(int key) const { return Get(key) != nullptr; }

    /// A member of an entry, as `JsonNodes::To` converts it; the default value when either is missing.
    template <class T>
    T GetValue(int key, std::string_view paramKey) const
    {
        const Engine::Json* member = FindMember(key, paramKey);
        return member ? JsonNodes::To<T>(*member) : T();
    }

    template <class T>
    bool TryGetValue(int key, std::string_view paramKey, T& paramValue) const
    {
        paramValue = GetValue<T>(key, paramKey);
        return FindMember(key, paramKey) != nullptr;
    }

    /// In the order of the text.
    void ForEach(const Engine::Action<int, const Engine::Json&>& func) const;

    /// The whole text, compact.
    std::string ToString() const { return JsonNodes::Compact(*m_Root); }

protected:
    KeyedJson(std::string name, std::string_view json);

    std::string m_Name;
    std::shared_ptr<const Engine::Json> m_Root;
    Engine::OrderedMap<int, const Engine::Json*> m_Data;

private:
    const Engine::Json* FindMember(int key, std::string_view paramKey) const;
};

/// Rows that are keyed by their first member. Of two rows with one key, the later is logged and skipped.
class JsonTable : public KeyedJson
{
public:
    /// Throws `JsonError` for malformed text, and for a row that does not begin with an integer.
    JsonTable(std::string name, std::string_view json);

    /// For an empty table, the largest and the smallest int.
    int MinKey() const { return m_MinKey; }
    int MaxKey() const { return m_MaxKey; }

    using KeyedJson::ForEach;

    /// Hands `type` on to every call.
    void ForEach(const Engine::Type* type,
                 const Engine::Action<const Engine::Type*, int, const Engine::Json&>& func) const;

private:
    void CompareLimit(int key);

    int m_MinKey = std::numeric_limits<int>::max();
    int m_MaxKey = std::numeric_limits<int>::min();
};

/// The list that is the first member of an object, keyed by position.
class LineTable : public KeyedJson
{
public:
    /// Throws `JsonError` for any other text.
    LineTable(std::string name, std::string_view json);

    const Engine::Json& GetRoot() const { return *m_Root; }
    const Engine::Json& GetFirst() const;
};

} // namespace Orvane
