#pragma once

#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace Orvane
{

/// Joins and relates paths. Both "/" and "\" separate; what is put together here uses "/".
class PathUtils
{
public:
    static bool IsDirectorySeparator(char character);

    /// False for control characters and for " * : < > ? |.
    static bool IsValidCharacter(char32_t character);

    /// Keeps only the last of the separators at the end.
    static std::string FixTrailingDirectorySeparators(std::string_view path);

    /// A `path2` that begins with "/" stands alone.
    static std::string CombineSlash(std::string_view path1, std::string_view path2);

    /// Always joins, with exactly one "/".
    static std::string Combine(std::string_view a, std::string_view b);

    /// Matches whole names, ignoring case: "*" stands for any run of characters and "?" for one.
    static std::regex WildcardToRegex(std::string_view pattern);

    /// Returns the text as it is.
    static std::string NormalizeRelativePath(std::string_view relative, bool forceTrailingSlash = false);

    /// The folder part of the path; empty for a bare name.
    static std::string GetDirectoryName(std::string_view path);

    /// Whether `subDir` is `parentDir` or lies below it.
    static bool HasSubDirectory(std::string_view parentDir, std::string_view subDir);

    /// The full path of the nearest of `dir` and its ancestors that has this name, ignoring case.
    static std::optional<std::string> FindParentDirectoryWithName(std::string_view dir,
                                                                  std::string_view folderName);

    /// False when the paths name different drives.
    static bool CanMakeRelative(std::string_view absoluteParentPath, std::string_view absolutePath);

    /// The way from the parent to the path. Throws `std::invalid_argument` when their first segments differ.
    static std::string MakeRelative(std::string_view absoluteParentPath, std::string_view absolutePath);
    static std::optional<std::string> TryMakeRelative(std::string_view absoluteParentPath,
                                                      std::string_view absolutePath);

    /// Deletes everything in the folder. A failure reaches the caller.
    static void ClearDirectory(std::string_view path);
};

} // namespace Orvane
