/*
 * Reads animation settings out of a separated name, and strips text down to letters and digits.
 * `GetTextureInfo` offers each part to every field in turn, and the prefix decides which one takes
 * it.
 */
#include "kernel/core/text/NamingConventionUtils.h"

#include "engine/base/Text.h"

#include <unicode/uchar.h>

namespace Orvane
{

using namespace Engine;

namespace
{

template <class T>
void ReadField(std::string_view part, std::string_view prefix, T& field)
{
    // Matching at the very start keeps "MF-16" and "FPS-12" away from the "F-" field.
    if (!part.starts_with(prefix))
        return;
    // An unreadable number keeps the value so far: "F-8_F-x" leaves 8, while "F-8_F-9" gives 9.
    if constexpr (std::is_arithmetic_v<T>)
        field = ParseNumber<T>(part.substr(prefix.size())).value_or(field);
    else
        field = part.substr(prefix.size());
}

} // namespace

NamingConventionUtils::AnimTextureInfo NamingConventionUtils::GetTextureInfo(std::string_view name,
                                                                             char separator)
{
    AnimTextureInfo info;
    for (const std::string& part : Split(name, separator))
    {
        ReadField(part, "N-", info.name);
        ReadField(part, "F-", info.frames);
        ReadField(part, "MF-", info.maxFrames);
        ReadField(part, "FPS-", info.fps);
        ReadField(part, "S-", info.speed);
    }
    return info;
}

std::string NamingConventionUtils::ConvertValidString(std::string_view s)
{
    std::u32string characters = DecodeUtf8(s);
    // Tests whole code points, since single bytes of a multi-byte letter would not pass as
    // letters. "run_01" becomes "run01".
    std::erase_if(characters, [](char32_t character) { return !u_isalnum(static_cast<UChar32>(character)); });
    return EncodeUtf8(characters);
}

} // namespace Orvane
