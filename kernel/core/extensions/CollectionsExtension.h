#pragma once

#include "kernel/core/log/LogManager.h"

#include <memory>
#include <ranges>
#include <stdexcept>
#include <vector>

namespace Orvane
{

namespace CollectionKinds
{

template <class T>
concept Dictionary = requires
{
    typename T::key_type;
    typename T::mapped_type;
};

template <class T>
concept Sequence = std::ranges::random_access_range<T> && !Dictionary<T>;

/// A sequence that can grow; any other is an array.
template <class T>
concept List = Sequence<T> && requires(T list)
{
    list.pop_back();
};

template <class T>
concept SharedInstance = std::same_as<T, std::shared_ptr<typename T::element_type>> &&
    std::default_initializable<typename T::element_type>;

} // namespace CollectionKinds

/// Forgiving reads of collections, and the resizing of lists.
class CollectionsExtension
{
public:
    /// A default value; for a `shared_ptr`, a new instance where one can be made.
    template <class T>
    static T GetDefaultValue()
    {
        if constexpr (CollectionKinds::SharedInstance<T>)
            return std::make_shared<typename T::element_type>();
        else
            return T();
    }

    /// Each `Get` answers a bad index, a missing key or a null collection with a critical log entry and
    /// `GetDefaultValue`.
    template <CollectionKinds::Sequence Sequence, class T = std::ranges::range_value_t<Sequence>>
    static T Get(const Sequence& sequence, int index)
    {
        if (index >= 0 && index < std::ranges::ssize(sequence))
            return std::ranges::begin(sequence)[index];

        if constexpr (CollectionKinds::List<Sequence>)
            LogManager::FormatCritical("Index '{0}' is out of list range.", index);
        else
            LogManager::FormatCritical("Index '{0}' is out of array range.", index);
        return GetDefaultValue<T>();
    }

    template <CollectionKinds::Dictionary Map>
    static typename Map::mapped_type Get(const Map& dictionary, const typename Map::key_type& key)
    {
        return GetValueOrDefault(dictionary, key, [&key] {
            LogManager::FormatCritical("Key '{0}' is not exist.", key);
            return GetDefaultValue<typename Map::mapped_type>();
        });
    }

    template <class Collection, class Key>
    requires CollectionKinds::Sequence<Collection> || CollectionKinds::Dictionary<Collection>
    static auto Get(const Collection* collection, const Key& key)
    {
        if (collection)
            return Get(*collection, key);

        LogManager::Critical(CollectionKinds::Dictionary<Collection> ? "Dictionary is null."
                             : CollectionKinds::List<Collection>     ? "List is null."
                                                                     : "Array is null.");
        return GetDefaultValue<decltype(Get(*collection, key))>();
    }

    template <CollectionKinds::Dictionary Map>
    static typename Map::mapped_type GetValueOrDefault(const Map& dictionary,
                                                       const typename Map::key_type& key,
                                                       const typename Map::mapped_type& defaultValue = {})
    {
        return GetValueOrDefault(dictionary, key, [&defaultValue] { return defaultValue; });
    }

    /// `provider` is called only for a missing key, and its result is not stored.
    template <CollectionKinds::Dictionary Map, std::invocable Provider>
    requires std::convertible_to < std::invoke_result_t<Provider>,
    typename Map::mapped_type >
        static typename Map::mapped_type GetValueOrDefault(const Map& dictionary,
                                                           const typename Map::key_type& key,
                                                           Provider provider)
    {
        if (const auto found = dictionary.find(key); found != dictionary.end())
            return found->second;
        return provider();
    }

    template <std::ranges::range Array, class Function>
    static void ForEach(Array&& array, Function action)
    {
        for (auto&& element : array)
            action(element);
    }

    /// Drops elements from the end, or appends zero values. A negative length throws `std::invalid_argument`.
    template <class T>
    static void SetLength(std::vector<T>& list, int length)
    {
        SetLength(list, length, [] { return T(); });
    }

    /// The same with a call of `newElement` for each new one. An empty callback is refused too.
    template <class T, std::invocable Factory>
    static void SetLength(std::vector<T>& list, int length, Factory newElement)
    {
        if (length < 0)
            throw std::invalid_argument("Length must be larger than or equal to 0.");
        if constexpr (requires { newElement.operator bool(); } || std::is_pointer_v<Factory>)
        {
            if (!newElement)
                throw std::invalid_argument("newElement is null.");
        }

        while (std::ssize(list) < length)
            list.push_back(newElement());
        list.erase(list.begin() + length, list.end());
    }
};

} // namespace Orvane
