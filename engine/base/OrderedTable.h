/*
 * Keeps entries in a linked list, which gives the order of insertion, and finds them through a
 * hash set of iterators into that list. The index stores no keys: hashing and comparing follow the
 * iterator to the entry, so an indexed entry must be alive and its key unchanged. Insertions go
 * through AppendIfAbsent, and both erase and clear take entries out of the index before the list
 * lets go of them.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace Orvane::Engine
{

/// `std::hash`, except that a text key can be looked up by any kind of text without a copy.
template <class Key>
struct KeyHash : std::hash<Key>
{
};

// Hashing a string_view lets LookupKey be one too, so a literal is looked up without building a
// std::string.
template <>
struct KeyHash<std::string> : std::hash<std::string_view>
{
};

namespace Detail
{

/// What `OrderedMap` and `OrderedSet` share: a list of entries, and a hash index of its nodes.
template <class Key, class Entry, class Hash>
class OrderedTable
{
    // In a set the entry is the key, so iterator and reference are const there; changing an
    // element in place would leave it under the wrong hash.
    static constexpr bool mc_IsSet = std::is_same_v<Key, Entry>;
    using List = std::list<Entry>;

public:
    using key_type = Key;
    using value_type = Entry;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_iterator = typename List::const_iterator;
    using iterator = std::conditional_t<mc_IsSet, const_iterator, typename List::iterator>;
    using reference = std::conditional_t<mc_IsSet, const Entry&, Entry&>;
    using const_reference = const Entry&;
    using LookupKey =
        std::conditional_t<std::is_same_v<Hash, KeyHash<std::string>>, std::string_view, const Key&>;

    OrderedTable() = default;
    OrderedTable(std::initializer_list<Entry> entries) { insert(entries.begin(), entries.end()); }
    // Inserts one by one, since a copied index would point into the other table's list.
    OrderedTable(const OrderedTable& other) { insert(other.begin(), other.end()); }
    OrderedTable(OrderedTable&& other) noexcept { swap(other); }

    template <std::input_iterator Iterator>
    OrderedTable(Iterator first, Iterator last)
    {
        insert(first, last);
    }

    // The parameter is already a copy or a moved table, so swapping serves both assignments, and
    // assigning a table to itself is harmless.
    OrderedTable& operator=(OrderedTable other) noexcept
    {
        swap(other);
        return *this;
    }

    iterator begin() { return m_Entries.begin(); }
    iterator end() { return m_Entries.end(); }
    const_iterator begin() const { return m_Entries.begin(); }
    const_iterator end() const { return m_Entries.end(); }
    auto rbegin() { return std::make_reverse_iterator(end()); }
    auto rend() { return std::make_reverse_iterator(begin()); }
    auto rbegin() const { return m_Entries.rbegin(); }
    auto rend() const { return m_Entries.rend(); }
    reference front() { return m_Entries.front(); }
    reference back() { return m_Entries.back(); }
    const Entry& front() const { return m_Entries.front(); }
    const Entry& back() const { return m_Entries.back(); }

    bool empty() const { return m_Entries.empty(); }
    size_type size() const { return m_Entries.size(); }
    void reserve(size_type count) { m_Index.reserve(count); }

    iterator find(LookupKey key)
    {
        const auto found = m_Index.find(key);
        return found == m_Index.end() ? end() : iterator(found->position);
    }

    const_iterator find(LookupKey key) const { return const_cast<OrderedTable*>(this)->find(key); }
    bool contains(LookupKey key) const { return m_Index.contains(key); }
    size_type count(LookupKey key) const { return contains(key) ? 1 : 0; }

    /// Appends the entry unless its key is present.
    std::pair<iterator, bool> insert(const Entry& entry) { return AppendIfAbsent(KeyOf(entry), entry); }
    // The key refers into the entry that is being moved. That works because std::move only casts,
    // and the lookup is over before the entry is really moved.
    std::pair<iterator, bool> insert(Entry&& entry) { return AppendIfAbsent(KeyOf(entry), std::move(entry)); }

    template <std::input_iterator Iterator>
    void insert(Iterator first, Iterator last)
    {
        for (; first != last; ++first)
            insert(*first);
    }

    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args)
    {
        return insert(Entry(std::forward<Args>(args)...));
    }

    /// An entry is destroyed after it has left the table, so its destructor may use the table.
    iterator erase(const_iterator position)
    {
        // Must come first: the index hashes and compares through the entry, which has to be alive
        // still.
        m_Index.erase(m_Index.find(LookupKey(KeyOf(*position))));
        const const_iterator next = std::next(position);
        List removed;
        removed.splice(removed.end(), m_Entries, position);
        // Erasing an empty range removes nothing; it turns the const_iterator into the iterator to
        // return.
        return m_Entries.erase(next, next);
    }

    // The key may refer into the entry itself, so it is not used again once the entry is gone.
    size_type erase(LookupKey key)
    {
        const iterator found = find(key);
        if (found == end())
            return 0;
        erase(found);
        return 1;
    }

    void clear()
    {
        m_Index.clear();
        // The entries move to a temporary list and die with it, when the table is already empty.
        List().swap(m_Entries);
    }

    // Swapping lists leaves iterators to their entries valid, so each index still fits the list it
    // travels with.
    void swap(OrderedTable& other) noexcept
    {
        m_Entries.swap(other.m_Entries);
        m_Index.swap(other.m_Index);
    }

    /// Equal entries in the same order.
    bool operator==(const OrderedTable& other) const { return m_Entries == other.m_Entries; }

    template <class Predicate>
    friend size_type erase_if(OrderedTable& table, Predicate predicate)
    {
        const size_type before = table.size();
        for (iterator entry = table.begin(); entry != table.end();)
            entry = predicate(*entry) ? table.erase(entry) : std::next(entry);
        return before - table.size();
    }

protected:
    // Expects key to equal the key of the entry that args build. If it is present, args are left
    // unused.
    template <class... Args>
    std::pair<iterator, bool> AppendIfAbsent(LookupKey key, Args&&... args)
    {
        if (const iterator found = find(key); found != end())
            return {found, false};

        // The entry is built in a list of its own, so an exception from its constructor or from
        // the index leaves the table as it was. Splicing then moves the node without copying, and
        // the iterator in the index stays valid.
        List added;
        added.emplace_back(std::forward<Args>(args)...);
        // Can still find the key taken if constructing the entry added it; the new entry is then
        // dropped.
        const auto [node, isNew] = m_Index.insert(Node{added.begin()});
        if (isNew)
            m_Entries.splice(m_Entries.end(), added);
        return {node->position, isNew};
    }

private:
    struct Node
    {
        typename List::iterator position;
    };

    static const Key& KeyOf(const Entry& entry)
    {
        if constexpr (mc_IsSet)
            return entry;
        else
            return entry.first;
    }

    // The is_transparent marks here and in NodeEqual allow a search by key alone, without a list
    // node to point at. Both overloads must hash alike for that to work.
    struct NodeHash
    {
        using is_transparent = void;
        std::size_t operator()(LookupKey key) const { return Hash()(key); }
        std::size_t operator()(const Node& node) const { return Hash()(KeyOf(*node.position)); }
    };

    struct NodeEqual
    {
        using is_transparent = void;
        bool operator()(const Node& a, const Node& b) const
        {
            return KeyOf(*a.position) == KeyOf(*b.position);
        }
        bool operator()(LookupKey key, const Node& node) const { return key == KeyOf(*node.position); }
        bool operator()(const Node& node, LookupKey key) const { return (*this)(key, node); }
    };

    List m_Entries;
    std::unordered_set<Node, NodeHash, NodeEqual> m_Index;
};

} // namespace Detail

} // namespace Orvane::Engine
