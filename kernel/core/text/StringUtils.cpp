/*
 * Finds marked words: a symbol followed by at least `minlength` and at most `maxlength` units.
 * FindTopics scans the units by hand, while FindTopicsByRegex builds a pattern and lets ICU
 * search. Both keep the symbol in the topics, and both leave the caller's list untouched if
 * CanHoldTopics turns the input down.
 */
#include "kernel/core/text/StringUtils.h"

#include "engine/base/Text.h"
#include "kernel/core/log/LogManager.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>

namespace Orvane
{

using namespace Engine;

namespace
{

bool CanHoldTopics(std::string_view input, int minlength, int maxlength)
{
    return minlength >= 1 && maxlength > minlength && Utf16Length(input) > minlength + 1;
}

std::string TopicPattern(char16_t symbol, int minlength, int maxlength)
{
    constexpr std::u16string_view Special = u"\\*+?|{}[]()^$.# ";
    constexpr int MostRepeats = 0xFFFFFF;
    return (Special.find(symbol) == Special.npos ? "" : "\\") + FromUtf16({&symbol, 1}) +
           fmt::format(R"(([\p{{L}}\p{{Nd}}_]{{{0},{1}}}))", minlength, std::min(maxlength, MostRepeats)) +
           R"((?=$|[\s\p{P}\p{S}]))";
}

} // namespace

// The underscore is punctuation and ends a topic here, while the pattern takes it as part of the
// word: "#ab_cd" can give "#ab" by scan and "#ab_cd" by pattern.
bool StringUtils::IsTerminator(char32_t c)
{
    return IsWhiteSpace(c) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

bool StringUtils::FindTopics(std::string_view input, std::vector<std::string>& topics, int minlength,
                             int maxlength, char16_t symbol)
{
    if (!CanHoldTopics(input, minlength, maxlength))
        return false;

    const std::u16string text = ToUtf16(input);
    topics.clear();
    for (auto marker = std::ranges::find(text, symbol); marker != text.end();)
    {
        const auto body = marker + 1;
        const auto limit = body + std::min<std::ptrdiff_t>(maxlength, text.end() - body);
        auto end =
            std::find_if(body, limit, [&](char16_t unit) { return unit == symbol || IsTerminator(unit); });
        // A word that reaches the limit is cut and kept: with a `maxlength` of 4, "#topics" gives
        // "#topi". Testing for the limit first also keeps `*end` from being read at the end of the
        // text.
        if (end - body >= minlength && (end == limit || IsTerminator(*end)))
        {
            // Cutting a long word must not split a character.
            if (end != text.end() && U16_IS_TRAIL(*end))
                --end;
            topics.push_back(FromUtf16({marker, end}));
        }
        // The search goes on from `end`, which may itself be a symbol, so "#ab#cd" can give two
        // topics.
        marker = std::find(end, text.end(), symbol);
    }
    return !topics.empty();
}

bool StringUtils::FindTopicsByRegex(std::string_view input, std::vector<std::string>& topics, int minlength,
                                    int maxlength, char16_t symbol)
{
    if (!CanHoldTopics(input, minlength, maxlength))
        return false;

    const std::string pattern = TopicPattern(symbol, minlength, maxlength);
    LogManager::Debug("Find topics regex: " + pattern);

    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(input);
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString::fromUTF8(pattern), text, 0, status);
    topics.clear();
    // A pattern that fails to compile shows in `status`, so the loop does not run and the result
    // is false.
    while (U_SUCCESS(status) && matcher.find(status))
        matcher.group(status).toUTF8String(topics.emplace_back());
    return !topics.empty();
}

} // namespace Orvane
