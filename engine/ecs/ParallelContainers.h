#pragma once

#include "engine/ecs/Parallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <span>
#include <vector>

// Containers that the body of a parallel loop may add to. They end up exactly as if one thread had run the
// loop, and they keep their memory when cleared. One loop either adds to a container or reads it, never both.

namespace Orvane::Engine
{

namespace Detail
{

/// Holds what the threads of a loop add, until the container is next used.
template <class Item>
class Staging
{
public:
    /// Outside a loop the item is delivered at once.
    template <class Deliver>
    void Add(Item item, const Deliver& deliver)
    {
        const Parallel::Position position = Parallel::CurrentPosition();
        if (!position.inBatch)
        {
            Flush(deliver);
            deliver(std::move(item));
            return;
        }

        m_Lanes[position.lane].items.emplace_back(position.order, std::move(item));
        if (!m_HasItems.load(std::memory_order_relaxed))
            m_HasItems.store(true, std::memory_order_relaxed);
    }

    /// Several readers may arrive here at once.
    template <class Deliver>
    void Flush(const Deliver& deliver)
    {
        if (!m_HasItems.load(std::memory_order_acquire))
            return;

        const std::scoped_lock lock(m_Mutex);
        while (Lane* const lane = EarliestLane())
        {
            const std::uint64_t order = lane->NextOrder();
            while (lane->NextOrder() == order)
                deliver(std::move(lane->items[lane->delivered++].second));
        }
        for (Lane& lane : m_Lanes)
        {
            lane.items.clear();
            lane.delivered = 0;
        }
        m_HasItems.store(false, std::memory_order_release);
    }

private:
    static constexpr std::uint64_t Never = ~0ull;
    static constexpr std::size_t CacheLine = 64;

    struct alignas(CacheLine) Lane
    {
        std::vector<std::pair<std::uint64_t, Item>> items;
        std::size_t delivered = 0;

        std::uint64_t NextOrder() const { return delivered < items.size() ? items[delivered].first : Never; }
    };

    Lane* EarliestLane()
    {
        Lane& lane = *std::ranges::min_element(m_Lanes, {}, &Lane::NextOrder);
        return lane.NextOrder() == Never ? nullptr : &lane;
    }

    std::array<Lane, Parallel::MaxThreads> m_Lanes;
    std::atomic<bool> m_HasItems = false;
    std::mutex m_Mutex;
};

} // namespace Detail

template <class T>
class ParallelList
{
public:
    void Add(T item) { m_Staging.Add(std::move(item), Appender()); }
    void Clear() { Items().clear(); }

    std::vector<T>& Items()
    {
        m_Staging.Flush(Appender());
        return m_Items;
    }

private:
    auto Appender()
    {
        return [this](T&& item) { m_Items.push_back(std::move(item)); };
    }

    std::vector<T> m_Items;
    Detail::Staging<T> m_Staging;
};

/// A hash table whose entries, also those of one key, stay in the order in which they were added.
/// Use it as `ParallelMap` or `ParallelMultiMap`.
template <class Key, class Value, class Hash, bool UniqueKeys>
class ParallelTable
{
public:
    using Entry = std::pair<Key, Value>;

    /// Walks the values of one key.
    class ValueRange
    {
    public:
        ValueRange(const ParallelTable& table, int entry) : m_Table(&table), m_Entry(entry) {}

        ValueRange begin() const { return *this; }
        ValueRange end() const { return {*m_Table, None}; }
        const Value& operator*() const { return m_Table->m_Entries[m_Entry].second; }
        bool operator==(const ValueRange&) const = default;
        void operator++()
        {
            m_Entry = m_Table->Seek(m_Table->m_Entries[m_Entry].first, m_Table->m_Next[m_Entry]);
        }

    private:
        const ParallelTable* m_Table;
        int m_Entry;
    };

    ParallelTable() = default;
    ParallelTable(const ParallelTable& other) { *this = other; }

    ParallelTable& operator=(const ParallelTable& other)
    {
        Flush();
        other.Flush();
        m_Entries = other.m_Entries;
        Rehash(other.m_Buckets.size());
        return *this;
    }

