#pragma once

#include <functional>
#include <vector>

namespace Orvane
{

/// Keeps idle values, such as buffers, for reuse; the one reverted last is borrowed first. Not synchronised.
template <class T>
class StackPool
{
public:
    /// `generator` makes a value when none is idle.
    explicit StackPool(std::function<T()> generator) : m_Generator(std::move(generator)) {}

    /// The idle values.
    int Count() const { return static_cast<int>(m_Pools.size()); }

    T Borrow()
    {
        if (m_Pools.empty())
            return m_Generator();
        T value = std::move(m_Pools.back());
        m_Pools.pop_back();
        return value;
    }

    void Revert(T value) { m_Pools.push_back(std::move(value)); }
    void Clear() { m_Pools.clear(); }

private:
    std::function<T()> m_Generator;
    std::vector<T> m_Pools;
};

} // namespace Orvane
