/*
 * Parses, trims, splits, re-cases and transcodes UTF-8 text without keeping any state.
 * `DecodeNext` is the core: the white space trims, `ToUtf16` and `Excerpt` step through a text
 * with it, and as it moves at least one byte even on bad input, their loops end. `AppendUtf8` is
 * its counterpart and writes U+FFFD in place of a surrogate. Splitting, replacing and case changes
 * work on bytes instead, which is enough because ASCII bytes do not occur inside a longer UTF-8
 * sequence. The trims return views, so the caller's text must outlive them.
 */
#include "engine/base/Text.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace Orvane::Engine
{

namespace
{

constexpr char32_t FirstSupplementary = 0x10000;
constexpr char32_t LastCharacter = 0x10FFFF;
constexpr char32_t HighSurrogates = 0xD800;
constexpr char32_t LowSurrogates = 0xDC00;
constexpr char32_t SurrogatesEnd = 0xE000;
constexpr int SurrogateBits = 10;
constexpr int ContinuationBits = 6;

bool IsCharacter(char32_t code)
{
    return code <= LastCharacter && (code < HighSurrogates || code >= SurrogatesEnd);
}

/// An ASCII character that is neither white space nor a control character: no trim goes past it, so the
/// common case needs no decoding.
bool IsPlainPrintable(char byte)
{
    return byte > ' ' && byte < '\x7F';
}

bool IsContinuation(char byte)
{
    return (byte & 0xC0) == 0x80;
}

int EncodedSize(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < FirstSupplementary ? 3 : 4;
}

char LowerCaseOf(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

char UpperCaseOf(char letter)
{
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// Cuts `text` wherever `find` reports a separator in the rest. "a,,b" gives "a", "" and "b" with
// `Keep`, but "a" and "b" with `Skip`. An empty text gives one empty part or none.
template <class Find>
std::vector<std::string> SplitWith(std::string_view text, std::size_t separatorSize, EmptyParts empty,
                                   Find find)
{
    std::vector<std::string> parts;
    while (true)
    {
        const std::size_t end = separatorSize == 0 ? std::string_view::npos : find(text);
        const std::string_view part = text.substr(0, end);
        if (!part.empty() || empty == EmptyParts::Keep)
            parts.emplace_back(part);
        if (end == std::string_view::npos)
            return parts;
        text.remove_prefix(end + separatorSize);
    }
}

} // namespace

template <class T>
std::optional<T> ParseNumber(std::string_view text)
{
    text = Trim(text);
    // `from_chars` takes no plus sign, so one is dropped here. "+-5" keeps its plus and therefore
    // fails.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);

    T value{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12px" fails. So does "300" for an `unsigned char`, as
    // out of range.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// The template body is only in this file, so a type needs a line here before other files can link
// against it.
template std::optional<signed char> ParseNumber(std::string_view);
template std::optional<unsigned char> ParseNumber(std::string_view);
template std::optional<short> ParseNumber(std::string_view);
template std::optional<unsigned short> ParseNumber(std::string_view);
template std::optional<int> ParseNumber(std::string_view);
template std::optional<unsigned> ParseNumber(std::string_view);
template std::optional<long> ParseNumber(std::string_view);
template std::optional<unsigned long> ParseNumber(std::string_view);
template std::optional<long long> ParseNumber(std::string_view);
template std::optional<unsigned long long> ParseNumber(std::string_view);
template std::optional<float> ParseNumber(std::string_view);
template std::optional<double> ParseNumber(std::string_view);

std::optional<bool> ParseBool(std::string_view text)
{
    text = Trim(text);
    if (EqualsIgnoreCase(text, "true"))
        return true;
    if (EqualsIgnoreCase(text, "false"))
        return false;
    return std::nullopt;
}

bool IsWhiteSpace(char32_t character)
{
    constexpr std::u32string_view Others = U" \x85\u00A0\u1680\u2028\u2029\u202F\u205F\u3000";
    return (character >= U'\t' && character <= U'\r') || (character >= U'\u2000' && character <= U'\u200A') ||
           Others.find(character) != std::u32string_view::npos;
}

bool IsBlank(std::string_view text)
{
    return TrimStart(text).empty();
}

std::string_view Trim(std::string_view text)
{
    return TrimEnd(TrimStart(text));
}

std::string_view TrimStart(std::string_view text)
{
    // `size` restarts at 0 because each decoding counts from the new front. A broken byte decodes
    // to U+FFFD, which is not white space, and so stops the trim.
    for (std::size_t size = 0;
         !text.empty() && !IsPlainPrintable(text.front()) && IsWhiteSpace(DecodeNext(text, size)); size = 0)
        text.remove_prefix(size);
    return text;
}

std::string_view TrimEnd(std::string_view text)
{
    while (!text.empty() && !IsPlainPrintable(text.back()))
    {
        // Steps back over continuation bytes to the lead byte of the last character: in "a"
        // followed by E3 80 80 (U+3000), from index 3 to 1.
        std::size_t start = text.size() - 1;
        while (start > 0 && IsContinuation(text[start]))
            --start;
        std::size_t end = start;
        // The character must also reach the end: for a space followed by a stray 0x80, decoding
        // ends at 1 of 2 bytes, so nothing is cut.
        if (!IsWhiteSpace(DecodeNext(text, end)) || end != text.size())
            break;
        text = text.substr(0, start);
    }
    return text;
}

std::string_view Trim(std::string_view text, std::string_view characters)
{
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string_view TrimStart(std::string_view text, std::string_view characters)
{
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view characters)
{
    const std::size_t last = text.find_last_not_of(characters);
    return text.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty)
{
    return Split(text, std::string_view(&separator, 1), empty);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty)
{
    return SplitWith(text, separator.size(), empty,
                     [&](std::string_view rest) { return rest.find(separator); });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyParts empty)
{
    return SplitWith(text, 1, empty, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::vector<std::string> SplitLines(std::string_view text)
{
    // CR LF becomes LF first, or it would count as two line ends. Splitting keeps empty parts, so
    // there is at least one and `back()` is valid; an empty text gives no lines.
    std::vector<std::string> lines = SplitAny(Replace(text, "\r\n", "\n"), "\r\n");
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // The search resumes after each match and does not look into `to`: replacing "aa" by "b" in
    // "aaa" gives "ba". An empty `from` would be found at 0 forever, so it skips the loop.
    for (std::size_t found; !from.empty() && (found = text.find(from)) != std::string_view::npos;)
    {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    result.append(text);
    return result;
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), LowerCaseOf);
    return result;
}

std::string ToUpper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), UpperCaseOf);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, {}, LowerCaseOf, LowerCaseOf);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view start)
{
    return EqualsIgnoreCase(text.substr(0, start.size()), start);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view end)
{
    // The size check comes first because the subtraction would wrap for a shorter text.
    return text.size() >= end.size() && EqualsIgnoreCase(text.substr(text.size() - end.size()), end);
}

char32_t DecodeNext(std::string_view text, std::size_t& position)
{
    const auto lead = static_cast<unsigned char>(text[position++]);
    // The count of leading one bits is the length of the sequence: 0 for ASCII, 1 for a stray
    // continuation byte, 2 to 4 for a lead byte. Higher counts are rejected below.
    const int size = std::countl_one(lead);
    if (size == 0)
        return lead;

    const std::string_view tail = text.substr(position, static_cast<std::size_t>(size - 1));
    // `position` is now just past the lead byte and stays there on failure, so E2 82 without its
    // third byte gives two U+FFFD, one for each byte.
    if (std::ssize(tail) != size - 1 || !std::ranges::all_of(tail, IsContinuation))
        return ReplacementCharacter;

    // For E2 82 AC the mask 0x7F >> 3 leaves 2; then 2 << 6 | 2 is 0x82, and 0x82 << 6 | 0x2C is
    // U+20AC.
    char32_t character = lead & (0x7Fu >> size);
    for (const char byte : tail)
        character = character << ContinuationBits | (byte & 0x3F);
    // The size comparison rejects overlong forms, such as C0 AF for "/", which needs one byte; the
    // last test rejects encoded surrogates.
    if (size == 1 || EncodedSize(character) != size || !IsCharacter(character))
        return ReplacementCharacter;

    position += tail.size();
    return character;
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string characters;
    for (std::size_t position = 0; position < text.size();)
        characters += DecodeNext(text, position);
    return characters;
}

void AppendUtf8(std::string& text, char32_t character)
{
    constexpr char32_t LeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    if (!IsCharacter(character))
        character = ReplacementCharacter;

    // U+20AC has 2 following bytes: E0 | 2 is the lead E2, then shifts by 6 and 0 give 82 and AC.
    int following = EncodedSize(character) - 1;
    text += static_cast<char>(LeadMarks[following] | character >> (ContinuationBits * following));
    while (following-- > 0)
        text += static_cast<char>(0x80 | (character >> (ContinuationBits * following) & 0x3F));
}

std::string EncodeUtf8(std::u32string_view characters)
{
    std::string text;
    for (const char32_t character : characters)
        AppendUtf8(text, character);
    return text;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string units;
    for (const char32_t character : DecodeUtf8(text))
    {
        if (character < FirstSupplementary)
        {
            units += static_cast<char16_t>(character);
            continue;
        }
        // U+1F600 has the offset 0xF600: its upper ten bits, 0x3D, give D83D, and its lower ten,
        // 0x200, give DE00.
        const char32_t offset = character - FirstSupplementary;
        units += static_cast<char16_t>(HighSurrogates + (offset >> SurrogateBits));
        units += static_cast<char16_t>(LowSurrogates + offset % (1u << SurrogateBits));
    }
    return units;
}

std::string FromUtf16(std::u16string_view units)
{
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        char32_t character = units[i];
        // Past the end this is 0, which is no low surrogate, so a high surrogate in last place
        // counts as lone and `AppendUtf8` writes U+FFFD.
        const char32_t next = i + 1 < units.size() ? units[i + 1] : 0;
        if (character >= HighSurrogates && character < LowSurrogates && next >= LowSurrogates &&
            next < SurrogatesEnd)
        {
            character =
                FirstSupplementary + ((character - HighSurrogates) << SurrogateBits) + next - LowSurrogates;
            ++i;
        }
        AppendUtf8(text, character);
    }
    return text;
}

int Utf16Length(std::string_view text)
{
    int length = 0;
    for (std::size_t position = 0; position < text.size();)
        length += DecodeNext(text, position) < FirstSupplementary ? 1 : 2;
    return length;
}

std::string_view WithoutByteOrderMark(std::string_view text)
{
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    return text.starts_with(Mark) ? text.substr(Mark.size()) : text;
}

std::string Excerpt(std::string_view text, std::size_t longest)
{
    std::string excerpt;
    std::size_t position = 0;
    // The limit counts characters, not bytes, and the dots come on top: "ab", a line feed and "cd"
    // with a limit of 3 give "ab?...".
    for (std::size_t count = 0; position < text.size() && count < longest; ++count)
    {
        const char32_t character = DecodeNext(text, position);
        AppendUtf8(excerpt, character < U' ' || character == U'\x7F' ? U'?' : character);
    }
    return position < text.size() ? excerpt + "..." : excerpt;
}

} // namespace Orvane::Engine
