#pragma once

#include <string_view>

namespace Orvane
{

/// Starts other applications and logs whether that worked. An empty path does nothing.
class SystemProcessUtils
{
public:
    static void OpenExternalApp(std::string_view path);

    /// Opens the file with its default application.
    static void OpenExternalFile(std::string_view path);
};

} // namespace Orvane
