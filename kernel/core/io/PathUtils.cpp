#include "kernel/core/io/PathUtils.h"

#include "engine/base/Text.h"

#include <algorithm>
#include <filesystem>

namespace Orvane
{

using namespace Engine;

namespace
{

namespace fs = std::filesystem;

constexpr std::string_view Separators = "/\\";

std::string WithSlashes(std::string_view path)
{
    return Replace(path, "\\", "/");
}

fs::path FullName(std::string_view folder)
{
    const fs::path full = fs::absolute(folder.empty() ? "." : WithSlashes(folder)).lexically_normal();
    return full.has_filename() ? full : full.parent_path();
}

std::string_view DriveOf(std::string_view path)
{
    path = Trim(path, Separators);
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string_view();
}

std::vector<std::string> SegmentsOf(std::string_view path)
{
    return SplitAny(TrimEnd(path, Separators), Separators);
}

} // namespace

bool PathUtils::IsDirectorySeparator(char character)
{
    return Separators.find(character) != std::string_view::npos;
}

bool PathUtils::IsValidCharacter(char32_t character)
{
    return character >= U' ' && std::u32string_view(U"\"*:<>?|").find(character) == std::u32string_view::npos;
}

std::string PathUtils::FixTrailingDirectorySeparators(std::string_view path)
{
    std::string fixed(TrimEnd(path, Separators));
    if (fixed.size() < path.size())
        fixed += path.back();
    return fixed;
}

std::string PathUtils::CombineSlash(std::string_view path1, std::string_view path2)
{
    if (path2.empty())
        return std::string(path1);
    if (path1.empty() || path2.starts_with('/'))
        return std::string(path2);
    return fmt::format("{}{}{}", path1, IsDirectorySeparator(path1.back()) ? "" : "/", path2);
}

std::string PathUtils::Combine(std::string_view a, std::string_view b)
{
    return WithSlashes(fmt::format("{}/{}", TrimEnd(a, Separators), TrimStart(b, Separators)));
}

std::regex PathUtils::WildcardToRegex(std::string_view pattern)
{
    constexpr std::string_view special = "\\^$.|+()[]{}";
    constexpr std::string_view oneUtf8Character = "[^\x80-\xBF][\x80-\xBF]*";

    std::string expression = "^";
    for (const char character : pattern)
    {
        if (character == '*')
            expression += ".*";
        else if (character == '?')
            expression += oneUtf8Character;
        else if (special.find(character) != std::string_view::npos)
            expression += {'\\', character};
        else
            expression += character;
    }
    return std::regex(expression + '$', std::regex::icase);
}

std::string PathUtils::NormalizeRelativePath(std::string_view relative, bool)
{
    return std::string(relative);
}

std::string PathUtils::GetDirectoryName(std::string_view path)
{
    return fs::path(WithSlashes(path)).parent_path();
}

bool PathUtils::HasSubDirectory(std::string_view parentDir, std::string_view subDir)
{
    const fs::path parent = FullName(parentDir);
    const fs::path sub = FullName(subDir);
    return std::mismatch(parent.begin(), parent.end(), sub.begin(), sub.end()).first == parent.end();
}

std::optional<std::string> PathUtils::FindParentDirectoryWithName(std::string_view dir,
                                                                  std::string_view folderName)
{
    for (fs::path folder = FullName(dir); folder.has_relative_path(); folder = folder.parent_path())
    {
        if (EqualsIgnoreCase(folder.filename().string(), folderName))
            return folder;
    }
    return std::nullopt;
}

bool PathUtils::CanMakeRelative(std::string_view absoluteParentPath, std::string_view absolutePath)
{
    return EqualsIgnoreCase(DriveOf(absoluteParentPath), DriveOf(absolutePath));
}

std::string PathUtils::MakeRelative(std::string_view absoluteParentPath, std::string_view absolutePath)
{
    if (auto relative = TryMakeRelative(absoluteParentPath, absolutePath))
        return *relative;
    throw std::invalid_argument("No common directory found.");
}

std::optional<std::string> PathUtils::TryMakeRelative(std::string_view absoluteParentPath,
                                                      std::string_view absolutePath)
{
    const std::vector<std::string> parent = SegmentsOf(absoluteParentPath);
    const std::vector<std::string> path = SegmentsOf(absolutePath);
    const auto [parentRest, pathRest] = std::ranges::mismatch(parent, path, EqualsIgnoreCase);
    if (parentRest == parent.begin())
        return std::nullopt;

    std::vector<std::string> way(parent.end() - parentRest, "..");
    way.insert(way.end(), pathRest, path.end());
    return Join(way, "/");
}

void PathUtils::ClearDirectory(std::string_view path)
{
    if (path.empty())
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(path))
        fs::remove_all(entry);
}

} // namespace Orvane
