#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

/// The files that ship with the application as they are: "streaming/" in the content folder. Paths are
/// relative to it. Any thread may use them.
class StreamingAssets
{
public:
    /// Ends with "/".
    static std::string Folder();
    static std::string PathOf(std::string_view path);

    static bool FileExists(std::string_view path);
    static bool FolderExists(std::string_view path);

    /// Throws when the file cannot be read.
    static std::string Read(std::string_view path);

    /// The sorted paths of all files in and below a folder. Throws when it cannot be listed.
    static std::vector<std::string> ListFiles(std::string_view folder);
};

} // namespace Orvane::Engine
