/*
 * Reads, writes, copies, deletes and searches files through std::filesystem, and takes path
 * strings apart. The cache and bundle-resource variants turn a name into a path and pass it to the
 * plain file call, and saving text ends in SaveBytes. The create and delete helpers let exceptions
 * through, so that the saving and copying calls built on them can catch and log a failure in one
 * place. The name functions work on the text alone and do not ask whether a path exists.
 */
#include "kernel/core/io/FileUtils.h"

#include "engine/base/DateTime.h"
#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "engine/device/Launcher.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/CodeUtils.h"
#include "kernel/core/io/PathUtils.h"
#include "kernel/core/log/LogManager.h"

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

namespace fs = std::filesystem;

std::string WithSlashes(std::string_view path)
{
    return Replace(path, "\\", "/");
}

std::string BeforeLast(std::string_view text, char separator)
{
    // Without a separator rfind gives npos, and substr then returns the whole text.
    return std::string(text.substr(0, text.rfind(separator)));
}

std::string InCacheFolder(std::string_view filename)
{
    // An empty name stays empty, so that loading finds nothing and saving refuses it, instead of
    // either acting on the cache folder itself. The parts are joined as they are, with no
    // separator put between them.
    return filename.empty() ? "" : SystemConfig::CacheFolder() + std::string(filename);
}

std::string InBundleResFolder(std::string_view filename)
{
    return FileUtils::PathCombine(SystemConfig::BundleResFolder(), WithSlashes(filename));
}

void CopyOver(const fs::path& source, const fs::path& target)
{
    // A bare file name has an empty parent path, which CreateDirectory ignores.
    FileUtils::CreateDirectory(target.parent_path().string());
    fs::copy_file(source, target, fs::copy_options::overwrite_existing);
}

bool Overlap(std::string_view first, std::string_view second)
{
    // Resolving links and ".." first lets two spellings of one folder compare as the same. The
    // weak form also accepts a target that does not exist yet.
    const std::string a = fs::weakly_canonical(fs::absolute(first));
    const std::string b = fs::weakly_canonical(fs::absolute(second));
    // Both directions are tested, since either folder may be the outer one.
    return PathUtils::HasSubDirectory(a, b) || PathUtils::HasSubDirectory(b, a);
}

} // namespace

bool FileUtils::FileExists(std::string_view filename)
{
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code meansNo;
    return fs::is_regular_file(filename, meansNo);
}

bool FileUtils::DirectoryExists(std::string_view path)
{
    std::error_code meansNo;
    return fs::is_directory(path, meansNo);
}

std::string FileUtils::LoadFileText(std::string_view filename)
{
    return FileExists(filename) ? CodeUtils::FromUnicodeBytes(AsBytes(Files::Read(filename))) : "";
}

FileUtils::OptionalBytes FileUtils::LoadFileBytes(std::string_view filename)
{
    // Keeps a missing file, which gives no value, apart from an empty one, which gives an empty
    // vector.
    if (!FileExists(filename))
        return std::nullopt;
    const std::string content = Files::Read(filename);
    return OptionalBytes(std::in_place, content.begin(), content.end());
}

std::string FileUtils::LoadText(std::string_view filename)
{
    return LoadFileText(InBundleResFolder(filename));
}

FileUtils::OptionalBytes FileUtils::LoadBytes(std::string_view filename)
{
    return LoadFileBytes(InBundleResFolder(filename));
}

std::string FileUtils::LoadCacheFileText(std::string_view filename)
{
    return LoadFileText(InCacheFolder(filename));
}

FileUtils::OptionalBytes FileUtils::LoadCacheFileBytes(std::string_view filename)
{
    return LoadFileBytes(InCacheFolder(filename));
}

bool FileUtils::SaveText(std::string_view filename, std::string_view text)
{
    return SaveBytes(filename, AsBytes(text));
}

