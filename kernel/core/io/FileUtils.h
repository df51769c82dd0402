#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Whole files, text assets, folders and file names.
///
/// A source that is missing, or has an empty name, gives the empty text or no bytes without a message; a file
/// that exists but cannot be read throws. Saving, copying, clearing and searching log their failures.
/// Any thread may use the file operations; those that read assets belong to the main thread.
class FileUtils
{
public:
    using OptionalBytes = std::optional<std::vector<std::uint8_t>>;

    static bool FileExists(std::string_view filename);
    static bool DirectoryExists(std::string_view path);
    static bool StreamAssetExists(std::string_view filename);

    /// The text is read as UTF-8 unless a byte-order mark names another form.
    static std::string LoadFileText(std::string_view filename);
    static OptionalBytes LoadFileBytes(std::string_view filename);

    /// A file in the bundle-resource folder; an absolute name stands alone.
    static std::string LoadText(std::string_view filename);
    static OptionalBytes LoadBytes(std::string_view filename);

    static std::string LoadCacheFileText(std::string_view filename);
    static OptionalBytes LoadCacheFileBytes(std::string_view filename);

    /// A built-in resource, named without its extension.
    static std::string LoadResourceText(std::string_view filename);
    static OptionalBytes LoadResourceBytes(std::string_view filename);

    /// The asset at an address, loaded before the call returns.
    static std::string LoadAddressText(std::string_view key);
    static OptionalBytes LoadAddressBytes(std::string_view key);

    /// The text asset named by the last path segment, loaded from the asset bundles before the call returns
    /// and unloaded after reading.
    static std::string LoadBundleText(std::string_view filename);
    static OptionalBytes LoadBundleBytes(std::string_view filename);

    /// In release mode the bundle asset of the name, otherwise the built-in resource of the name without its
    /// extension.
    static std::string LoadModeText(std::string_view filename);
    static OptionalBytes LoadModeBytes(std::string_view filename);

    /// Replaces the file, or a folder that stands in its place, and creates its folders. When that fails, or
    /// the process dies, the old content stays whole. True when the file was written.
    static bool SaveText(std::string_view filename, std::string_view text);
    static bool SaveBytes(std::string_view filename, std::span<const std::uint8_t> bytes);
    static bool SaveCacheFileText(std::string_view filename, std::string_view text);
    static bool SaveCacheFileBytes(std::string_view filename, std::span<const std::uint8_t> bytes);

    /// These do nothing when there is nothing to do, and throw when they fail.
    static void CreateDirectory(std::string_view path);
    static void DeleteDirectory(std::string_view path);
    static void DeleteFile(std::string_view filename);

    /// Empties the folder, or creates it.
    static void InitDirectory(std::string_view path);
    static void ClearFileByDirectory(std::string_view path);

    /// Copies overwrite. Folders of which one is, or contains, the other are refused.
    static void CopyDirectory(std::string_view srcPath, std::string_view destPath, bool clearDest = true);
    static void CopyFile(std::string_view srcFile, std::string_view destFile);
    static void CopyFileToDirectory(std::string_view filename, std::string_view path);

    /// The sorted paths of the files in and below the folder whose extension, in lower case and with its dot,
    /// is one of these. Nothing for an empty argument or after a failure.
    static std::optional<std::vector<std::string>> FindFilenameByDirectory(
        std::string_view path, const std::vector<std::string>& extensions);

    /// Creates "<userId>_<time>" in the cache folder and returns a new unique id. A user id that is empty or
    /// holds a separator is logged and gives nothing.
    static std::optional<std::string> CreateUserFolder(std::string_view userId);

    /// Hands the path to the platform's opener.
    static void OpenFile(std::string_view filename);
    static void OpenDirectory(std::string_view path) { OpenFile(path); }

    /// These turn "\" into "/", and give the whole text when it holds no separator.
    static std::string GetDirectoryName(std::string_view filename);
    static std::string GetParentPath(std::string_view path);
    static std::string GetFilename(std::string_view filename, char separator = '/');
    static std::string GetFilenameWithoutExtension(std::string_view filename, char separator = '/');

    /// These cut at the last "." of the whole text; the extension includes it.
    static std::string GetFilePathWithoutExtension(std::string_view filename);
    static std::string GetFileExtension(std::string_view filename);

    /// Removes `ends` for as long as the path ends with it.
    static std::string GetPathWithoutEnds(std::string_view path, std::string_view ends = "/");

    /// What follows the first occurrence of the folder `referPath`; all of `srcPath` without one.
    static std::string GetRelativePath(std::string_view srcPath, std::string_view referPath);

    /// The name by which a file of the bundle-resource folder is loaded.
    static std::string GetResourcesFilename(std::string_view filename);

    /// In lower case, with "/".
    static std::string PathNormalize(std::string_view str);

    /// An absolute `path2` stands alone.
    static std::string PathCombine(std::string_view path1, std::string_view path2);

    /// The URL of a streaming asset.
    static std::string GetStreamPath(std::string_view filename);
};

} // namespace Orvane
