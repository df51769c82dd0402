/*
 * Checks the text conversions in both directions: values, lists and maps read from text, packed
 * text, display strings, and the language tables that supply words for them. All tests run with a
 * decimal comma as the global locale, so any conversion that followed the locale would give wrong
 * text. The fixture also installs a small word table and puts the previous one back. Strict calls
 * throw on bad input, while the lenient ones skip or zero it and log, and the same text is often
 * given to both kinds.
 */
#include "kernel/core/text/StringConverter.h"
#include "kernel/core/text/LocalLanguages.h"
#include "tests/support/SceneTest.h"

using namespace Orvane;
using namespace Orvane::Engine;
using testing::ElementsAre;
using testing::Pair;
using Converter = StringConverter;

namespace
{

// The value 3 differs from the position 1 of Red, so a test can tell a number from an index.
enum class Hue : std::uint8_t
{
    None,
    Red = 3,
};
ORVANE_ENUM(Hue, None, Red)

class UnitWords final : public LanguageUtils::Table
{
    std::string Get(const Key& key) override
    {
        const std::map<Key, std::string> words{{11, "s"}, {12, "m"}, {13, "h"},
                                               {14, "d"}, {24, "W"}, {28, "Y"}};
        // at() throws for an unknown key, so a key that should have been stopped earlier makes the
        // test fail.
        return words.at(key);
    }

    // Calls back before it returns, so tests can check the result at once without stepping.
    void AsyncGet(const Key& key, LanguageUtils::Callback callback) override { callback(Get(key)); }
};

struct DecimalComma : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

class StringConverterTest : public Tests::SceneTest
{
protected:
    // Both calls install the new setting and return the old one, which the members keep for the
    // destructor. The locale owns the facet, so the plain new needs no matching delete.
    StringConverterTest()
        : m_Locale(std::locale::global(std::locale(std::locale::classic(), new DecimalComma()))),
          m_Words(LanguageUtils::SetTable(std::make_shared<UnitWords>()))
    {
    }

    ~StringConverterTest() override
    {
        LanguageUtils::SetTable(m_Words);
        std::locale::global(m_Locale);
    }

private:
    std::locale m_Locale;
    std::shared_ptr<LanguageUtils::Table> m_Words;
};

using LanguageTest = StringConverterTest;

// Gives the templated parser a plain signature, so it can be passed as the element reader to list
// calls.
int ReadInt(std::string_view text)
{
    return Converter::ParseValue<int>(text);
}

} // namespace

TEST_F(StringConverterTest, ReadsEachKindOfValue)
{
    EXPECT_TRUE(Converter::ParseValue<bool>("yes"));
    EXPECT_TRUE(Converter::ParseValue<bool>(" TRUE"));
    EXPECT_EQ(Converter::ParseValue<float>("1,000.5"), 1000.5f);
    EXPECT_EQ(Converter::ParseValue<Hue>("3"), Hue::Red);
    // With the type known only at run time, an enum comes back as its underlying integer.
    EXPECT_TRUE(Converter::ParseValue("3", TypeOf<Hue>()).Is<std::uint8_t>());
    EXPECT_EQ(Converter::ParseEnum<Hue>("Red"), Hue::Red);
    // ParseEnum reads names only, so a number falls back to None, while ParseValue above takes the
    // number.
    EXPECT_EQ(Converter::ParseEnum<Hue>("3"), Hue::None);
    EXPECT_EQ(Converter::ParseValue<DateTime>("2024-05-01 08:30:00"), DateTime(2024, 5, 1, 8, 30));
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    EXPECT_EQ(Converter::ParseValue<Vector2Int>("(2.5,3.5)"), Vector2Int(2, 4));
    EXPECT_EQ(Converter::ParseValue<Quaternion>("(0,0,0,1)"), Quaternion());
    EXPECT_EQ(Converter::ParseValue<Color>("(255,0,0,255)"), Color::Red);
    EXPECT_EQ(Converter::ParseValue<std::optional<std::string>>(" a"), " a");
    // Blank space before an element and empty elements are accepted, so two values come out of
    // four parts.
    EXPECT_THAT(Converter::ParseValue<std::vector<Hue>>("0; 3;;"), ElementsAre(Hue::None, Hue::Red));
    EXPECT_EQ((Converter::ParseValue("1;2", TypeOf<std::array<int, 2>>()).ToString()), "1;2");
}

