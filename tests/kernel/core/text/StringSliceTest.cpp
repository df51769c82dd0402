/*
 * Tests string slices, number reading, topic search and texture names on text that mixes ASCII,
 * Chinese and emoji. Slice positions count UTF-16 units although the input is UTF-8, so an emoji
 * takes two places. Calls that fail or find nothing are checked for what they leave in their
 * output, which is filled with a marker value beforehand.
 */
#include "kernel/core/text/StringSlice.h"
#include "kernel/core/text/NamingConventionUtils.h"
#include "kernel/core/text/StringUtils.h"

#include <gmock/gmock.h>

using namespace Orvane;

TEST(StringSliceTest, ComparesAndHashesByItsCharactersAlone)
{
    // The units are 中 at 0, a space at 1, a and b at 2 and 3, the emoji at 4 and 5, and a space at
    // 6. Six units from 1 lose a space at each end, leaving index 2 and length 4. The source is a
    // temporary, so the slice must keep the text alive itself.
    const StringSlice slice = StringSlice(std::string("中 ab😀 "), 1, 6).Trim();
    EXPECT_EQ(slice.Index(), 2);
    EXPECT_TRUE(slice == "ab😀" && slice != "ab" && slice != "ab😀 ");
    EXPECT_TRUE(slice.StartsWith("ab") && slice.EndsWith("b😀") && slice.Contains("b"));
    EXPECT_FALSE(slice.Contains("😀 ") || slice.EndsWith(" ab😀") || slice.Slice(4).Contains(""));
    // Position 4 is the end and gives an empty slice; 5 is past it. In the next call start plus
    // length would overflow an int, so the check must not rely on that sum.
    EXPECT_THROW(slice.Slice(5), std::out_of_range);
    EXPECT_THROW(slice.Slice(1, INT32_MAX), std::out_of_range);

    // A default slice equals an empty slice but not an empty string, so the two comparisons follow
    // different rules.
    EXPECT_TRUE(StringSlice() == StringSlice("") && StringSlice() != "");
    EXPECT_EQ(StringSlice("").GetHashCode(), 757602046);
    EXPECT_EQ(StringSlice("a").GetHashCode(), -842352705);
    const std::unordered_set<StringSlice::PreHashed, StringSliceEqualityComparer> keys{"ab😀"};
    EXPECT_TRUE(keys.contains(slice));
}

TEST(StringSliceTest, ReadsOnlyIntegersThatFit)
{
    // Empty text counts as a successful 0. 4294967297 is 2^32 + 1 and would wrap to 1 without a
    // range check.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"", 0},    {"-42", -42}, {"-2147483648", INT32_MIN}, {"4294967297", {}}, {"-", {}},
        {"+5", {}}, {"4-2", {}}};
    for (const auto& [text, expected] : cases)
    {
        int result = 9;
        EXPECT_EQ(StringSlice(text).TryParseToInt(result), expected.has_value()) << text;
        EXPECT_EQ(result, expected.value_or(0)) << text;
    }
}

TEST(StringUtilsTest, TheTwoTopicFindersFollowTheirOwnRules)
{
    using Topics = std::vector<std::string>;
    const struct
    {
        const char* input;
        int maxlength;
        Topics scanned, matched;
    } cases[] = {
        {"hi #fun#day #a", 30, {"#fun", "#day"}, {"#fun", "#day"}},
        {"#话题，好", INT32_MAX, {"#话题"}, {"#话题"}},
        {"#my_topic", 30, {"#my"}, {"#my_topic"}},
        {"#abcdef", 3, {"#abc"}, {}},
        {"#ab", 30, {"old"}, {"old"}},
    };
    // Both finders share one list, so the second starts with the result of the first and must
    // clear it. For "#ab" neither touches the list, and "old" stays. An underscore ends a topic
    // only for the scanner, and an overlong topic is cut by the scanner but rejected by the regex.
    for (const auto& [input, maxlength, scanned, matched] : cases)
    {
        Topics topics{"old"};
        StringUtils::FindTopics(input, topics, 2, maxlength);
        EXPECT_EQ(topics, scanned) << input;
        StringUtils::FindTopicsByRegex(input, topics, 2, maxlength);
        EXPECT_EQ(topics, matched) << input;
    }
}

TEST(NamingConventionUtilsTest, ReadsTextureNames)
{
    // The unreadable "F-x" does not disturb the 8 read before it.
    EXPECT_THAT(NamingConventionUtils::GetTextureInfo("N-run_F-8_F-x_MF-16_FPS-12_S-1.5"),
                testing::FieldsAre(8, 16, 12, 1.5f, "run"));
    EXPECT_EQ(NamingConventionUtils::ConvertValidString("a_1 中！"), "a1中");
}
