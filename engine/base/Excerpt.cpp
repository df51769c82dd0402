#include "engine/base/Excerpt.h"

#include "engine/base/Text.h"

#include <utility>

namespace Orvane::Engine
{
namespace
{

/// Controls, and the formatting characters that reorder or hide text on a terminal.
bool IsUnprintable(char32_t character)
{
    return character < U' ' || (character >= U'\x7F' && character <= U'\x9F') ||
           (character >= U'\u200B' && character <= U'\u200F') ||
           (character >= U'\u202A' && character <= U'\u202E') ||
           (character >= U'\u2060' && character <= U'\u206F') || character == U'\uFEFF' ||
           character == ReplacementCharacter;
}

} // namespace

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
            spacePending = kept > 0;
            continue;
        }
        const bool unprintable = IsUnprintable(character);
        if (unprintable && afterUnprintable && !spacePending)
            continue;
        afterUnprintable = unprintable;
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
