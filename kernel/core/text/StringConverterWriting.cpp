/*
 * Formats times, counts, vectors and byte sizes as text, and compares texts with their digit runs
 * taken as numbers. PackUITime and NicifyByteSize walk constant tables from the largest unit down,
 * so the tables must stay sorted that way; the unit words of durations and large counts come from
 * LanguageUtils by text ID. ConvertLengthString and NicifyByteSize cut surplus digits and do not
 * round. The vector, quaternion and colour overloads of Format all go through the one for float.
 */
#include "kernel/core/text/StringConverter.h"

#include "kernel/core/text/LanguageUtils.h"

#include <unicode/uchar.h>

namespace Orvane
{

using namespace Engine;

namespace
{

struct TimeUnit
{
    int seconds;
    int textID;
};

constexpr TimeUnit TimeUnits[] = {{86400, 14}, {3600, 13}, {60, 12}, {1, 11}};
constexpr int TenThousandsTextID = 24;
constexpr int HundredMillionsTextID = 28;

struct SizeUnit
{
    std::int64_t bytes;
    int digits;
    std::string_view name;
};

constexpr SizeUnit SizeUnits[] = {{1'000'000'000, 9, "GB"}, {1'000'000, 6, "MB"}, {1000, 3, "KB"}};

int CountDown(float seconds, int cap)
{
    return std::clamp(Saturate<int>(seconds), 0, cap);
}

std::string InUnits(std::int64_t number, double unit, int textID)
{
    constexpr int ShownDigits = 6;
    return StringConverter::ConvertLengthString(ToText(static_cast<double>(number) / unit), ShownDigits) +
           LanguageUtils::GetContent(textID);
}

std::string FormatComponents(std::initializer_list<float> components)
{
    const auto format = [](float component) { return StringConverter::Format(component); };
    return "(" + Join(components | std::views::transform(format), ",") + ")";
}

bool IsDigit(char16_t unit)
{
    return u_isdigit(unit);
}

template <class Predicate>
std::u16string_view TakeWhile(std::u16string_view& text, Predicate predicate)
{
    const std::u16string_view taken(text.begin(), std::ranges::find_if_not(text, predicate));
    text.remove_prefix(taken.size());
    return taken;
}

std::u16string_view TakeNumber(std::u16string_view& text, bool ignoreLeadingZero)
{
    TakeWhile(text, [&](char16_t unit) { return ignoreLeadingZero && unit == u'0'; });
    return TakeWhile(text, IsDigit);
}

// Compares without converting, so no run is too long. The longer run is the larger number, 10 over
// 9, which holds for values only if leading zeros were taken off; with them kept, 007 ranks above
// 8.
int CompareNumbers(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return static_cast<int>(std::ssize(a) - std::ssize(b));
    const auto [inA, inB] = std::ranges::mismatch(a, b);
    return inA == a.end() ? 0 : *inA - *inB;
}

// A case difference decides at once, before any later letter. The subtraction is turned round for
// it, so lower case comes first: 'a' against 'A' gives 65 - 97 = -32.
int CompareFirstLetters(std::u16string_view& a, std::u16string_view& b, bool ignoreCase)
{
    const int byLetter = u_tolower(a.front()) - u_tolower(b.front());
    const int byCase = b.front() - a.front();
    a.remove_prefix(1);
    b.remove_prefix(1);
    return byLetter != 0 || ignoreCase ? byLetter : byCase;
}

} // namespace

std::string StringConverter::PackTime(std::int64_t datetime)
{
    // The low 62 bits are the ticks and the sign bit asks for local time; bit 62 is masked off and
    // has no effect.
    constexpr std::int64_t TickBits = (std::int64_t{1} << 62) - 1;
    const DateTime time(datetime & TickBits);
    return PackTime(datetime < 0 ? time.ToLocalTime() : time);
}

std::string StringConverter::PackListTime(std::span<const DateTime> val, char listSeparator)
{
    return Join(val, {&listSeparator, 1});
}

std::string StringConverter::PackArrayTime(std::span<const DateTime> val, char listSeparator)
{
    return PackListTime(val, listSeparator);
}

// The cap is 5940 seconds, so 5999 shows as 99:00, while 125 shows as 02:05. Negative times show
// as 00:00.
std::string StringConverter::PackTimeByMinute(float secondTime)
{
    const int seconds = CountDown(secondTime, 99 * 60);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

std::string StringConverter::PackTimeBySecond(float secondTime)
{
    return fmt::format("{:02}", CountDown(secondTime, 99));
}

std::string StringConverter::PackTimeByUnit(float secondTime)
{
    return ToText(CountDown(secondTime, 9));
}

std::string StringConverter::PackUITime(int time, bool showTwo)
{
    std::vector<std::string> parts;
    for (const auto& [seconds, textID] : TimeUnits)
    {
        const int count = time / seconds;
        time %= seconds;
        // Leading empty units are skipped, but after the first shown one an empty unit ends the
        // loop: 3605 seconds gives 1 of the 3600 unit and, with 0 minutes, drops the 5 seconds.
        // Zero and negative times give an empty text.
        if (count > 0 && !(showTwo && parts.size() == 2))
            parts.push_back(ToText(count) + LanguageUtils::GetContent(textID));
        else if (!parts.empty())
            break;
    }
    return Join(parts, " ");
}

// 1,234,567 is 123.4567 ten-thousands, cut to six digits as 123.456. The fixed text for 10^12 and
// above is what the numbers just below it are cut to, so the display stops there without a jump.
// Negative numbers show as 0.
std::string StringConverter::PackUINumber(std::int64_t number)
{
    if (number >= 1'000'000'000'000)
        return "9999.99" + LanguageUtils::GetContent(HundredMillionsTextID);
    if (number >= 100'000'000)
        return InUnits(number, 100'000'000, HundredMillionsTextID);
    if (number >= 1'000'000)
        return InUnits(number, 10'000, TenThousandsTextID);
    return ToText(std::max<std::int64_t>(number, 0));
}

std::string StringConverter::ConvertLengthString(std::string_view value, int length)
{
    if (value.empty())
        throw std::invalid_argument("The text to shorten is empty.");

    std::u16string text = ToUtf16(value);
    const auto hasPoint = [&] { return text.find(u'.') != std::u16string::npos; };
    // The point is not counted: "120.500" with length 5 may keep 6 units, is cut to "120.50" and
    // then loses the last zero. Without a point, zeros within the limit stay and cutting drops
    // whole digits: "1500" with length 3 gives "150".
    const std::int64_t limit = std::int64_t{std::max(length, 0)} + (hasPoint() ? 1 : 0);
    while (std::ssize(text) > limit || text.ends_with(u'.') || (text.ends_with(u'0') && hasPoint()))
        text.pop_back();
    return FromUtf16(text);
}

std::string StringConverter::Format(float f)
{
    return FormatNumber(f, "F4");
}

std::string StringConverter::Format(const Vector2& vector)
{
    return FormatComponents({vector.x, vector.y});
}

std::string StringConverter::Format(const Vector3& vector)
{
    return FormatComponents({vector.x, vector.y, vector.z});
}

std::string StringConverter::Format(const Quaternion& rotation)
{
    return FormatComponents({rotation.x, rotation.y, rotation.z, rotation.w});
}

std::string StringConverter::Format(const Color& color)
{
    return FormatComponents({color.r, color.g, color.b, color.a});
}

std::string StringConverter::FormatBytes(std::int64_t bytes)
{
    constexpr std::int64_t Kilobyte = 1024;
    constexpr std::int64_t Megabyte = Kilobyte * Kilobyte;
    if (bytes < Kilobyte)
        return FormatComposite("{0} B", bytes);
    if (bytes < Megabyte)
        return FormatComposite("{0:F1} KB", static_cast<float>(bytes) / Kilobyte);
    return FormatComposite("{0:F1} MB", static_cast<float>(bytes) / Megabyte);
}

std::string StringConverter::NicifyByteSize(int bytes, int decimals)
{
    const std::int64_t size = std::abs(std::int64_t{bytes});
    const auto unit =
        std::ranges::find_if(SizeUnits, [&](const SizeUnit& candidate) { return size > candidate.bytes; });
    if (unit == std::end(SizeUnits))
        return fmt::format("{} bytes", bytes);

    // The remainder is padded before it is cut, or zeros right after the point would be lost:
    // 1,050,000 leaves 50,000, padded to "050000", so two decimals give "05" and the result is
    // "1.05 MB".
    const std::string digits =
        fmt::format("{:0{}}", size % unit->bytes, unit->digits).substr(0, std::max(decimals, 0));
    const std::string_view fraction = TrimEnd(digits, "0");
    return fmt::format("{}{}{} {}", bytes / unit->bytes, fraction.empty() ? "" : ".", fraction, unit->name);
}

int StringConverter::NumberAwareStringCompare(std::string_view a, std::string_view b, bool ignoreLeadingZero,
                                              bool ignoreWhiteSpace, bool ignoreCase)
{
    const std::u16string unitsOfA = ToUtf16(a);
    const std::u16string unitsOfB = ToUtf16(b);
    std::u16string_view left = unitsOfA;
    std::u16string_view right = unitsOfB;
    while (!left.empty() && !right.empty())
    {
        if (ignoreWhiteSpace && (IsWhiteSpace(left.front()) || IsWhiteSpace(right.front())))
        {
            TakeWhile(left, IsWhiteSpace);
            TakeWhile(right, IsWhiteSpace);
            continue;
        }

        const int order =
            IsDigit(left.front()) && IsDigit(right.front())
                ? CompareNumbers(TakeNumber(left, ignoreLeadingZero), TakeNumber(right, ignoreLeadingZero))
                : CompareFirstLetters(left, right, ignoreCase);
        if (order != 0)
            return order;
    }

    if (left.empty() != right.empty())
        return left.empty() ? -1 : 1;
    // Texts that are equal so far can still differ in skipped zeros or spaces; the longer one then
    // goes last, "a01" after "a1".
    return (unitsOfA.size() > unitsOfB.size()) - (unitsOfA.size() < unitsOfB.size());
}

std::vector<std::string> StringConverter::Split(std::string_view val, std::string_view separator)
{
    return val.empty() ? std::vector<std::string>() : Engine::Split(val, separator);
}

// `index` moves only on a match. It may equal the size, which gives false; a larger or negative
// one makes substr throw.
bool StringConverter::IsChar(std::string_view val, char c, int& index)
{
    if (!val.substr(static_cast<std::size_t>(index)).starts_with(c))
        return false;
    ++index;
    return true;
}

void StringConverter::ArrayPushByIndex(int index, std::vector<std::string>& array, std::string_view val)
{
    if (index >= std::ssize(array))
        ArrayPush(array, std::string(val));
}

} // namespace Orvane
