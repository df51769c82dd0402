#pragma once

#include "engine/base/Enum.h"

#include <fmt/format.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Text is UTF-8, and nothing here depends on the locale.

namespace Orvane::Engine
{

/// Shortest text that reads back as the same number: "0.1", "1E-05", "NaN", "-Infinity".
std::string FloatToText(float value);
std::string FloatToText(double value);

/// The text of any value that fmt can format; bools are "True" and "False".
template <class T>
std::string ToText(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::is_floating_point_v<T>)
        return FloatToText(value);
    else
        return fmt::format("{}", value);
}

/// Reads a decimal integer or floating-point number with an optional sign and white space around it. Anything
/// else in the text, or a number that `T` cannot hold, gives nothing.
template <class T>
std::optional<T> ParseNumber(std::string_view text);

/// Reads "true" or "false" in any case, with white space around it.
std::optional<bool> ParseBool(std::string_view text);

/// Unicode white space, which includes the no-break and the ideographic space.
bool IsWhiteSpace(char32_t character);
bool IsBlank(std::string_view text);

/// These return a part of `text`, without the white space or without the given ASCII characters.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
std::string_view Trim(std::string_view text, std::string_view characters);
std::string_view TrimStart(std::string_view text, std::string_view characters);
std::string_view TrimEnd(std::string_view text, std::string_view characters);

enum class EmptyParts
{
    Keep,
    Skip,
};

/// With `Keep`, n separators give n + 1 parts. An empty separator never matches.
std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               EmptyParts empty = EmptyParts::Keep);
/// Splits at each of the ASCII characters of `separators`.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  EmptyParts empty = EmptyParts::Keep);
/// Lines end with LF, CR LF or CR; a final line end starts no further line.
std::vector<std::string> SplitLines(std::string_view text);

template <class Range>
std::string Join(const Range& values, std::string_view separator)
{
    std::string text;
    std::string_view pending;
    for (const auto& value : values)
    {
        text.append(pending).append(ToText(value));
        pending = separator;
    }
    return text;
}

/// Replaces every occurrence. An empty `from` never matches.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

inline bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// Case is that of the ASCII letters only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view start);
bool EndsWithIgnoreCase(std::string_view text, std::string_view end);

/// Stands for each byte that is not valid UTF-8, and for a lone surrogate.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

/// Decodes the character at `position`, which must lie inside the text, and moves past it.
char32_t DecodeNext(std::string_view text, std::size_t& position);
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& text, char32_t character);
std::string EncodeUtf8(std::u32string_view characters);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
int Utf16Length(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);

/// At most `longest` characters of a text that came from outside, for a message: one line of valid UTF-8,
/// with what is not valid as U+FFFD, a control character as "?", and "..." where it was cut.
std::string Excerpt(std::string_view text, std::size_t longest);

inline std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// One value of a composite format.
class FormatArgument
{
public:
    template <class T>
    FormatArgument(const T& value)
    {
        if constexpr (std::is_floating_point_v<T>)
            m_Value = value;
        else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
            m_Value = Integer{static_cast<std::uint64_t>(value), std::is_signed_v<T>, sizeof(T)};
        else if constexpr (requires { value.ToString(std::string_view()); })
            m_Value = Patterned([value](std::string_view pattern) { return value.ToString(pattern); });
        else
            m_Value = ToText(value);
    }

    /// Numbers take "D", "X", "F", "N" and "P" with a count of digits, or a picture such as "00", "0.0#" or
    /// "#,##0"; they round a half away from zero. A value with a `ToString(pattern)` is handed the specifier,
    /// and any other ignores it.
    std::string Format(std::string_view specifier) const;

    struct Integer
    {
        std::uint64_t bits;
        bool isSigned;
        std::size_t size;
    };

private:
    using Patterned = std::function<std::string(std::string_view)>;

    std::variant<std::string, Integer, float, double, Patterned> m_Value;
};

/// `FormatNumber(2.5f, "F2")` is "2.50"; see `FormatArgument::Format`.
inline std::string FormatNumber(const FormatArgument& number, std::string_view specifier)
{
    return number.Format(specifier);
}

/// Fills the holes "{index[,width][:specifier]}" of a format that is known only at run time; "{{" and "}}"
/// are braces. A malformed format or a missing argument throws `std::invalid_argument`.
std::string FormatCompositeList(std::string_view format, std::span<const FormatArgument> arguments);

template <class... Args>
std::string FormatComposite(std::string_view format, const Args&... args)
{
    return FormatCompositeList(format, std::array<FormatArgument, sizeof...(Args)>{FormatArgument(args)...});
}

} // namespace Orvane::Engine
