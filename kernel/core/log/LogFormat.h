#pragma once

#include <fmt/format.h>
#include <source_location>
#include <type_traits>

namespace Orvane
{

/// A format text, checked against its arguments at compile time, with the place where it was written.
template <class... Args>
struct BasicLogFormat
{
    template <class Text>
    requires std::convertible_to<const Text&, fmt::string_view>
    consteval BasicLogFormat(const Text& format, std::source_location where = std::source_location::current())
        : text(format), caller(where)
    {
        [[maybe_unused]] const fmt::format_string<const Args&...> checked(format);
    }

    /// For `fmt::runtime(text)`, which is checked when it is used.
    BasicLogFormat(fmt::basic_runtime<char> format,
                   std::source_location where = std::source_location::current())
        : text(format.str), caller(where)
    {
    }

    std::string Apply(const Args&... args) const
    {
        return fmt::vformat(text, fmt::make_format_args(Shown(args)...));
    }

    fmt::string_view text;
    std::source_location caller;

private:
    template <class T>
    static decltype(auto) Shown(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return fmt::string_view(value ? "True" : "False");
        else
            return value;
    }
};

template <class... Args>
using LogFormat = BasicLogFormat<std::type_identity_t<Args>...>;

} // namespace Orvane