TEST_F(StringConverterTest, AValueThatDoesNotReadFailsTheCall)
{
    // One bad part fails the whole value here. "Red" fails because enums are read by number, 256
    // is one too many for a byte, and the keys 1 and 01 are the same integer.
    const std::pair<const char*, const Type*> cases[] = {
        {"y", &TypeOf<bool>()},           {"Red", &TypeOf<Hue>()},
        {"256", &TypeOf<std::uint8_t>()}, {"1;x", &TypeOf<std::vector<int>>()},
        {"soon", &TypeOf<DateTime>()},    {"1:1;01:2", &TypeOf<OrderedMap<int, int>>()}};
    for (const auto& [text, type] : cases)
        EXPECT_THROW(Converter::ParseValue(text, *type), ConversionError) << text;

    EXPECT_FALSE(Converter::ParseValue("1", nullptr).HasValue());
    EXPECT_EQ(m_Console.Count("Parse parameter is null!"), 1);
}

TEST_F(StringConverterTest, VectorsLogOnlyComponentsThatDoNotRead)
{
    const struct
    {
        const char* text;
        Vector2 result;
        // A wrong number of components gives zero without a log. In "(1,x)" the 1 is kept and x is
        // logged, while spaces outside the brackets already spoil the first component, so both
        // stay zero.
        int errors;
    } cases[] = {{"1", {}, 0}, {"1,", {}, 0}, {"1,2,3", {}, 0}, {"(1,x)", {1, 0}, 1}, {" (1,2) ", {}, 1}};
    for (const auto& [text, expected, errors] : cases)
    {
        // Starts at 9 so that a result left untouched would be noticed.
        Vector2 result(9);
        m_Console.Clear();
        EXPECT_FALSE(Converter::ParseVector2(text, result)) << text;
        EXPECT_EQ(result, expected) << text;
        EXPECT_EQ(m_Console.Count("Parse Vector2 error: "), errors) << text;
    }
    // A colour is all or nothing: one bad component gives Clear, not the parts that did read.
    EXPECT_EQ(Converter::ParseValue<Color>("(255,x,0,255)"), Color::Clear);
}

TEST_F(StringConverterTest, TheFirstRegisteredParserBeatsTheBuiltInRule)
{
    Converter::RegisterParser<Vector3Int>([](std::string_view text) { return Vector3Int(ReadInt(text)); });
    Converter::RegisterParser<Vector3Int>([](std::string_view) { return Vector3Int(); });
    // "7" has no brackets or commas, so only the first registered parser can turn it into (7,7,7).
    // The second registration is logged and ignored, or the result would be zero.
    EXPECT_THAT(Converter::ParseListAny<Vector3Int>("7"), ElementsAre(Vector3Int(7)));
    EXPECT_EQ(m_Console.Count("Repeat to register parser: "), 1);
}

TEST_F(StringConverterTest, BadMapEntriesAreSkippedWithAWarning)
{
    // Entries are numbered from 0. The second "a" at index 2 loses to the first, "c" at index 3
    // has no colon, and the key " b" keeps its space.
    EXPECT_THAT(Converter::ParseMap("a:1; b:2;a:3;c"), ElementsAre(Pair("a", "1"), Pair(" b", "2")));
    EXPECT_THAT(Converter::ParseMapIntInt("1:2;x:3;01:4"), ElementsAre(Pair(1, 2)));
    // "y" is not accepted as a bool, so the entry with key 1 is dropped, while "no" reads as
    // false.
    EXPECT_THAT((Converter::ParseMapAny<int, bool>("1:y;2:no")), ElementsAre(Pair(2, false)));
    for (const char* warning : {"Key a already exist, index 2 of a:1; b:2;a:3;c.", "not match: c, index 3",
                                "Parse failure: x, 3", "Parse failure: 01, 4", "Parse failure: 1, y"})
        EXPECT_EQ(m_Console.Count(warning), 1) << warning;
}

TEST_F(StringConverterTest, WhatIsPackedReadsBack)
{
    const OrderedMap<int, int> map{{1, 10}, {2, 20}};
    EXPECT_EQ(Converter::PackMap(map), "1:10;2:20");
    EXPECT_EQ((Converter::ParseValue<OrderedMap<int, int>>("1:10;2:20")), map);

    EXPECT_EQ(Converter::Format(Vector2(1.5f, 2)), "(1.5000,2.0000)");
    EXPECT_EQ(Converter::ParseValue<Vector2>("(1.5000,2.0000)"), Vector2(1.5f, 2));

    // PackArray ends every item with the separator, while PackList puts it only between items.
    // ParseArray follows the first form, so the unterminated 3 in "1##2##3" is dropped.
    EXPECT_EQ(Converter::PackArray(std::array{1, 2}, ToText<int>, "##"), "1##2##");
    EXPECT_EQ(Converter::PackList(std::vector{1, 2}, ToText<int>), "1;2");
    EXPECT_THAT(Converter::ParseArray<int>("1##2##3", ReadInt, "##"), ElementsAre(1, 2));
    // Semicolons split the groups and commas the items in them; the empty group between ";;" is
    // left out.
    EXPECT_THAT(Converter::ParseListContainer<int>("1,2; 3 ;;4,5,6", ReadInt),
                ElementsAre(ElementsAre(1, 2), ElementsAre(3), ElementsAre(4, 5, 6)));
}

