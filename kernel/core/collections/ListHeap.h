#pragma once

#include "engine/base/Action.h"

#include <cmath>
#include <functional>
#include <vector>

namespace Orvane
{

namespace KernelDetail
{
[[noreturn]] void RefuseMissingHeapComparer();
void LogEmptyHeap();
} // namespace KernelDetail

/// A binary heap of values whose top, in slot 0, is the item that compares lowest. Not synchronised.
///
/// The sifting is spelt out because the order among equal items must not depend on the standard library.
template <class T>
class ListHeap
{
public:
    /// Negative when the first item comes first, positive when the second does.
    using Comparer = std::function<int(const T&, const T&)>;

    /// Throws `std::invalid_argument` for an empty comparer.
    explicit ListHeap(Comparer comparer) : m_Comparer(std::move(comparer))
    {
        if (!m_Comparer)
            KernelDetail::RefuseMissingHeapComparer();
    }

    int Count() const { return static_cast<int>(m_Heap.size()); }

    /// Throws `std::out_of_range` for a slot that does not exist.
    const T& Get(int index) const { return m_Heap.at(static_cast<std::size_t>(index)); }
    const T& operator[](int index) const { return Get(index); }

    void Clear() { m_Heap.clear(); }

    /// Visits the items in slot order, which is not the sorted order. `func` may change the heap.
    void ForEach(const Engine::Action<T>& func) const
    {
        for (std::size_t slot = 0; func && slot < m_Heap.size(); ++slot)
            func(m_Heap[slot]);
    }

    void Push(T item)
    {
        m_Heap.push_back(std::move(item));
        std::size_t slot = m_Heap.size() - 1;
        while (slot > 0 && SwapIfInverted((slot - 1) / 2, slot))
            slot = (slot - 1) / 2;
    }

    /// An empty heap logs an error and gives the default item.
    T Pop()
    {
        if (m_Heap.empty())
        {
            KernelDetail::LogEmptyHeap();
            return T{};
        }
        std::swap(m_Heap.front(), m_Heap.back());
        T top = std::move(m_Heap.back());
        m_Heap.pop_back();
        SiftDown();
        return top;
    }

private:
    bool SwapIfInverted(std::size_t parent, std::size_t child)
    {
        if (m_Comparer(m_Heap[parent], m_Heap[child]) <= 0)
            return false;
        std::swap(m_Heap[parent], m_Heap[child]);
        return true;
    }

    void SiftDown()
    {
        for (std::size_t slot = 0, child = 1; child < m_Heap.size(); slot = child, child = 2 * child + 1)
        {
            if (child + 1 < m_Heap.size() && m_Comparer(m_Heap[child + 1], m_Heap[child]) < 0)
                ++child;
            if (!SwapIfInverted(slot, child))
                return;
        }
    }

    Comparer m_Comparer;
    std::vector<T> m_Heap;
};

/// The comparer of a heap whose items leave by ascending `field`. A field that is not a number leaves first.
template <class T>
typename ListHeap<T>::Comparer AscendingBy(float T::*field)
{
    return [field](const T& first, const T& second) {
        const float a = first.*field;
        const float b = second.*field;
        if (std::isnan(a) || std::isnan(b))
            return int{std::isnan(b)} - int{std::isnan(a)};
        return int{a > b} - int{a < b};
    };
}

} // namespace Orvane
