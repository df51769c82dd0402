/*
 * Keeps an index of the files in the cache folder, built by a background scan. `FillCacheFileInfo`
 * starts the thread, which records hashes and sizes and sorts names into resource and log lists,
 * then raises a flag that hands everything over. Lookups and deletions do nothing until that flag
 * is up, so the lists need no lock. `Clear` stops and joins the scan before it empties the lists.
 * The version comparison uses the index to find unchanged files and to list those that a new
 * version no longer names.
 */
#include "kernel/boot/upgrade/LocalCacheManager.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "kernel/boot/upgrade/ManifestUtils.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Utils.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace Orvane
{

using namespace Engine;

namespace
{

namespace fs = std::filesystem;

struct State
{
    /// Set, with release, after the scan's last write; cleared only while no scan runs.
    std::atomic<bool> filled = false;
    // Name prefixes, compared without regard to case, that make a file a resource.
    std::vector<std::string> matcher{"assets"};
    std::vector<std::string> resourceFiles;
    std::vector<std::string> logFiles;
    OrderedMap<std::string, LocalCacheManager::FileData> fileInfo;
    std::jthread thread;
};

State& Cache()
{
    return Immortal<State>();
}

bool IsResource(std::string_view name)
{
    return std::ranges::any_of(
        Cache().matcher, [name](const std::string& prefix) { return StartsWithIgnoreCase(name, prefix); });
}

/// Hashes one file; nothing when it yields no entry.
std::optional<LocalCacheManager::FileData> HashFile(const fs::path& path, const std::string& name)
{
    LocalCacheManager::FileData data{
        .name = name, .hash = {}, .size = static_cast<std::int64_t>(fs::file_size(path))};
    const std::string fullPath = path.generic_string();
    // Three cases: a file outside the bundles is hashed by its content, a manifest keeps an empty
    // hash, and any other bundle takes the hash that `ManifestUtils` finds for it. A bundle
    // without one gets no entry, so `FindCacheFile` reports it as absent.
    if (!LocalCacheManager::IsBundle(name))
        data.hash = Utils::BuildFileMD5(fullPath);
    else if (!LocalCacheManager::IsManifest(name) && !ManifestUtils::FindAssetBundleHash(fullPath, data.hash))
    {
        LogManager::Error("LocalCacheManager find an incomplete bundle file: " + Excerpt(fullPath));
        return std::nullopt;
    }
    return data;
}

} // namespace

bool LocalCacheManager::IgnoreInfo(std::string_view name)
{
    // These files get no hash and no entry in `fileInfo`. Log files are still listed by
    // `AddFiles`; pack files end up in neither list.
    return StartsWithIgnoreCase(name, "log") || StartsWithIgnoreCase(name, "pack");
}

bool LocalCacheManager::IsBundle(std::string_view name)
{
    return StartsWithIgnoreCase(name, "assets");
}

bool LocalCacheManager::IsManifest(std::string_view name)
{
    return name.ends_with(SystemConfig::BUNDLE_DETAIL_EXTENSION);
}

void LocalCacheManager::AddFiles(const std::string& name)
{
    // A name that matches no prefix is put in neither list, so the delete methods here leave that
    // file alone.
    if (IsResource(name))
        Cache().resourceFiles.push_back(name);
    else if (StartsWithIgnoreCase(name, "log"))
        Cache().logFiles.push_back(name);
}

void LocalCacheManager::FillCacheFileInfo()
{
    // Joins an earlier scan first, so two threads never write the lists at once.
    Clear();
    // The folder is read on the calling thread and copied into the new one, which also receives
    // its own stop token as the first argument.
    Cache().thread = std::jthread(&LocalCacheManager::FillThread, SystemConfig::CacheFolder());
}

void LocalCacheManager::FillThread(const std::stop_token& stop, const std::string& root)
{
    State& state = Cache();
    std::error_code error;
    fs::recursive_directory_iterator entry(root, error);
    if (error)
        LogManager::FormatError("LocalCacheManager cannot list the cache folder( {0} ): {1}", root,
                                error.message());
    // The error code ends the loop when the listing itself fails, while a problem with a single
    // file is caught inside and skips only that file. The stop request is looked at between files,
    // so a join may wait for one file's hash.
    for (; !error && entry != fs::recursive_directory_iterator() && !stop.stop_requested();
         entry.increment(error))
    {
        try
        {
            if (!entry->is_regular_file())
                continue;
            // Names are relative to the cache folder: with the root "/cache/", the file
            // "/cache/assets/ui" becomes "assets/ui". The prefix tests depend on this, and
            // `DeleteFiles` puts the folder in front again.
            const std::string name = Replace(entry->path().generic_string(), root, "");
            if (!IgnoreInfo(name))
                if (std::optional<FileData> data = HashFile(entry->path(), name))
                    state.fileInfo.insert_or_assign(name, std::move(*data));
            // Runs even when the file got no entry, so an incomplete bundle still counts as a
            // resource file and can be deleted.
            AddFiles(name);
        }
        catch (const std::exception& failure)
        {
            LogManager::FormatError("LocalCacheManager skips the file( {0} ): {1}",
                                    Excerpt(entry->path().generic_string()), failure.what());
        }
    }
    if (error)
        LogManager::FormatError("LocalCacheManager stops the scan of the cache folder( {0} ): {1}", root,
                                error.message());
    // A stopped scan leaves the flag down, so its partial lists are not taken for a full index. A
    // scan that ended with a listing error does go on and hands over what it collected.
    if (stop.stop_requested())
        return;
    // Logged before the lists are handed over: from then on the main thread may change them.
    LogManager::Info(fmt::format("Fill cache file info finish, infoCount={0} resCount={1} logCount={2}",
                                 state.fileInfo.size(), state.resourceFiles.size(), state.logFiles.size()));
    state.filled.store(true, std::memory_order_release);
}

void LocalCacheManager::Clear()
{
    State& state = Cache();
    if (state.thread.joinable())
    {
        // The scan writes the lists without a lock, so they may be emptied only after the thread
        // has ended.
        state.thread.request_stop();
        state.thread.join();
    }
    state.filled.store(false, std::memory_order_relaxed);
    state.fileInfo.clear();
    state.resourceFiles.clear();
    state.logFiles.clear();
}

bool LocalCacheManager::IsFilled()
{
    // Pairs with the release store at the end of the scan: whoever reads true here also sees all
    // that the scan wrote.
    return Cache().filled.load(std::memory_order_acquire);
}

bool LocalCacheManager::FindCacheFile(std::string_view name, std::string& hash, std::int64_t& size)
{
    // Both results are reset first, so a false return leaves an empty hash and size 0. A manifest
    // returns true with an empty hash.
    hash.clear();
    size = 0;
    if (!IsFilled())
        return false;
    const FileData* data = Cache().fileInfo.TryGet(std::string(name));
    if (!data)
        return false;
    hash = data->hash;
    size = data->size;
    return true;
}

void LocalCacheManager::FindDeleteFiles(VersionComparer::VersionData& versionData)
{
    if (!IsFilled())
        return;
    for (const std::string& name : Cache().resourceFiles)
    {
        // A manifest is looked up under its bundle's name: "assets/ui" plus the extension is
        // tested as "assets/ui", so it stays or goes with the bundle. The delete list still
        // receives the full file name.
        const std::string key =
            IsManifest(name) ? name.substr(0, name.rfind(SystemConfig::BUNDLE_DETAIL_EXTENSION)) : name;
        if (!versionData.fileMap.contains(key))
            versionData.deleteList.push_back(name);
    }
}

void LocalCacheManager::DeleteFiles(std::vector<std::string>& names, std::string_view message)
{
    if (names.empty())
        return;
    // Counted before the list is emptied, for the log line. Emptying it makes a second call return
    // at once, with nothing deleted or logged.
    const std::size_t count = names.size();
    for (const std::string& name : names)
        FileUtils::DeleteFile(SystemConfig::CacheFolder() + name);
    names.clear();
    LogManager::Info(std::string(message) + std::to_string(count));
}

void LocalCacheManager::DeleteResourceFiles()
{
    if (IsFilled())
        DeleteFiles(Cache().resourceFiles, "Delete local resource files count=");
}

void LocalCacheManager::DeleteLogFiles()
{
    if (IsFilled())
        DeleteFiles(Cache().logFiles, "Delete local log files count=");
}

void LocalCacheManager::DeleteVersionRelationFiles()
{
    DeleteResourceFiles();
    // In the other modes the log files survive a version change.
    if (SystemSwitch::IsOnlineMode() || SystemSwitch::IsMiddleMode())
        DeleteLogFiles();
}

void LocalCacheManager::Log()
{
    if (!IsFilled())
    {
        LogManager::Debug("LocalCacheManager fill thread unfinished!");
        return;
    }
    const State& state = Cache();
    LogManager::Debug("-----LocalCacheManager Log-----");
    LogManager::FormatDebug("--cache file info count: {0}", state.fileInfo.size());
    for (const auto& [name, data] : state.fileInfo)
        LogManager::FormatDebug("----file( {0} ) hash( {1} ) size={2}", Excerpt(name), Excerpt(data.hash),
                                data.size);
    LogManager::FormatDebug("--resource file count: {0}", state.resourceFiles.size());
    for (const std::string& name : state.resourceFiles)
        LogManager::FormatDebug("----res( {0} )", Excerpt(name));
    LogManager::FormatDebug("--log file count: {0}", state.logFiles.size());
    for (const std::string& name : state.logFiles)
        LogManager::FormatDebug("----log( {0} )", Excerpt(name));
}

const std::vector<std::string>& LocalCacheManager::ResourceFiles()
{
    // Returns the live list without looking at the flag, so callers need `IsFilled()` to be true
    // first; a later `Clear` or delete empties the same list. The same holds for `LogFiles`.
    return Cache().resourceFiles;
}

const std::vector<std::string>& LocalCacheManager::LogFiles()
{
    return Cache().logFiles;
}

} // namespace Orvane
