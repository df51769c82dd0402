#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace Orvane
{

/// Keeps idle values for any thread; the one that has been idle longest is handed out first.
template <class T>
class MiniPool
{
public:
    /// `createNew` makes a value when none is idle. It runs under the pool's lock and must not use the pool.
    explicit MiniPool(std::function<T()> createNew) : m_CreateNew(std::move(createNew)) {}

    T Get()
    {
        const std::lock_guard guard(m_Lock);
        if (m_Pool.empty())
            return m_CreateNew();
        T item = std::move(m_Pool.front());
        m_Pool.pop_front();
        return item;
    }

    void Return(T item)
    {
        const std::lock_guard guard(m_Lock);
        m_Pool.push_back(std::move(item));
    }

private:
    std::mutex m_Lock;
    std::function<T()> m_CreateNew;
    std::deque<T> m_Pool;
};

} // namespace Orvane
