#pragma once

#include "kernel/boot/upgrade/VersionComparer.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Takes stock of the cache folder for the file-list upgrade: on a thread of its own it hashes every file and
/// sorts the names into content files and log files. The stock may be read on the main thread once
/// `IsFilled` is true, and stays as it is until `Clear`. Names are relative to the cache folder, with '/'.
class LocalCacheManager
{
public:
    struct FileData
    {
        std::string name;
        std::string hash;
        std::int64_t size = 0;
    };

    static void Initialize() { FillCacheFileInfo(); }

    /// Ends a running scan, then starts a new one; returns at once.
    static void FillCacheFileInfo();
    static void Exit() { Clear(); }

    /// Ends a running scan first.
    static void Clear();
    static bool IsFilled();

    /// False, with an empty hash and 0, until the scan has finished or for a name it has not hashed.
    static bool FindCacheFile(std::string_view name, std::string& hash, std::int64_t& size);

    /// Adds to the data's delete list every content file that its file map does not name.
    static void FindDeleteFiles(VersionComparer::VersionData& versionData);

    static void DeleteResourceFiles();
    static void DeleteLogFiles();

    /// The content files; in the modes Online and Middle also the log files.
    static void DeleteVersionRelationFiles();

    static void Log();

    static const std::vector<std::string>& ResourceFiles();
    static const std::vector<std::string>& LogFiles();

    /// Logs, log files and the pack folder are never hashed.
    static bool IgnoreInfo(std::string_view name);
    static bool IsBundle(std::string_view name);
    static bool IsManifest(std::string_view name);

private:
    static void FillThread(const std::stop_token& stop, const std::string& root);
    static void AddFiles(const std::string& name);
    static void DeleteFiles(std::vector<std::string>& names, std::string_view message);
};

} // namespace Orvane