TEST_F(StringConverterTest, WritesTimesCountsAndSizesForDisplay)
{
    // Time units stop at the first zero after the leading one: 3630 is 1h 0m 30s and shows "1h".
    // The flag limits 90061 (1d 1h 1m 1s) to two units. Counts are cut, not rounded: 1234567 /
    // 10000 is 123.4567 and shows 123.456W. PackTime must ignore the extra bit 62 above the ticks.
    // FormatBytes divides by 1024, NicifyByteSize by 1000, where INT32_MIN has no positive
    // counterpart in 32 bits.
    const std::pair<std::string, const char*> cases[] = {
        {Converter::PackUITime(3725), "1h 2m 5s"},
        {Converter::PackUITime(90061, true), "1d 1h"},
        {Converter::PackUITime(3630), "1h"},
        {Converter::PackUITime(-5), ""},
        {Converter::PackUINumber(999999), "999999"},
        {Converter::PackUINumber(1000000), "100W"},
        {Converter::PackUINumber(1234567), "123.456W"},
        {Converter::PackUINumber(100000001), "1Y"},
        {Converter::PackUINumber(INT64_MAX), "9999.99Y"},
        {Converter::PackTimeByMinute(61.9f), "01:01"},
        {Converter::PackTimeByMinute(1e30f), "99:00"},
        {Converter::PackTimeBySecond(NAN), "00"},
        {Converter::PackTime(DateTime(2024, 5, 1).Ticks() | std::int64_t{1} << 62), "2024-05-01 00:00:00"},
        {Converter::FormatBytes(1023), "1023 B"},
        {Converter::FormatBytes(1536), "1.5 KB"},
        {Converter::NicifyByteSize(1000), "1000 bytes"},
        {Converter::NicifyByteSize(1050000), "1 MB"},
        {Converter::NicifyByteSize(INT32_MIN, 20), "-2.147483648 GB"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST_F(StringConverterTest, ComparesRunsOfDigitsByTheirValue)
{
    // Strictly rising order, with each pair compared both ways and only the sign checked. "x2"
    // precedes "x10" by value, and for equal values the shorter "x1" precedes "x01".
    const char* const ascending[] = {"", " ", "a", "a  ", "a b", "A", "b", "x1", "x01", "x2", "x10"};
    for (int i = 0; i < std::ssize(ascending); ++i)
    {
        for (int j = 0; j < std::ssize(ascending); ++j)
            EXPECT_TRUE((Converter::NumberAwareStringCompare(ascending[i], ascending[j]) <=> 0) == (i <=> j))
                << i << " " << j;
    }
    EXPECT_EQ(Converter::NumberAwareStringCompare("É", "é", true, true, true), 0);
}

TEST_F(LanguageTest, InvalidKeysNeverReachTheTable)
{
    std::vector<std::string> heard;
    const auto hear = [&](const std::string& text) { heard.push_back(text); };
    // An invalid key does not call back at all, not even with empty text, so only the answer for
    // 11 is heard.
    LanguageUtils::AsyncContent(-1, hear);
    LanguageUtils::AsyncContent("", hear);
    LanguageUtils::AsyncContent(11, hear);
    EXPECT_THAT(heard, ElementsAre("s"));
    EXPECT_EQ(LanguageUtils::GetContent(-1), "");
}

TEST_F(LanguageTest, ASceneAnswersInTheCurrentLanguageWhileItLives)
{
    const Ref<SceneObject> object =
        Instantiate(Template(R"({"components": [{"$type": "LocalLanguages", "language": [
        {"id": 3, "cn": "三", "en": "three"}, {"id": 3, "cn": "叁"}, {"id": 5, "cn": "五"}]}]})"));
    // The first entry for id 3 stays and the second is logged, so the text below is that of the
    // first.
    EXPECT_EQ(m_Console.Count("LocalLanguages duplicate add language data: 3"), 1);
    EXPECT_EQ(LocalLanguages::GetContent(3), "三");
    LanguageUtils::SetLanguage(1);
    EXPECT_EQ(LocalLanguages::GetContent(3), "three");

    std::string content;
    // Id 5 has no "en" text, but with language 1 selected it still counts as found. The entries go
    // away with the object that brought them.
    EXPECT_TRUE(LocalLanguages::TryGet(5, content));
    DestroyNow(object);
    EXPECT_FALSE(LocalLanguages::TryGet(5, content));
}
