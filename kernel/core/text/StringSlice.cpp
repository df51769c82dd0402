/*
 * Makes, cuts, compares, hashes and searches slices. Hold turns UTF-8 into one shared UTF-16
 * buffer, and a cut copies the pointer to it and narrows the view, so the view must always lie in
 * the buffer that the same slice holds. Comparisons with UTF-8 text go through MatchAt, which
 * decodes both sides as it goes and so needs no converted copy.
 */
#include "kernel/core/text/StringSlice.h"

#include "engine/base/Numeric.h"
#include "engine/base/Text.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <stdexcept>

namespace Orvane
{

using namespace Engine;

void StringSlice::Hold(std::string_view text)
{
    m_Data = std::make_shared<std::u16string>(ToUtf16(text));
    m_Units = *m_Data;
}

std::string StringSlice::ToString() const
{
    return FromUtf16(m_Units);
}

int StringSlice::GetHashCode() const
{
    constexpr int Seed = 352654597;
    constexpr int SecondLaneFactor = 1566083941;
    if (!m_Data)
        return 0;

    // Pairs of units go to the two lanes in turn.
    int lanes[] = {Seed, Seed};
    // An odd last unit is paired with 0. Five units make three pairs, which go to lanes 0, 1 and
    // 0.
    for (int i = 0; i < Length(); i += 2)
    {
        const int pair = m_Units[i] | (i + 1 < Length() ? m_Units[i + 1] << 16 : 0);
        int& lane = lanes[i / 2 % 2];
        lane = WrappingAdd(WrappingMultiply(lane, 33), lane >> 27) ^ pair;
    }
    return WrappingAdd(lanes[0], WrappingMultiply(lanes[1], SecondLaneFactor));
}

// Returns the end and not a flag, so that Equals can check that it is the slice's length. Empty
// text matches wherever it is tried.
int StringSlice::MatchAt(int position, std::string_view text) const
{
    for (std::size_t read = 0; read < text.size();)
    {
        if (position >= Length())
            return -1;
        char32_t character = 0;
        U16_NEXT(m_Units, position, Length(), character);
        if (character != DecodeNext(text, read))
            return -1;
    }
    return position;
}

bool StringSlice::EndsWithText(std::string_view text) const
{
    const int start = Length() - Utf16Length(text);
    return m_Data && start >= 0 && MatchAt(start, text) >= 0;
}

bool StringSlice::ContainsText(std::string_view text) const
{
    for (int start = 0; start < Length(); ++start)
    {
        if (MatchAt(start, text) >= 0)
            return true;
    }
    return false;
}

StringSlice StringSlice::Slice(int index, int length) const
{
    // Comparing with Length() - index, not index + length, cannot overflow, as index is known not
    // to be negative by then. A cut of length 0 at the very end is allowed.
    if (index < 0 || length < 0 || length > Length() - index)
        throw std::out_of_range("The slice does not lie inside its text.");
    StringSlice part = *this;
    part.m_Units = m_Units.substr(index, length);
    return part;
}

StringSlice StringSlice::Slice(int index) const
{
    return Slice(index, WrappingSubtract(Length(), index));
}

StringSlice StringSlice::TrimStart() const
{
    return Slice(static_cast<int>(std::ranges::find_if_not(m_Units, IsWhiteSpace) - m_Units.begin()));
}

StringSlice StringSlice::TrimEnd() const
{
    return Slice(0, static_cast<int>(m_Units.rend() -
                                     std::find_if_not(m_Units.rbegin(), m_Units.rend(), IsWhiteSpace)));
}

bool StringSlice::TryParseToInt(int& result) const
{
    result = 0;
    const bool negative = m_Units.starts_with(u'-');
    const std::u16string_view digits = m_Units.substr(negative ? 1 : 0);
    std::int64_t number = 0;
    for (const char16_t digit : digits)
    {
        // Negative numbers are built downwards, so -2147483648 is reached without its positive,
        // which does not fit an int. The range check at each digit also keeps the 64-bit number
        // from overflowing.
        number = number * 10 + (negative ? u'0' - digit : digit - u'0');
        if (digit < u'0' || digit > u'9' || !std::in_range<int>(number))
            return false;
    }
    result = static_cast<int>(number);
    return !(negative && digits.empty());
}

} // namespace Orvane
