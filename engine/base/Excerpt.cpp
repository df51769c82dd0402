/*
 * Makes text of unknown content fit to show, decoding it one character at a time and writing it
 * out again as UTF-8. `Printable` keeps the layout and length of a text, while `Excerpt` folds it
 * into one short line; both share one notion of what cannot be shown.
 */
#include "engine/base/Excerpt.h"

#include "engine/base/Text.h"

#include <algorithm>
#include <utility>

namespace Orvane::Engine
{
namespace
{

/// Controls, and the formatting characters that reorder or hide text on a terminal.
bool IsUnprintable(char32_t character)
{
    // The replacement character counts as well, so one already in the text joins a run like any
    // other.
    return character < U' ' || (character >= U'\x7F' && character <= U'\x9F') ||
           (character >= U'\u200B' && character <= U'\u200F') ||
           (character >= U'\u202A' && character <= U'\u202E') ||
           (character >= U'\u2060' && character <= U'\u206F') || character == U'\uFEFF' ||
           character == ReplacementCharacter;
}

bool IsPlainAscii(char character)
{
    return (character >= ' ' && character <= '~') || character == '\n' || character == '\t';
}

} // namespace

std::string Printable(std::string_view text)
{
    // Plain ASCII needs no decoding and is copied as it is.
    if (std::ranges::all_of(text, IsPlainAscii))
        return std::string(text);
    std::string printable;
    printable.reserve(text.size());
    for (std::size_t position = 0; position < text.size();)
    {
        // `DecodeNext` moves `position` on; the loop has no step of its own.
        const char32_t character = DecodeNext(text, position);
        const bool kept = character == U'\n' || character == U'\t' ||
                          (!IsUnprintable(character) && character != U'\u2028' && character != U'\u2029');
        AppendUtf8(printable, kept ? character : ReplacementCharacter);
    }
    return printable;
}

std::string Excerpt(std::string_view text, std::size_t limit)
{
    constexpr std::string_view Cut = "\u2026";
    std::string excerpt;
    std::size_t kept = 0;
    bool spacePending = false;
    bool afterUnprintable = false;
    for (std::size_t position = 0; position < text.size();)
    {
        const char32_t character = DecodeNext(text, position);
        if (IsWhiteSpace(character))
        {
            // A space is only noted here and written before the next kept character, so white
            // space at either end leaves no trace.
            spacePending = kept > 0;
            continue;
        }
        const bool unprintable = IsUnprintable(character);
        // White space between two unprintable characters splits the run, and each part gets its
        // own mark.
        if (unprintable && afterUnprintable && !spacePending)
            continue;
        afterUnprintable = unprintable;
        // A pending space counts with the character after it: with a limit of 3, "ab cd" would
        // need 4 at the "c" and becomes "ab…". The mark of the cut comes on top of the limit.
        if (kept + (spacePending ? 2 : 1) > limit)
            return excerpt.append(Cut);
        if (std::exchange(spacePending, false))
        {
            excerpt += ' ';
            ++kept;
        }
        AppendUtf8(excerpt, unprintable ? ReplacementCharacter : character);
        ++kept;
    }
    return excerpt;
}

} // namespace Orvane::Engine
