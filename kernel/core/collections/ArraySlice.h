#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>

namespace Orvane
{

/// A window onto an array that must outlive it. Unlike a span, it can reach all of that array and checks each
/// access against it.
template <class T>
struct ArraySlice
{
    class Iterator;

    ArraySlice(std::span<T> array, int start, int count) : offset(start), length(count), originalArray(array)
    {
    }

    /// `index` is not compared with `length`. Outside the array it throws `std::out_of_range`.
    T& operator[](int index) const
    {
        const std::int64_t position = std::int64_t{offset} + index;
        if (position < 0 || position >= std::ssize(originalArray))
            throw std::out_of_range("The index lies outside the sliced array.");
        return originalArray[static_cast<std::size_t>(position)];
    }

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

    int offset;
    int length;
    std::span<T> originalArray;
};

/// Walks the window.
template <class T>
class ArraySlice<T>::Iterator
{
public:
    explicit Iterator(const ArraySlice& slice) : m_AS(slice) {}

    T& operator*() const { return m_AS[m_Index]; }
    bool operator==(std::default_sentinel_t) const { return m_Index >= m_AS.length; }

    Iterator& operator++()
    {
        ++m_Index;
        return *this;
    }

    /// Goes back to the first element.
    void Reset() { m_Index = 0; }

private:
    int m_Index = 0;
    ArraySlice m_AS;
};

} // namespace Orvane
