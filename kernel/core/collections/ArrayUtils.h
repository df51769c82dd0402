/*
 * Takes the array by value, so each change is made to a copy and the caller's array keeps its
 * elements unless it was moved in.
 */
#pragma once

#include <fmt/format.h>
#include <stdexcept>
#include <vector>

namespace Orvane
{

/// Copies of an array with one element more or less. A bad index throws `std::out_of_range`.
class ArrayUtils
{
public:
    template <class T>
    static std::vector<T> CreateNewArrayWithAddedElement(std::vector<T> array, std::type_identity_t<T> value)
    {
        array.push_back(std::move(value));
        return array;
    }

    /// `index` may also be the length.
    template <class T>
    static std::vector<T> CreateNewArrayWithInsertedElement(std::vector<T> array, int index,
                                                            std::type_identity_t<T> value)
    {
        // The limit is one past the length so that an insert can append: with 3 elements, index 3
        // passes and 4 throws.
        RequireBelow(index, array.size() + 1);
        array.insert(array.begin() + index, std::move(value));
        return array;
    }

    template <class T>
    static std::vector<T> CreateNewArrayWithRemovedElement(std::vector<T> array, int index)
    {
        RequireBelow(index, array.size());
        array.erase(array.begin() + index);
        return array;
    }

private:
    static void RequireBelow(int index, std::size_t limit)
    {
        // The cast turns a negative index into a huge unsigned number, so this one comparison
        // rejects both ends.
        if (static_cast<std::size_t>(index) >= limit)
            throw std::out_of_range(fmt::format("The index {} is outside the array.", index));
    }
};

} // namespace Orvane
