#pragma once

#include <deque>
#include <mutex>
#include <span>
#include <unordered_map>

namespace Orvane
{

/// A first-in-first-out queue of values that holds each key at most once. Any thread may use it.
template <class K, class V>
class UniqueQueue
{
public:
    int Count() const
    {
        const std::lock_guard guard(m_Locker);
        return static_cast<int>(m_Queue.size());
    }

    void Clear()
    {
        const std::lock_guard guard(m_Locker);
        m_Data.clear();
        m_Queue.clear();
    }

    /// False if the key is queued; it then keeps its value and its place.
    bool Add(const K& key, V value)
    {
        const std::lock_guard guard(m_Locker);
        return AddLocked(key, std::move(value));
    }

    /// Adds the pairs in order, with nothing from another thread between them.
    void AddRange(std::span<const std::pair<K, V>> items)
    {
        const std::lock_guard guard(m_Locker);
        for (const auto& [key, value] : items)
            AddLocked(key, value);
    }

    /// Takes the oldest value out. An empty queue gives false and the default value.
    bool TryGet(V& data)
    {
        data = V{};
        const std::lock_guard guard(m_Locker);
        if (m_Queue.empty())
            return false;
        data = std::move(m_Data.extract(m_Queue.front()).mapped());
        m_Queue.pop_front();
        return true;
    }

private:
    bool AddLocked(const K& key, V value)
    {
        const bool isNew = m_Data.try_emplace(key, std::move(value)).second;
        if (isNew)
            m_Queue.push_back(key);
        return isNew;
    }

    mutable std::mutex m_Locker;
    std::deque<K> m_Queue;
    std::unordered_map<K, V> m_Data;
};

} // namespace Orvane
