/*
 * Checks the conversions between text and values: enums, numbers, composite formats, UTF-8 and
 * UTF-16, and the clean-up of foreign text for display. Most cases are tables of input and
 * expected output, run through one loop. Parsers answer bad input with `nullopt`, composite
 * formatting throws, and the Unicode functions put U+FFFD in place of what they cannot read.
 */
#include "engine/base/Text.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Numeric.h"

#include <gmock/gmock.h>

using namespace Orvane::Engine;
using testing::ElementsAre;

namespace
{

struct Door
{
    // The values have gaps and do not start at 0, so a name cannot be found by using the value as
    // an index.
    enum class State : std::uint8_t
    {
        Open = 1,
        Shut = 5,
    };
};
ORVANE_ENUM(Door::State, Open, Shut)

enum class Nameless
{
};

} // namespace

TEST(EnumTest, PrintsAndReadsByNameOrElseByNumber)
{
    // 99 has no name and `Nameless` declares none, so both print as numbers.
    EXPECT_EQ(fmt::format("{} {} {}", Door::State::Shut, Door::State(99), Nameless(-2)), "Shut 99 -2");
    EXPECT_EQ(ParseEnum<Door::State>(" Shut "), Door::State::Shut);
    EXPECT_EQ(ParseEnum<Door::State>("shut"), std::nullopt);
    EXPECT_EQ(ParseEnum<Door::State>("shut", LetterCase::Ignore), Door::State::Shut);
    EXPECT_EQ(ParseEnum<Door::State>("7"), Door::State(7));
    // 257 does not fit the enum's one byte; cut down to it, it would become 1 and pass for `Open`.
    EXPECT_EQ(ParseEnum<Door::State>("257"), std::nullopt);
}

TEST(NumericTest, FloatsSaturateAndRoundHalfToEven)
{
    // The float is 2^31, one more than the largest int, so a plain cast would be undefined.
    EXPECT_EQ(Saturate<int>(2147483648.0f), INT32_MAX);
    EXPECT_EQ(Saturate<std::int64_t>(-1e300), INT64_MIN);
    EXPECT_EQ(Saturate<unsigned>(-3.0f), 0u);
    EXPECT_EQ(Saturate<int>(NAN), 0);
    // A half goes to the even neighbour: 2.5 down to 2, and -3.5 to -4.
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(-3.5), -4);
    // The true quotient, 2^31, does not fit an int, and the built-in division would be undefined;
    // wrapping gives the dividend back.
    EXPECT_EQ(WrappingDivide(INT32_MIN, -1), INT32_MIN);
}

TEST(TextTest, NumbersAreReadWholeOrNotAtAll)
{
    EXPECT_EQ(ParseNumber<int>(" +12\r\n"), 12);
    EXPECT_EQ(ParseNumber<float>("-1.5e2"), -150.0f);
    // `ToText` has to write enough digits for the very same double to be read back.
    EXPECT_EQ(ParseNumber<double>(ToText(1e-7 / 3)), 1e-7 / 3);
    for (const char* text : {"", "+", "+-1", "1.0", "1 2", "2147483648", "0x10"})
        EXPECT_EQ(ParseNumber<int>(text), std::nullopt) << text;
}

