#pragma once

#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// Small values of the user that outlive the process, in a file under the device's home folder. Each change
/// is written at once; when that fails, it is logged and the value still holds for this run. Any thread may
/// use it.
class Preferences
{
public:
    static bool Has(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);

    /// These tell whether the change reached the disk.
    static bool SetString(std::string_view key, std::string_view value);
    static bool SetInt(std::string_view key, int value);
    static bool Delete(std::string_view key);
};

} // namespace Orvane::Engine
