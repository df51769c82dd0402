#pragma once

#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

struct CharacterStyle
{
    float size = 0.0f;
    /// Stands in for the text's own colour, whose alpha still applies.
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    /// An index into `StyledText::links`, or -1.
    int link = -1;
};

struct StyledCharacter
{
    char32_t code = 0;
    CharacterStyle style;
};

struct StyledText
{
    std::vector<StyledCharacter> characters;
    /// The ids of the links, in order.
    std::vector<std::string> links;

    static StyledText FromPlain(std::string_view text, const CharacterStyle& style);

    /// Knows <b>, <i>, <u>, <size=24>, <color=#RRGGBB> (also with AA, or a plain colour's name) and
    /// <link="id">, each with its closing tag, and <br>. Anything else is shown as it stands.
    static StyledText FromMarkup(std::string_view text, const CharacterStyle& style);
};

} // namespace Orvane::Engine
