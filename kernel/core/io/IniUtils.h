#pragma once

#include <string>
#include <string_view>

namespace Orvane
{

/// Reads and writes single keys of an INI file: "[section]" lines, each followed by "key=value" lines.
/// Both operations throw when the file does not exist.
class IniUtils
{
public:
    /// A new section goes to the top of the file and a new key to the top of its section. Returns 1.
    static int WritePrivateProfileString(std::string_view section, std::string_view key,
                                         std::string_view value, std::string_view filename);

    /// Appends the value, or else `defaultValue`, to `retval` and returns its length. `size` sets no limit.
    static int GetPrivateProfileString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue, std::string& retval, int size,
                                       std::string_view filename);
};

} // namespace Orvane