TEST(TextTest, CompositeFormatsFillTheirHoles)
{
    // A width pads on the left, a negative one on the right, and counts "中" as one character. The
    // float 2.675 lies just below its decimal text yet gives 2.68, so rounding goes by the decimal
    // digits. Halves round away from zero here, 0.5 to 1, unlike in `RoundToInt`, and -0.04 loses
    // its sign once it rounds to zero.
    const std::pair<std::string, const char*> cases[] = {
        {FormatComposite("{1}{{{0}}}{2}", true, "a", 0.1f), "a{True}0.1"},
        {FormatComposite("[{0,6:F2}][{1,-3}]", 2.675f, "中"), "[  2.68][中  ]"},
        {FormatComposite("{0:F1} {1:F0} {2:F1} {3:F2}", 9.96, 0.5, -0.04, 1e-9), "10.0 1 0.0 0.00"},
        {FormatComposite("{0:P0} {1:N0} {2:D3}", 0.256f, 1234567, -5), "26% 1,234,567 -005"},
        {FormatComposite("{0:x} {1:X2}", -1, 10), "ffffffff 0A"},
        {FormatComposite("{0:00} {1:0.0#} {2:#,##0.##}", 7, 1.5, 1234.0), "07 1.5 1,234"},
        {FormatComposite("{0:F1} {1} {2}", -INFINITY, 1e-5f, Door::State::Open), "-Infinity 1E-05 Open"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    // There is one argument, so "{1}" points past the end; the others are malformed, too wide or
    // of an unknown format.
    for (const char* format : {"{1}", "{", "}", "{}", "{a}", "{0,}", "{0,99999999}", "{0:Q}"})
        EXPECT_THROW(FormatComposite(format, 1), std::invalid_argument) << format;
}

TEST(TextTest, SplitsAndTrims)
{
    EXPECT_THAT(Split("a,,b,", ','), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(Split("::a::b", "::", EmptyParts::Skip), ElementsAre("a", "b"));
    EXPECT_THAT(SplitLines("a\r\n\nb\r"), ElementsAre("a", "", "b"));
    EXPECT_EQ(Trim("//", "/"), "");
    // Unicode spaces such as U+3000, U+00A0 and U+0085 are trimmed. Control characters such as
    // 0x1F and bytes that are not UTF-8 are not spaces and stay.
    const struct
    {
        std::string_view text;
        std::string_view trimmed;
    } trims[] = {
        {"\u3000 中 a\u00A0\n", "中 a"},
        {" \t\v\f\r\n12_34 \n", "12_34"},
        {"\u2003x\u2003", "x"},
        {"\u0085(1,2)\u0085", "(1,2)"},
        {"\x01a\x7F", "\x01a\x7F"},
        {"\x1F \x7F", "\x1F \x7F"},
        {" \xFF ", "\xFF"},
        {"  ", ""},
    };
    for (const auto& [text, trimmed] : trims)
        EXPECT_EQ(Trim(text), trimmed) << text;
}

TEST(TextTest, UnicodeSurvivesRoundTripsAndBadBytesAreReplaced)
{
    const std::string text = "aé中😀";
    // The emoji takes a surrogate pair, so the units are 1 + 1 + 1 + 2.
    EXPECT_EQ(Utf16Length(text), 5);
    EXPECT_TRUE(ToUtf16(text) == u"aé中😀");
    EXPECT_EQ(FromUtf16(ToUtf16(text)), text);
    // Each bad byte gives one U+FFFD: two for the overlong C0 AF, one for FF, two for the
    // character cut short. The literal is split so that the "a" is not read as a hex digit.
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("\xC0\xAF"
                                    "a\xFF\xE4\xB8")),
              "\uFFFD\uFFFDa\uFFFD\uFFFD\uFFFD");
}

TEST(TextTest, AnExcerptIsOnePrintableLineOfBoundedLength)
{
    // A run of white space becomes one space, and a run of unprintable characters one U+FFFD. The
    // limit counts characters, not bytes. The ellipsis appears when visible text was dropped, so
    // "ab   " cut at 2 has none, and a space just before the cut goes too.
    const struct
    {
        std::string_view text;
        std::size_t limit;
        std::string_view excerpt;
    } cases[] = {
        {"Not Found", 120, "Not Found"},
        {"  <h1>503</h1>\r\n\t<p>busy</p>\n", 120, "<h1>503</h1> <p>busy</p>"},
        {"red \x1B[31malert\x1B[0m", 120, "red \uFFFD[31malert\uFFFD[0m"},
        {std::string_view("a\0\0\0b", 5), 120, "a\uFFFDb"},
        {"\x1F\x8B\x08\x00\xFF\xFE", 120, "\uFFFD"},
        {"caf\xE9 ok", 120, "caf\uFFFD ok"},
        {"evil\u202Etxt.exe\u2028next", 120, "evil\uFFFDtxt.exe next"},
        {"\xC2\x9B"
         "2J",
         120, "\uFFFD2J"},
        {"abcdef", 4, "abcd\u2026"},
        {"ab cdef", 3, "ab\u2026"},
        {"ab   ", 2, "ab"},
        {"中文字符", 2, "中文\u2026"},
        {"", 120, ""},
    };
    for (const auto& [text, limit, excerpt] : cases)
        EXPECT_EQ(Excerpt(text, limit), excerpt) << text;

    const std::string binary(std::size_t{2} << 20, '\x1B');
    EXPECT_EQ(Excerpt(binary), "\uFFFD");
    std::string letters;
    for (int index = 0; index < 1000; ++index)
        letters += static_cast<char>('a' + index % 26);
    const std::string cut = Excerpt(letters);
    // The letters are ASCII, so the byte count of `substr` equals the count of characters.
    EXPECT_EQ(cut, letters.substr(0, ExcerptLength) + "\u2026");
}

TEST(TextTest, APrintableLineKeepsItsTextAndLayoutAndLosesWhatATerminalWouldObey)
{
    // Unlike `Excerpt`, this replaces characters one for one, so two NULs give two U+FFFD.
    // Newlines and tabs stay, while a carriage return and U+2028 are replaced.
    const struct
    {
        std::string_view text;
        std::string_view printable;
    } cases[] = {
        {"plain text, as it stands", "plain text, as it stands"},
        {"two\n\tlines", "two\n\tlines"},
        {"red \x1B[31malert\r", "red \uFFFD[31malert\uFFFD"},
        {std::string_view("a\0\0b", 4), "a\uFFFD\uFFFDb"},
        {"caf\xE9 \xC2\x9B"
         "2J",
         "caf\uFFFD \uFFFD2J"},
        {"evil\u202Etxt\u2028next", "evil\uFFFDtxt\uFFFDnext"},
        {"中文字符", "中文字符"},
        {"", ""},
    };
    for (const auto& [text, printable] : cases)
        EXPECT_EQ(Printable(text), printable) << text;

    const std::string letters(std::size_t{1} << 20, 'a');
    EXPECT_EQ(Printable(letters), letters);
}
