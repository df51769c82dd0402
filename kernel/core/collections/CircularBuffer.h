#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Orvane
{

/// A ring of fixed capacity that keeps the latest items.
template <class T>
class CircularBuffer
{
public:
    /// Throws `std::invalid_argument` for a capacity below 1.
    explicit CircularBuffer(int capacity)
    {
        if (capacity < 1)
            throw std::invalid_argument("A circular buffer needs a capacity of at least 1.");
        buffer.resize(static_cast<std::size_t>(capacity));
    }

    /// The items held.
    int Length() const { return static_cast<int>(std::min(position, std::int64_t{std::ssize(buffer)})); }

    /// Overwrites the oldest item once the ring is full.
    void Add(T item) { buffer[SlotOf(position++)] = std::move(item); }

    /// Index 0 is the newest item, and indices wrap around the capacity.
    decltype(auto) operator[](int index) const { return buffer[SlotOf(position - 1 - index)]; }

    std::int64_t position = 0; ///< How many items were ever added.
    std::vector<T> buffer;

private:
    std::size_t SlotOf(std::int64_t count) const
    {
        const std::int64_t capacity = std::ssize(buffer);
        return static_cast<std::size_t>((count % capacity + capacity) % capacity);
    }
};

} // namespace Orvane
