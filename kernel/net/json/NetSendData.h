#pragma once

#include "engine/base/Json.h"

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// A JSON text message under construction: one object, keys in the order added, or an array of messages.
///
///     NetSendData data("a", 1, "b", true, "c", "x");   // {"a":1,"b":true,"c":"x"}
///
/// Values are bools, numbers, texts or other messages. A null value or an empty key adds nothing; a key that
/// the object has already is refused with `std::invalid_argument`, so one message is sent once.
class NetSendData
{
public:
    /// An empty object.
    NetSendData();

    template <class... Args>
    requires(sizeof...(Args) > 0) explicit NetSendData(const Args&... args) : NetSendData()
    {
        AddPairs(args...);
    }

    NetSendData(const NetSendData& other);
    NetSendData& operator=(const NetSendData& other);
    NetSendData(NetSendData&& other) noexcept;
    NetSendData& operator=(NetSendData&& other) noexcept;
    ~NetSendData();

    /// The array form, of the messages in order.
    static NetSendData Array(std::span<const NetSendData> args);
    static NetSendData List(const std::vector<NetSendData>& args) { return Array(args); }

    bool IsArray() const;

    void Add(std::string_view key, const NetSendData& value);
    void Add(std::string_view key, std::string_view value);
    void Add(std::string_view key, const char* value) { Add(key, std::string_view(value)); }
    void Add(std::string_view key, const std::string& value) { Add(key, std::string_view(value)); }
    void Add(std::string_view key, bool value);
    void Add(std::string_view, std::nullptr_t) {}

    template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>) void Add(std::string_view key, T value)
    {
        if constexpr (std::is_signed_v<T>)
            AddSigned(key, value);
        else
            AddUnsigned(key, value);
    }

    void Add(std::string_view key, double value);
    void Add(std::string_view key, float value) { Add(key, static_cast<double>(value)); }

    /// Appends "ID", or "ReceiveID"; the array form logs an error instead.
    void AddNetID(int id);
    void AddReceiveID(int id);

    /// The compact text, without white space.
    std::string Json() const;
    const Engine::Json& Jtoken() const { return *m_Jo; }
    std::string ToString() const { return Json(); }

    /// Info "Net =>> " and the text.
    void Log() const;

private:
    void AddValue(std::string_view key, Engine::Json value);
    void AddSigned(std::string_view key, std::int64_t value);
    void AddUnsigned(std::string_view key, std::uint64_t value);

    template <class Key, class Value, class... Rest>
    void AddPairs(const Key& key, const Value& value, const Rest&... rest)
    {
        static_assert(std::convertible_to<Key, std::string_view>, "A key is a text.");
        Add(std::string_view(key), value);
        if constexpr (sizeof...(Rest) > 0)
            AddPairs(rest...);
    }

    template <class Key>
    [[noreturn]] void AddPairs(const Key& key)
    {
        ThrowLoneKey(std::string_view(key));
    }

    [[noreturn]] static void ThrowLoneKey(std::string_view key);

    std::unique_ptr<Engine::Json> m_Jo;
};

} // namespace Orvane