bool FileUtils::SaveBytes(std::string_view filename, std::span<const std::uint8_t> bytes)
{
    // An empty name is refused without a log entry, unlike the failures below.
    if (filename.empty())
        return false;
    try
    {
        // No file can take the place of such a folder, so it must not be deleted for one.
        if (const fs::path name = fs::path(filename).filename(); name.empty() || name == "." || name == "..")
            throw fs::filesystem_error("cannot write", filename, make_error_code(std::errc::is_a_directory));
        // Acts on a folder only; an existing file is left for the atomic write to replace.
        DeleteDirectory(filename);
        Files::WriteAtomically(filename, bytes);
        return true;
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
        return false;
    }
}

bool FileUtils::SaveCacheFileText(std::string_view filename, std::string_view text)
{
    return SaveText(InCacheFolder(filename), text);
}

bool FileUtils::SaveCacheFileBytes(std::string_view filename, std::span<const std::uint8_t> bytes)
{
    return SaveBytes(InCacheFolder(filename), bytes);
}

void FileUtils::CreateDirectory(std::string_view path)
{
    // An empty path is skipped because create_directories may report it as an error. A folder that
    // already exists is no failure.
    if (!path.empty())
        fs::create_directories(path);
}

void FileUtils::DeleteDirectory(std::string_view path)
{
    if (DirectoryExists(path))
        fs::remove_all(path);
}

void FileUtils::DeleteFile(std::string_view filename)
{
    if (FileExists(filename))
        fs::remove(filename);
}

void FileUtils::InitDirectory(std::string_view path)
{
    // A failure to clear is logged and not passed on, so the folder may still hold files
    // afterwards. A failure to create it does throw.
    ClearFileByDirectory(path);
    CreateDirectory(path);
}

void FileUtils::ClearFileByDirectory(std::string_view path)
{
    try
    {
        if (DirectoryExists(path))
            PathUtils::ClearDirectory(path);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Clear Directory Exception: {0}", error.what());
    }
}

void FileUtils::CopyDirectory(std::string_view srcPath, std::string_view destPath, bool clearDest)
{
    if (!DirectoryExists(srcPath))
        return;
    try
    {
        // Has to come before the deletion: clearing a target that contains the source would
        // destroy the source, and copying into a subfolder of the source would copy the copy.
        if (Overlap(srcPath, destPath))
            throw std::invalid_argument("One folder is, or contains, the other.");
        // Without clearing, files that exist only in the target survive next to the copied ones.
        if (clearDest)
            DeleteDirectory(destPath);
        CreateDirectory(destPath);
        fs::copy(srcPath, destPath, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Copy directory {0} to directory {1} exception: {2}", srcPath, destPath,
                                error.what());
    }
}

void FileUtils::CopyFile(std::string_view srcFile, std::string_view destFile)
{
    try
    {
        // Copying a file onto itself is an error for copy_file, and so ends up in the log.
        CopyOver(srcFile, destFile);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Copy file {0} to {1} exception: {2}", srcFile, destFile, error.what());
    }
}

void FileUtils::CopyFileToDirectory(std::string_view filename, std::string_view path)
{
    try
    {
        CopyOver(filename, PathCombine(path, GetFilename(filename)));
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Copy file {0} to directory {1} exception: {2}", filename, path,
                                error.what());
    }
}

std::optional<std::vector<std::string>> FileUtils::FindFilenameByDirectory(
    std::string_view path, const std::vector<std::string>& extensions)
{
    if (path.empty() || extensions.empty())
        return std::nullopt;
    try
    {
        // A search without matches returns this list empty, whereas a folder that is missing or
        // cannot be read returns no value.
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path))
        {
            // Taken from the last path segment alone, so a dot in a folder name does not count:
            // "v1.2/readme" has no extension. As the file's extension is lowered and the wanted
            // ones are not, ".PNG" in the list matches nothing.
            const std::string extension = ToLower(GetFileExtension(entry.path().filename().string()));
            // The type check keeps out folders with a matching name, such as "icons.png".
            if (entry.is_regular_file() && std::ranges::count(extensions, extension) > 0)
                found.push_back(entry.path());
        }
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::ranges::sort(found);
        return found;
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Find filename by directory {0} exception: {1}", path, error.what());
        return std::nullopt;
    }
}

