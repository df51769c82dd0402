/*
 * Looks up enumerators by number or by name, scanning the list from the front, so the first of
 * several equal entries wins.
 */
#include "engine/base/Enum.h"

#include "engine/base/Text.h"

#include <algorithm>

namespace Orvane::Engine
{

std::string_view EnumName(std::span<const Enumerator> enumerators, std::int64_t value)
{
    const auto found = std::ranges::find(enumerators, value, &Enumerator::value);
    return found == enumerators.end() ? std::string_view() : found->name;
}

std::optional<std::int64_t> ParseEnum(std::span<const Enumerator> enumerators, std::string_view text,
                                      LetterCase letterCase)
{
    text = Trim(text);
    for (const auto& [name, value] : enumerators)
    {
        if (letterCase == LetterCase::Ignore ? EqualsIgnoreCase(name, text) : name == text)
            return value;
    }
    // Reached only when no name matches; the number need not belong to an enumerator.
    return ParseNumber<std::int64_t>(text);
}

} // namespace Orvane::Engine
