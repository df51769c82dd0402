/*
 * Converts between text and a whole number of units with a count of decimal places: "-12.50" is
 * held as -1250 with 2 places and is written back unchanged. The type description offers both
 * directions as the stored text form of the type.
 */
#include "kernel/core/runtime/Decimal.h"

#include "engine/base/Text.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int MaxDigits = 28;

// Trailing zeros are cut first, so "50" becomes "5", an exact half, which goes up only from an odd
// digit. Otherwise text order decides: "51" is above "5", while "49" and an empty string are
// below.
bool RoundsUp(bool keptIsOdd, std::string_view dropped)
{
    const std::string_view significant = TrimEnd(dropped, "0");
    return significant == "5" ? keptIsOdd : significant > "5";
}

} // namespace

std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    text = Trim(text);
    const bool isNegative = text.starts_with('-');
    text.remove_prefix(isNegative || text.starts_with('+') ? 1 : 0);

    const std::size_t mark = text.find_first_of("eE");
    // The 16-bit range also bounds the padding below to 32767 zeros.
    const auto exponent =
        mark == text.npos ? std::int16_t{0} : ParseNumber<std::int16_t>(text.substr(mark + 1));
    std::string digits(text.substr(0, mark));
    // Without a point this is the end of the text, where the erase removes nothing. A second point
    // stays in and fails the digit check.
    const std::size_t point = std::min(digits.find('.'), digits.size());
    digits.erase(point, 1);
    if (!exponent || digits.empty() || digits.find_first_not_of("0123456789") != digits.npos)
        return std::nullopt;

    // Pad both sides so that the point lies within the digits, then cut what does not fit.
    std::ptrdiff_t places = static_cast<std::ptrdiff_t>(digits.size() - point) - *exponent;
    digits.append(static_cast<std::size_t>(std::max<std::ptrdiff_t>(-places, 0)), '0');
    places = std::max<std::ptrdiff_t>(places, 0);
    // Leading zeros are dropped so that they do not use up the 28 digits, then restored only as
    // far as the places need: "1E-05" has 5 places and becomes "00001".
    digits = fmt::format("{:0>{}}", TrimStart(digits, "0"), places);
    const std::ptrdiff_t wholeDigits = std::ssize(digits) - places;
    if (wholeDigits > MaxDigits)
        return std::nullopt;
    const std::size_t kept = std::min<std::size_t>(digits.size(), MaxDigits);

    boost::int128_type units = 0;
    for (const char digit : digits.substr(0, kept))
        units = units * 10 + (digit - '0');
    units += RoundsUp(units % 2 != 0, std::string_view(digits).substr(kept)) ? 1 : 0;

    Decimal result;
    result.m_Units = isNegative ? -units : units;
    // Digits that were cut off take their places with them: 3 whole digits and 30 places keep 28
    // digits, hence 25 places.
    result.m_Places = static_cast<std::ptrdiff_t>(kept) - wholeDigits;
    return result;
}

std::string Decimal::ToString() const
{
    const boost::int128_type units = m_Units;
    const auto places = static_cast<std::size_t>(m_Places);
    // One digit more than the places guarantees a digit before the point: 5 units with 2 places
    // give "005", then "0.05".
    std::string text = fmt::format("{:0{}}", units < 0 ? -units : units, places + 1);
    if (places > 0)
        text.insert(text.size() - places, ".");
    return units < 0 ? "-" + text : text;
}

void Engine::TypeDescription<Decimal>::Describe(Type& type)
{
    type.kind = TypeKind::Text;
    type.toText = [](const void* number) { return static_cast<const Decimal*>(number)->ToString(); };
    // Text that cannot be parsed leaves the target as it was.
    type.fromText = [](void* number, std::string_view text) {
        const std::optional<Decimal> parsed = Decimal::Parse(text);
        if (parsed)
            *static_cast<Decimal*>(number) = *parsed;
        return parsed.has_value();
    };
}

} // namespace Orvane
