#pragma once

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

/// Lists the enumerators of `E` (up to 340), which gives them their names at run time. It stands at namespace
/// scope after the enumeration, or after the class that holds it: `ORVANE_ENUM(Door::State, Open, Shut)`.
#define ORVANE_ENUM(E, ...)                                                                                  \
    [[maybe_unused]] BOOST_DESCRIBE_ENUM_BEGIN(E) ORVANE_RESCAN(ORVANE_ENUM_ENTRIES(E, __VA_ARGS__))         \
        BOOST_DESCRIBE_ENUM_END(E)

// Boost's own loop stops at 52 enumerators.
#define ORVANE_ENUM_ENTRIES(E, first, ...)                                                                   \
    BOOST_DESCRIBE_ENUM_ENTRY(E, first)                                                                      \
    __VA_OPT__(ORVANE_ENUM_ENTRIES_AGAIN ORVANE_PARENTHESES(E, __VA_ARGS__))
#define ORVANE_ENUM_ENTRIES_AGAIN() ORVANE_ENUM_ENTRIES
#define ORVANE_PARENTHESES ()
#define ORVANE_RESCAN(...) ORVANE_RESCAN_3(ORVANE_RESCAN_3(ORVANE_RESCAN_3(ORVANE_RESCAN_3(__VA_ARGS__))))
#define ORVANE_RESCAN_3(...) ORVANE_RESCAN_2(ORVANE_RESCAN_2(ORVANE_RESCAN_2(ORVANE_RESCAN_2(__VA_ARGS__))))
#define ORVANE_RESCAN_2(...) ORVANE_RESCAN_1(ORVANE_RESCAN_1(ORVANE_RESCAN_1(ORVANE_RESCAN_1(__VA_ARGS__))))
#define ORVANE_RESCAN_1(...) ORVANE_RESCAN_0(ORVANE_RESCAN_0(ORVANE_RESCAN_0(ORVANE_RESCAN_0(__VA_ARGS__))))
#define ORVANE_RESCAN_0(...) __VA_ARGS__

namespace Orvane::Engine
{

template <class E>
concept Enumeration = std::is_enum_v<E>;

template <class E>
concept DescribedEnum = Enumeration<E> && boost::describe::has_describe_enumerators<E>::value;

struct Enumerator
{
    std::string_view name;
    std::int64_t value = 0;
};

enum class LetterCase
{
    Exact,
    Ignore,
};

namespace Detail
{

template <template <class...> class List, class... Descriptors>
constexpr std::array<Enumerator, sizeof...(Descriptors)> ListEnumerators(List<Descriptors...>)
{
    return {Enumerator{Descriptors::name, static_cast<std::int64_t>(Descriptors::value)}...};
}

} // namespace Detail

/// The names and numbers of `E` in the order of their listing; empty without an `ORVANE_ENUM`.
template <Enumeration E>
std::span<const Enumerator> Enumerators()
{
    if constexpr (DescribedEnum<E>)
    {
        static constexpr auto enumerators =
            Detail::ListEnumerators(boost::describe::describe_enumerators<E>());
        return enumerators;
    }
    else
        return {};
}

/// The first name that has this number, or the empty text.
std::string_view EnumName(std::span<const Enumerator> enumerators, std::int64_t value);

/// Reads a name, or any whole number; white space around it is ignored.
std::optional<std::int64_t> ParseEnum(std::span<const Enumerator> enumerators, std::string_view text,
                                      LetterCase letterCase = LetterCase::Exact);

/// The name of the value, or the empty text. To fall back on the number, format the value.
template <Enumeration E>
std::string_view EnumName(E value)
{
    return EnumName(Enumerators<E>(), static_cast<std::int64_t>(value));
}

template <Enumeration E>
std::optional<E> ParseEnum(std::string_view text, LetterCase letterCase = LetterCase::Exact)
{
    const std::optional<std::int64_t> number = ParseEnum(Enumerators<E>(), text, letterCase);
    if (!number || static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(*number)) != *number)
        return std::nullopt;
    return static_cast<E>(*number);
}

} // namespace Orvane::Engine

/// A scoped enumeration prints by name, or else by number.
template <Orvane::Engine::Enumeration E>
requires(!std::is_convertible_v<E, int>) struct fmt::formatter<E, char> : fmt::formatter<fmt::string_view>
{
    auto format(E value, fmt::format_context& context) const
    {
        const std::string_view name = Orvane::Engine::EnumName(value);
        if (!name.empty())
            return fmt::formatter<fmt::string_view>::format(name, context);
        const fmt::format_int number(+static_cast<std::underlying_type_t<E>>(value));
        return fmt::formatter<fmt::string_view>::format({number.data(), number.size()}, context);
    }
};
