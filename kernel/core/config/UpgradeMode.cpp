/*
 * Converts upgrade modes to lower-case words and back by their enumerator names; the plain
 * conversions fall back to `Test`, while the optional one reports an unknown word.
 */
#include "kernel/core/config/UpgradeMode.h"

#include "engine/base/Text.h"

namespace Orvane
{

using namespace Engine;

std::string ConvertUpgradeMode(UpgradeMode mode)
{
    // A value such as 7 has no name, so it becomes "test".
    return ToLower(EnumName(EnumName(mode).empty() ? UpgradeMode::Test : mode));
}

UpgradeMode ConvertUpgradeMode(std::string_view text)
{
    return FindUpgradeMode(text).value_or(UpgradeMode::Test);
}

std::optional<UpgradeMode> FindUpgradeMode(std::string_view text)
{
    for (const auto& [name, value] : Enumerators<UpgradeMode>())
    {
        if (EqualsIgnoreCase(Trim(text), name))
            return static_cast<UpgradeMode>(value);
    }
    return std::nullopt;
}

} // namespace Orvane