std::optional<std::string> FileUtils::CreateUserFolder(std::string_view userId)
{
    if (userId.empty())
    {
        LogManager::Error("userId 不能为空");
        return std::nullopt;
    }
    // A separator would place the folder somewhere else, and a zero character would end the path
    // early in the system call.
    if (std::ranges::any_of(userId, PathUtils::IsDirectorySeparator) || userId.find('\0') != userId.npos)
    {
        LogManager::FormatError("userId is not a folder name: {0}", userId);
        return std::nullopt;
    }
    // Not guarded by a try block, so a failure to create the folder reaches the caller.
    CreateDirectory(InCacheFolder(fmt::format("{}_{}", userId, DateTime::Now().ToString("yyyyMMddHHmmss"))));
    // The id is random and not derived from the folder's name, so the folder cannot be found from
    // it.
    return boost::uuids::to_string(boost::uuids::random_generator()());
}

void FileUtils::OpenFile(std::string_view filename)
{
    Launcher::Current().Open(filename);
}

std::string FileUtils::GetDirectoryName(std::string_view filename)
{
    return BeforeLast(WithSlashes(filename), '/');
}

std::string FileUtils::GetParentPath(std::string_view path)
{
    // Trailing separators go first: "a/b/" gives "a" here, while GetDirectoryName gives "a/b".
    return GetDirectoryName(TrimEnd(path, "/\\"));
}

std::string FileUtils::GetFilename(std::string_view filename, char separator)
{
    // A name that ends in the separator has an empty last part, so "a/b/" gives "".
    return Split(WithSlashes(filename), separator).back();
}

std::string FileUtils::GetFilenameWithoutExtension(std::string_view filename, char separator)
{
    return GetFilePathWithoutExtension(GetFilename(filename, separator));
}

std::string FileUtils::GetFilePathWithoutExtension(std::string_view filename)
{
    // Cuts at the last dot alone: "a.tar.gz" becomes "a.tar".
    return BeforeLast(filename, '.');
}

std::string FileUtils::GetFileExtension(std::string_view filename)
{
    // Without a dot rfind gives npos; the minimum turns that into the text's size, where substr
    // returns "" instead of throwing.
    return std::string(filename.substr(std::min(filename.rfind('.'), filename.size())));
}

std::string FileUtils::GetPathWithoutEnds(std::string_view path, std::string_view ends)
{
    // An empty `ends` matches every path and removes nothing, so without the first test the loop
    // would not stop.
    while (!ends.empty() && path.ends_with(ends))
        path.remove_suffix(ends.size());
    return std::string(path);
}

std::string FileUtils::GetRelativePath(std::string_view srcPath, std::string_view referPath)
{
    // The closing slash makes the folder name match to its end: "Res" finds "Res/" in
    // "Assets/Res/ui/a.txt" and leaves "ui/a.txt", but does not match "Resources/a.txt".
    const std::string folder = fmt::format("{}{}", referPath, referPath.ends_with('/') ? "" : "/");
    const std::size_t start = srcPath.find(folder);
    return std::string(start == srcPath.npos ? srcPath : srcPath.substr(start + folder.size()));
}

std::string FileUtils::GetResourcesFilename(std::string_view filename)
{
    // The folder is cut off before the extension, so a file "ui/a.txt" in that folder becomes
    // "ui/a".
    return GetFilePathWithoutExtension(GetRelativePath(filename, SystemConfig::RES_BUNDLE_FOLDER));
}

std::string FileUtils::PathNormalize(std::string_view str)
{
    return ToLower(WithSlashes(str));
}

std::string FileUtils::PathCombine(std::string_view path1, std::string_view path2)
{
    return WithSlashes(PathUtils::CombineSlash(path1, path2));
}

std::string FileUtils::GetStreamPath(std::string_view filename)
{
    // On Android the combined path is returned without the scheme in front.
    const char* scheme = Device::GetPlatform() == Platform::Android ? "" : SystemConfig::FILE_HEAD;
    return scheme + PathCombine(SystemConfig::StreamFolder(), filename);
}

} // namespace Orvane
