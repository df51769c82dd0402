/*
 * Wraps one parsed message: the constructors fix the id and keep both the tree and its text, and
 * the getters look up a key and convert its value. `Get` first runs `Misfit`, which catches
 * numbers that the library would convert silently, and then turns the library's own exceptions
 * into `JsonError`. The tree is const and shared, so copies of a message point to the same one.
 */
#include "kernel/net/json/NetReceiveData.h"

#include "engine/base/Excerpt.h"
#include "kernel/core/log/LogManager.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace Orvane
{
namespace
{

/// What nlohmann would convert in a way that is not defined: a fraction or a number beyond the field's range.
template <class T>
std::optional<std::string> Misfit(const Engine::Json& value)
{
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
    {
        // Unsigned comes first because `is_number_integer` is also true for unsigned values, and
        // one above the int64 range would wrap in the second branch. For an int, 3000000000 does
        // not fit, and 3.0 is refused too, being stored as a float. A text passes here and fails
        // later in the conversion.
        const bool fits = value.is_number_unsigned()  ? std::in_range<T>(value.get<std::uint64_t>())
                          : value.is_number_integer() ? std::in_range<T>(value.get<std::int64_t>())
                                                      : !value.is_number();
        if (!fits)
            return "is no whole number that fits: " + value.dump();
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        // For a float, 1e39 is refused, as the largest float is about 3.4e38. Integers need no
        // test, since any 64-bit value lies within the range of a float.
        if (value.is_number_float() && std::abs(value.get<double>()) > std::numeric_limits<T>::max())
            return "is out of range: " + value.dump();
    }
    return std::nullopt;
}

} // namespace

// The given id is not compared with an "ID" in the text. The text is kept as received, while the
// other constructor keeps a compact dump of the token.
NetReceiveData::NetReceiveData(int netID, std::string_view json)
    : m_NetID(netID), m_Json(std::make_shared<const Engine::Json>(Engine::ParseJson(json))), m_Src(json)
{
}

NetReceiveData::NetReceiveData(const Engine::Json& token)
    : m_Json(std::make_shared<const Engine::Json>(token)), m_Src(token.dump())
{
    const auto id = token.is_object() ? token.find("ID") : token.end();
    // The "ID" must be a JSON integer within the range of int: "5" in quotes, 5.0 and 3000000000
    // all throw.
    if (id == token.end() || !id->is_number_integer() || Misfit<int>(*id))
        throw Engine::JsonError("a message needs an integer \"ID\": " + m_Src);
    m_NetID = id->get<int>();
}

// The pointer leads into the shared tree and is valid while a copy of this message lives. A key
// whose value is JSON null gives a pointer to that null, not a null pointer.
const Engine::Json* NetReceiveData::operator[](std::string_view key) const
{
    if (!m_Json->is_object())
        return nullptr;
    const auto found = m_Json->find(key);
    return found != m_Json->end() ? &*found : nullptr;
}

template <class T>
T NetReceiveData::Get(std::string_view key) const
{
    const Engine::Json* value = (*this)[key];
    if (!value)
        throw Engine::JsonError("the message( " + std::to_string(m_NetID) +
                                " ) has no key: " + std::string(key));
    if (const std::optional<std::string> misfit = Misfit<T>(*value))
        throw Engine::JsonError(std::string(key) + ": " + *misfit);
    try
    {
        return value->get<T>();
    }
    catch (const nlohmann::json::exception& error)
    {
        throw Engine::JsonError(std::string(key) + ": " + error.what());
    }
}

// False means only that the key is missing, and `value` is then reset. A value of the wrong kind
// or range throws as in `Get`, and leaves `value` as it was.
template <class T>
bool NetReceiveData::TryGet(std::string_view key, T& value) const
{
    const Engine::Json* found = (*this)[key];
    if (!found)
    {
        value = T{};
        return false;
    }
    value = Get<T>(key);
    return true;
}

void NetReceiveData::Log(std::string_view name) const
{
    // Written for every message received, so at the most talkative level alone.
    LogManager::FormatDebug("Net( {0} = {1} ) <<= {2} bytes: {3}",
                            name.empty() ? std::string_view("Null") : name, m_NetID, m_Src.size(),
                            Engine::Excerpt(m_Src));
}

// The template bodies are in this file, so other files can link only to the types listed here. A
// new type needs a line here and its `extern template` in the header.
template int NetReceiveData::Get<int>(std::string_view) const;
template std::int64_t NetReceiveData::Get<std::int64_t>(std::string_view) const;
template std::uint32_t NetReceiveData::Get<std::uint32_t>(std::string_view) const;
template bool NetReceiveData::Get<bool>(std::string_view) const;
template float NetReceiveData::Get<float>(std::string_view) const;
template double NetReceiveData::Get<double>(std::string_view) const;
template std::string NetReceiveData::Get<std::string>(std::string_view) const;
template bool NetReceiveData::TryGet<int>(std::string_view, int&) const;
template bool NetReceiveData::TryGet<std::int64_t>(std::string_view, std::int64_t&) const;
template bool NetReceiveData::TryGet<bool>(std::string_view, bool&) const;
template bool NetReceiveData::TryGet<float>(std::string_view, float&) const;
template bool NetReceiveData::TryGet<double>(std::string_view, double&) const;
template bool NetReceiveData::TryGet<std::string>(std::string_view, std::string&) const;

} // namespace Orvane
