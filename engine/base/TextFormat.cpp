/*
 * Turns numbers and composite format strings into text. `FormatCompositeList` cuts a format into
 * literal text and holes, `FillHole` reads the index, width and specifier of a hole, and
 * `FormatArgument::Format` picks the `FormatValue` overload for the stored type. To lay out a
 * finite number in decimal, fmt first writes it in its shortest form, `ReadDecimal` reads that
 * into a `Decimal`, and `Write` rounds it and arranges the digits by a `Layout`, which comes from
 * a standard letter or from a picture.
 */
#include "engine/base/Text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Orvane::Engine
{

namespace
{

constexpr int DefaultDecimals = 2;
// Bounds the padding that a format can ask for, and keeps `std::abs` of the width in range.
constexpr int WidestHole = 1'000'000;

/// A finite number in decimal digits. Rounding these rounds the number that the user wrote (2.675), not its
/// binary neighbour (2.67499...).
struct Decimal
{
    bool negative = false;
    // The value is 0.digits times ten to the power of `point`: 2.675 is "2675" with 1, and 1e-05
    // is "1" with -4.
    std::string digits;
    /// How many digits stand before the point; it may lie outside the digits.
    int point = 0;

    char DigitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }

    void Round(int decimals)
    {
        // 2.675 to 2 decimals keeps 1 + 2 = 3 digits; the next one is 5, so "267" becomes "268".
        // If `kept` is negative, no digit is left and the value is zero.
        const int kept = point + decimals;
        const bool up = DigitAt(kept) >= '5';
        digits.resize(std::clamp<int>(kept, 0, static_cast<int>(digits.size())));
        if (up)
            Increment();
        // Tested after the increment: -0.001 to 2 decimals loses its sign, while -0.006 becomes
        // -0.01.
        negative = negative && !TrimStart(digits, "0").empty();
    }

    void Increment()
    {
        // Trailing nines turn to zeros and can be dropped, since missing digits read as zeros. If
        // there are only nines, as in 9.99 to 1 decimal, "99" empties, a new digit becomes 1 and
        // `point` goes from 1 to 2, which is 10.
        digits.resize(TrimEnd(digits, "9").size());
        if (digits.empty())
        {
            digits.push_back('0');
            ++point;
        }
        ++digits.back();
    }

    std::string Slice(int from, int to) const
    {
        std::string text;
        for (int index = from; index < to; ++index)
            text += DigitAt(index);
        return text;
    }
};

struct Layout
{
    int wholeDigits = 1;
    int leastDecimals = 0;
    int mostDecimals = 0;
    bool grouped = false;
    std::string_view prefix = {};
    std::string_view suffix = {};
};

/// Reads what fmt writes for a finite number.
Decimal ReadDecimal(std::string_view text)
{
    Decimal number;
    number.negative = text.starts_with('-');
    const std::vector<std::string> parts = Split(TrimStart(text, "-"), 'e');
    number.digits = Replace(parts[0], ".", "");
    number.point = static_cast<int>(std::min(parts[0].find('.'), parts[0].size()));
    if (parts.size() > 1)
        number.point += ParseNumber<int>(parts[1]).value_or(0);
    return number;
}

std::string Write(Decimal number, const Layout& layout)
{
    // A percent sign on either side multiplies by 100, and does so before rounding: 0.125 with one
    // decimal is "12.5%".
    if (Contains(layout.prefix, "%") || Contains(layout.suffix, "%"))
        number.point += 2;
    number.Round(layout.mostDecimals);

    // Sliced only after `Round`, which may have moved the point. With `wholeDigits` 0, a value of
    // 0.5 has no whole part and comes out as ".5".
    std::string whole =
        fmt::format("{:0>{}}", TrimStart(number.Slice(0, number.point), "0"), layout.wholeDigits);
    // Goes from right to left so that the positions still to come stay valid: 1234567 gets commas
    // at 4 and then at 1.
    for (auto comma = std::ssize(whole) - 3; layout.grouped && comma > 0; comma -= 3)
        whole.insert(whole.begin() + comma, ',');

    std::string fraction = number.Slice(number.point, number.point + layout.mostDecimals);
    // Drops trailing zeros down to `leastDecimals`: 2.5 with "0.0#" has the decimals "50" and
    // keeps "5".
    fraction.resize(std::max<std::size_t>(TrimEnd(fraction, "0").size(), layout.leastDecimals));
    return fmt::format("{}{}{}{}{}{}", number.negative ? "-" : "", layout.prefix, whole,
                       fraction.empty() ? "" : ".", fraction, layout.suffix);
}

// "#,##0.0#" gives at least 1 whole digit, 1 to 2 decimals and grouping. The text around the digit
// slots becomes prefix and suffix, as views into `picture`, which must outlive the layout.
Layout ReadPicture(std::string_view picture)
{
    const std::size_t first = picture.find_first_of("0#.");
    if (first == std::string_view::npos)
        throw std::invalid_argument(fmt::format("Unknown number format \"{}\".", picture));

    const std::size_t end = std::min(picture.find_first_not_of("0#.,", first), picture.size());
    const std::vector<std::string> parts = Split(picture.substr(first, end - first), '.');
    const std::string fraction = parts.size() > 1 ? parts[1] : "";
    return {.wholeDigits = static_cast<int>(TrimStart(Replace(parts[0], ",", ""), "#").size()),
            .leastDecimals = static_cast<int>(TrimEnd(fraction, "#").size()),
            .mostDecimals = static_cast<int>(fraction.size()),
            .grouped = Contains(parts[0], ","),
            .prefix = picture.substr(0, first),
            .suffix = picture.substr(end)};
}

/// A letter and an optional count of digits.
struct Standard
{
    char letter = 0;
    std::optional<std::uint8_t> count;
};

// "F2" and "f2" both give 'F' with 2. The picture "0.0#" gives a zero letter and "00" gives '0';
// both end in the default case of `FormatDecimal`, which reads pictures.
Standard ReadStandard(std::string_view specifier)
{
    if (specifier.empty())
        return {'G', std::nullopt};
    const std::optional<std::uint8_t> count = ParseNumber<std::uint8_t>(specifier.substr(1));
    return specifier.size() == 1 || count ? Standard{ToUpper(specifier).front(), count} : Standard();
}

std::string FormatDecimal(std::string_view plain, std::string_view specifier)
{
    const auto [letter, count] = ReadStandard(specifier);
    const int decimals = count.value_or(DefaultDecimals);
    const Decimal number = ReadDecimal(plain);
    switch (letter)
    {
    case 'G':
    case 'R':
        return ToUpper(plain);
    case 'D':
        return Write(number, {.wholeDigits = std::max<int>(count.value_or(1), 1)});
    case 'F':
    case 'N':
    case 'P':
        return Write(number, {.leastDecimals = decimals,
                              .mostDecimals = decimals,
                              .grouped = letter != 'F',
                              .suffix = letter == 'P' ? "%" : ""});
    default:
        return Write(number, ReadPicture(specifier));
    }
}

std::string FormatValue(const std::string& text, std::string_view)
{
    return text;
}

std::string FormatValue(const std::function<std::string(std::string_view)>& patterned,
                        std::string_view specifier)
{
    return patterned(specifier);
}

std::string FormatValue(const FormatArgument::Integer& number, std::string_view specifier)
{
    if (const auto [letter, count] = ReadStandard(specifier); letter == 'X')
    {
        // The value was widened to 64 bits, so a negative `int` has ones above its own 32. The
        // shift by 32 leaves a mask that removes them, and -1 gives eight digits, not sixteen.
        const std::uint64_t mask = ~std::uint64_t() >> (8 * (sizeof(number.bits) - number.size));
        const std::string digits = fmt::format("{:0{}x}", number.bits & mask, count.value_or(1));
        return specifier.front() == 'X' ? ToUpper(digits) : digits;
    }
    return FormatDecimal(
        number.isSigned ? ToText(static_cast<std::int64_t>(number.bits)) : ToText(number.bits), specifier);
}

template <std::floating_point Float>
std::string FormatValue(Float number, std::string_view specifier)
{
    // These have no digits for `ReadDecimal`, so they leave first, whatever the specifier.
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    const std::string plain = fmt::format("{}", number);
    return specifier.empty() ? ToUpper(plain) : FormatDecimal(plain, specifier);
}

std::string FillHole(std::string_view hole, std::span<const FormatArgument> arguments)
{
    // The commas are split only before the first colon, so "0,-8:#,##0" gives index 0, width -8
    // and the specifier "#,##0".
    const std::size_t colon = hole.find(':');
    const std::vector<std::string> numbers = Split(hole.substr(0, colon), ',');
    const std::optional<std::size_t> index = ParseNumber<std::size_t>(numbers[0]);
    const std::optional<int> width = numbers.size() > 1 ? ParseNumber<int>(numbers[1]) : 0;
    if (!index || !width || *width < -WidestHole || *width > WidestHole || numbers.size() > 2)
        throw std::invalid_argument(fmt::format("Malformed format item \"{{{}}}\".", hole));
    if (*index >= arguments.size())
        throw std::invalid_argument(fmt::format("The format item \"{{{}}}\" has no argument.", hole));

    const std::string text =
        arguments[*index].Format(colon == std::string_view::npos ? "" : hole.substr(colon + 1));
    // The width counts UTF-16 units, and a longer text is kept whole. A negative width pads on the
    // right.
    const std::string padding(std::max(std::abs(*width) - Utf16Length(text), 0), ' ');
    return *width < 0 ? text + padding : padding + text;
}

} // namespace

std::string FloatToText(float value)
{
    return FormatValue(value, "");
}

std::string FloatToText(double value)
{
    return FormatValue(value, "");
}

std::string FormatArgument::Format(std::string_view specifier) const
{
    return std::visit([&](const auto& value) { return FormatValue(value, specifier); }, m_Value);
}

std::string FormatCompositeList(std::string_view format, std::span<const FormatArgument> arguments)
{
    std::string text;
    for (std::size_t brace; (brace = format.find_first_of("{}")) != std::string_view::npos;)
    {
        text += format.substr(0, brace);
        format.remove_prefix(brace);
        // Doubled braces are tested first, or "{{" would be read as the start of a hole.
        if (format.starts_with("{{") || format.starts_with("}}"))
        {
            text += format.front();
            format.remove_prefix(2);
            continue;
        }

        const std::size_t end = format.find('}');
        // An `end` of 0 is a closing brace that no hole has opened.
        if (end == 0 || end == std::string_view::npos)
            throw std::invalid_argument("The format has an unmatched brace.");
        text += FillHole(format.substr(1, end - 1), arguments);
        format.remove_prefix(end + 1);
    }
    text += format;
    return text;
}

} // namespace Orvane::Engine