    /// In a `ParallelMap` the first value of a key stays.
    void Add(Key key, Value value) { m_Staging.Add({std::move(key), std::move(value)}, Inserter()); }

    bool Contains(const Key& key) const { return First(key) != None; }
    ValueRange Values(const Key& key) const { return {*this, First(key)}; }

    /// The first value of `key`, or null.
    const Value* Find(const Key& key) const
    {
        const int entry = First(key);
        return entry == None ? nullptr : &m_Entries[entry].second;
    }

    std::span<const Entry> Entries() const
    {
        Flush();
        return m_Entries;
    }

    /// Every entry added; like every reader it files first what a loop added.
    int Count() const { return static_cast<int>(Entries().size()); }

    /// Files what a loop added. Every reader does so first, so this is needed only to have it done on the
    /// main thread before the readers of a parallel loop arrive.
    void Flush() const { m_Staging.Flush(Inserter()); }

    /// Removes the entries that `predicate` picks, in one pass over the table, and says how many.
    template <class Predicate>
    int RemoveIf(Predicate predicate)
    {
        Flush();
        const auto removed = static_cast<int>(std::erase_if(m_Entries, predicate));
        if (removed > 0)
            Rehash(m_Buckets.size());
        return removed;
    }

    void Clear()
    {
        m_Staging.Flush([](Entry&&) {});
        m_Entries.clear();
        Rehash(m_Buckets.size());
    }

    void Reserve(std::size_t capacity)
    {
        m_Entries.reserve(capacity);
        if (capacity > m_Buckets.size())
            Rehash(std::bit_ceil(capacity));
    }

private:
    static constexpr int None = -1;
    static constexpr std::size_t FewestBuckets = 16;

    struct Bucket
    {
        int first = None;
        int last = None;
    };

    auto Inserter() const
    {
        return [this](Entry&& entry) { Insert(std::move(entry)); };
    }

    int First(const Key& key) const
    {
        Flush();
        return m_Entries.empty() ? None : Seek(key, BucketOf(key).first);
    }

    int Seek(const Key& key, int entry) const
    {
        while (entry != None && !(m_Entries[entry].first == key))
            entry = m_Next[entry];
        return entry;
    }

    /// Multiplying spreads keys that differ only in a few bits, as those of grid cells do.
    Bucket& BucketOf(const Key& key) const
    {
        constexpr std::uint64_t GoldenRatio = 0x9E3779B97F4A7C15;
        return m_Buckets[(Hash{}(key)*GoldenRatio) >> 32 & (m_Buckets.size() - 1)];
    }

    void Insert(Entry&& entry) const
    {
        if (m_Entries.size() >= m_Buckets.size())
            Rehash(std::max(FewestBuckets, m_Buckets.size() * 2));
        if (UniqueKeys && Seek(entry.first, BucketOf(entry.first).first) != None)
            return;
        m_Entries.push_back(std::move(entry));
        LinkNextEntry();
    }

    void LinkNextEntry() const
    {
        const auto entry = static_cast<int>(m_Next.size());
        m_Next.push_back(None);
        Bucket& bucket = BucketOf(m_Entries[entry].first);
        (bucket.last == None ? bucket.first : m_Next[bucket.last]) = entry;
        bucket.last = entry;
    }

    void Rehash(std::size_t bucketCount) const
    {
        m_Buckets.assign(bucketCount, {});
        m_Next.clear();
        while (m_Next.size() < m_Entries.size())
            LinkNextEntry();
    }

    // The first reader after a loop files what the loop added.
    mutable std::vector<Entry> m_Entries;
    mutable std::vector<int> m_Next;
    mutable std::vector<Bucket> m_Buckets;
    mutable Detail::Staging<Entry> m_Staging;
};

template <class Key, class Value, class Hash = std::hash<Key>>
using ParallelMap = ParallelTable<Key, Value, Hash, true>;

template <class Key, class Value, class Hash = std::hash<Key>>
using ParallelMultiMap = ParallelTable<Key, Value, Hash, false>;

} // namespace Orvane::Engine
