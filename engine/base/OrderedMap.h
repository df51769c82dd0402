#pragma once

#include "engine/base/OrderedTable.h"

#include <stdexcept>
#include <tuple>

namespace Orvane::Engine
{

/// A hash map that is walked in the order of insertion; assigning to a key keeps its place. Looking up,
/// inserting and erasing take constant time, and references and iterators stay valid until their own entry
/// is erased.
template <class Key, class Mapped, class Hash = KeyHash<Key>>
class OrderedMap : public Detail::OrderedTable<Key, std::pair<const Key, Mapped>, Hash>
{
    using Table = Detail::OrderedTable<Key, std::pair<const Key, Mapped>, Hash>;

public:
    using mapped_type = Mapped;
    using Table::Table;
    using typename Table::iterator;
    using typename Table::LookupKey;

    template <class... Args>
    std::pair<iterator, bool> try_emplace(LookupKey key, Args&&... args)
    {
        return this->AppendIfAbsent(key, std::piecewise_construct, std::forward_as_tuple(key),
                                    std::forward_as_tuple(std::forward<Args>(args)...));
    }

    template <class Value = Mapped>
    std::pair<iterator, bool> insert_or_assign(LookupKey key, Value&& value)
    {
        const iterator found = this->find(key);
        if (found == this->end())
            return try_emplace(key, std::forward<Value>(value));
        found->second = std::forward<Value>(value);
        return {found, false};
    }

    Mapped& operator[](LookupKey key) { return try_emplace(key).first->second; }

    Mapped& at(LookupKey key)
    {
        if (Mapped* value = TryGet(key))
            return *value;
        throw std::out_of_range("The key is not in the map.");
    }

    const Mapped& at(LookupKey key) const { return const_cast<OrderedMap*>(this)->at(key); }

    /// The value of the key, or null.
    Mapped* TryGet(LookupKey key)
    {
        const iterator found = this->find(key);
        return found == this->end() ? nullptr : &found->second;
    }

    const Mapped* TryGet(LookupKey key) const { return const_cast<OrderedMap*>(this)->TryGet(key); }
};

} // namespace Orvane::Engine
