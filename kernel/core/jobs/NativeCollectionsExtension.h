#pragma once

#include "engine/ecs/Jobs.h"
#include "engine/ecs/ParallelContainers.h"

#include <stdexcept>

namespace Orvane
{

/// A parallel job that sets every element to `value`.
template <class T>
struct FloodArray
{
    Engine::SharedArray<T> array;
    T value{};

    void Execute(int index) const { array[index] = value; }
};

/// Operations on the containers that jobs and systems work with. A negative length, an empty list where an
/// element is taken, and an index outside the list throw `std::out_of_range`.
class NativeCollectionsExtension
{
public:
    /// True when the container has that length already and is kept; else it is replaced by a zeroed one.
    template <class T>
    static bool MakeLength(std::vector<T>& array, int length)
    {
        const bool isKept = array.size() == Checked(length);
        if (!isKept)
            array.assign(Checked(length), T{});
        return isKept;
    }

    template <class T>
    static bool MakeLength(Engine::SharedArray<T>& array, int length)
    {
        const bool isKept = array.IsCreated() && array.size() == Checked(length);
        if (!isKept)
            array = Engine::SharedArray<T>(Checked(length));
        return isKept;
    }

    /// A map that is not kept is emptied, and gets room for `length` entries.
    template <class Key, class Value, class Hash>
    static bool MakeLength(Engine::ParallelMap<Key, Value, Hash>& map, int length)
    {
        const bool isKept = map.Entries().size() == Checked(length);
        if (!isKept)
        {
            map.Clear();
            map.Reserve(Checked(length));
        }
        return isKept;
    }

    /// True when the array is long enough and is kept; else it is replaced by a zeroed and padded one.
    template <class T>
    static bool EnsureMinLength(Engine::SharedArray<T>& array, int length, int padding = 0)
    {
        const bool isKept = array.IsCreated() && std::ssize(array) >= length;
        if (!isKept)
            array = Engine::SharedArray<T>(Checked(std::int64_t{length} + padding));
        return isKept;
    }

    /// Leaves an array, a list or a map as if it had never been filled.
    template <std::default_initializable Container>
    static void Release(Container& container)
    {
        std::destroy_at(&container);
        std::construct_at(&container);
    }

    /// True when `dest` was kept.
    template <class T>
    static bool Copy(const std::vector<T>& src, Engine::SharedArray<T>& dest)
    {
        return Overwrite(src, dest);
    }

    /// These two are true when `dest` was replaced.
    template <class T>
    static bool Copy(const Engine::SharedArray<T>& src, std::vector<T>& dest)
    {
        return !Overwrite(src, dest);
    }

    template <class T>
    static bool Copy(const Engine::SharedArray<T>& src, Engine::SharedArray<T>& dest)
    {
        return !Overwrite(src, dest);
    }

    /// Appends to what `dest` holds.
    template <class T>
    static void Copy(const std::vector<T>& src, std::vector<T>& dest)
    {
        const std::size_t count = src.size();
        dest.reserve(dest.size() + count + 1);
        std::copy_n(src.begin(), count, std::back_inserter(dest));
    }

    template <class T>
    static bool Contains(const std::vector<T>& list, const T& value)
    {
        return std::find(list.begin(), list.end(), value) != list.end();
    }

    /// False when an equal element is there already.
    template <class T>
    static bool AddOnce(std::vector<T>& list, const T& value)
    {
        const bool isNew = !Contains(list, value);
        if (isNew)
            list.push_back(value);
        return isNew;
    }

    template <class T>
    static T Pop(std::vector<T>& list)
    {
        return RemoveAt(list, static_cast<int>(list.size()) - 1);
    }

    template <class T>
    static T Shift(std::vector<T>& list)
    {
        return RemoveAt(list, 0);
    }

    /// The other elements keep their order.
    template <class T>
    static T RemoveAt(std::vector<T>& list, int index)
    {
        T removed = std::move(list.at(Checked(index)));
        list.erase(list.begin() + index);
        return removed;
    }

    template <class Key, class Value, class Hash>
    static bool Contains(const Engine::ParallelMultiMap<Key, Value, Hash>& map, const Key& key,
                         const Value& value)
    {
        for (const Value& candidate : map.Values(key))
        {
            if (candidate == value)
                return true;
        }
        return false;
    }

    /// Removes every such pair, and says whether there was one.
    template <class Key, class Value, class Hash>
    static bool Remove(Engine::ParallelMultiMap<Key, Value, Hash>& map, const Key& key, const Value& value)
    {
        return map.RemoveIf([pair = std::pair(key, value)](const auto& entry) { return entry == pair; }) > 0;
    }

    template <class Key, class Value, class Hash>
    static std::vector<Value> GetValues(const Engine::ParallelMultiMap<Key, Value, Hash>& map, const Key& key,
                                        int capacity = mc_UsualValueCount)
    {
        std::vector<Value> values;
        values.reserve(Checked(capacity));
        PushValues(map, key, values);
        return values;
    }

    /// Appends the values of `key`, and says how many.
    template <class Key, class Value, class Hash>
    static int PushValues(const Engine::ParallelMultiMap<Key, Value, Hash>& map, const Key& key,
                          std::vector<Value>& list)
    {
        const std::size_t before = list.size();
        for (const Value& value : map.Values(key))
            list.push_back(value);
        return static_cast<int>(list.size() - before);
    }

    template <class Key, class Value, class Hash>
    static Engine::ParallelMultiMap<Key, Value, Hash> Clone(
        const Engine::ParallelMultiMap<Key, Value, Hash>& map)
    {
        return map;
    }

    /// At once, on the calling thread.
    template <class T>
    static void FloodArray(const Engine::SharedArray<T>& array, const T& value)
    {
        const Orvane::FloodArray<T> job{array, value};
        for (int index = 0; index < std::ssize(array); ++index)
            job.Execute(index);
    }

    /// Never waits. After true, the job's results may be used.
    static bool TryComplete(const Engine::JobHandle& handle) { return handle.IsCompleted(); }

private:
    static constexpr int mc_UsualValueCount = 5;

    static std::size_t Checked(std::int64_t number)
    {
        if (number < 0)
            throw std::out_of_range("A length or an index cannot be negative.");
        return static_cast<std::size_t>(number);
    }

    template <class Source, class Destination>
    static bool Overwrite(const Source& src, Destination& dest)
    {
        const bool isKept = MakeLength(dest, static_cast<int>(src.size()));
        std::copy(src.begin(), src.end(), dest.begin());
        return isKept;
    }
};

} // namespace Orvane
