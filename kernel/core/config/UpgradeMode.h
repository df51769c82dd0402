#pragma once

#include "engine/base/Enum.h"

#include <optional>

namespace Orvane
{

/// The track of the update server that the app follows.
enum class UpgradeMode
{
    Program = 0,
    Test = 1,
    Data = 5,
    Middle = 10,
    Online = 15,
};
ORVANE_ENUM(UpgradeMode, Program, Test, Data, Middle, Online)

/// The word for a mode in files and URLs, which is its name in lower case; "test" for any other value.
std::string ConvertUpgradeMode(UpgradeMode mode);

/// Ignores case and white space around the word; any other text gives `Test`.
UpgradeMode ConvertUpgradeMode(std::string_view text);

/// The mode that a word names, read as `ConvertUpgradeMode` reads it; none for any other text.
std::optional<UpgradeMode> FindUpgradeMode(std::string_view text);

} // namespace Orvane
