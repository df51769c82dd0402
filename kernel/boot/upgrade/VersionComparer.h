#pragma once

#include "kernel/boot/upgrade/VersionAddressComparer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Reads the version file of the file-list upgrade, a list of every content file with its hash and size, and
/// compares it with the files in the cache folder.
class VersionComparer
{
public:
    struct FileData
    {
        bool isBundle = false;
        std::string name; ///< Relative to the cache folder.
        std::string hash;
        std::int64_t configSize = 0;
        std::int64_t manifestSize = 0; ///< Of a bundle's ".manifest" companion.
        std::int64_t fileSize = 0;
    };

    using PackData = VersionAddressComparer::PackData;

    struct VersionData : VersionAddressComparer::CommonData
    {
        int resourceVersion = 0;
        std::string resourcePath;
        std::vector<std::string> resourceUrls;
        std::vector<std::string> deleteList;
        std::vector<FileData> updateList;
        std::vector<FileData> fileList;
        Engine::OrderedMap<std::string, FileData> fileMap;

        /// root URL at `urlIndex` (the first when it is outside the list) + resource path + "/" + name.
        /// False, with an error, without a root URL or a name.
        bool ConcatDownloadUrl(int urlIndex, std::string_view name, std::string& url) const;

        /// Appends the file and, for a bundle, its manifest to the delete list.
        void MarkStale(const FileData& file);

        /// What the start needs from the list and it does not name, in words, or empty. A start that
        /// installs the pack needs its URL; one that updates needs a resource URL and path and a file; one
        /// with the switch off nothing more. A list cut short at a line end or with other bytes after a right
        /// head parses, and is told by this as far as it lacks one of these: a list cut among its files
        /// cannot be told from a shorter one.
        std::string Lack(bool installsPack) const;

        void Log() const;
    };

    /// Nothing for empty content, and nothing, with an error, for a list that cannot be used: a switch that
    /// is no boolean word, a version part or a size that is no number, a bundle line without its manifest
    /// size, or a file named twice.
    static std::optional<VersionData> CreateVersionData(std::string_view content);

    /// A line of at least three fields; false for fewer. Throws `std::invalid_argument` for a size that is no
    /// number or a bundle line of three fields.
    static bool ConvertFileData(std::string_view text, bool isBundle, FileData& data);

    /// Whether a name from the version file may be joined to the cache folder: not empty, not absolute, and
    /// without a "." or ".." part.
    static bool IsSafeName(std::string_view name);

    /// Both need the finished cache scan; false, marking nothing, without it.
    static bool CompareData(VersionData& localData, VersionData& serverData);
    static bool CompareLocalFileSize(VersionData& localData);

private:
    /// How another copy of a file stands against the listed one, by size and hash.
    enum class Match
    {
        Missing,
        Differs,
        Same,
    };

    static Match Matching(const FileData& file, const FileData* other);
    static Match CachedMatch(const FileData& file);
    /// A file that is missing is to be downloaded; one that differs is also stale.
    static void MarkUpdate(VersionData& data, const FileData& file, Match match);
};

} // namespace Orvane
