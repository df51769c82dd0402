/*
 * Fills the bundle cache from the files that ship with the app, so that their content need not be
 * fetched remotely. FirstBundles must run first: it collects the shipped catalogs in
 * `ms_Catalogs`, and its answer tells the caller whether to start a warm-up. Both warm-ups begin
 * with PrepareWarmup, which loads those catalogs and then empties the list. WarmupCache then
 * matches shipped files to remote bundles through `ms_InfoMap` and copies them, whereas
 * WarmupDownload requests one key after another. Once the saved preference exists, FirstBundles
 * answers false at once.
 */
#include "engine/base/Digest.h"
#include "engine/base/Text.h"
#include "engine/content/Catalogs.h"
#include "engine/content/Downloads.h"
#include "engine/content/StreamingAssets.h"
#include "engine/device/Preferences.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"

#include <filesystem>
#include <fstream>
#include <unordered_set>

// The first start after installation: the catalogs and bundles that ship with the app warm the bundle cache.

namespace Orvane
{

using namespace Engine;

namespace
{

namespace fs = std::filesystem;

constexpr std::string_view mc_System = "Addresses ";
constexpr char mc_BundleFolder[] = "bundles/";
constexpr std::string_view mc_CatalogExtension = ".json";
constexpr std::string_view mc_BundleExtension = ".bundle";

/// The streaming-assets files below "bundles/"; nothing, with the error line, when they cannot be listed.
std::optional<std::vector<std::string>> ListBuiltInFiles()
{
    try
    {
        // A missing folder gives an empty list, not nullopt. FirstBundles relies on the
        // difference: an empty list settles the first start for good, while a failed listing
        // leaves it open for the next start.
        if (!StreamingAssets::FolderExists(mc_BundleFolder))
            return std::vector<std::string>();
        return StreamingAssets::ListFiles(mc_BundleFolder);
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Get bundle file list exception: ") + error.what());
        return std::nullopt;
    }
}

// Accepts both kinds of slash: "bundles/ui/a.bundle" gives "a.bundle", a path without a slash
// comes back whole, and one that ends in a slash gives an empty string.
std::string LastPathPart(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

Routine UpgradeUtils::FirstBundles(Action<bool> ended)
{
    if (Preferences::Has(mc_First))
    {
        CallEnded(ended, false);
        co_return;
    }
    // Cleared first so that a repeated call does not list the same catalogs twice.
    ms_Catalogs.clear();
    std::error_code ignored;
    // An error is ignored here because CopyBundle creates its folders again and reports a failure
    // then.
    fs::create_directories(SystemConfig::CacheBundlePath(), ignored);
    const std::optional<std::vector<std::string>> files = ListBuiltInFiles();
    if (!files)
    {
        CallEnded(ended, false);
        co_return;
    }
    for (const std::string& path : *files)
    {
        if (!path.starts_with(mc_BundleFolder) || !path.ends_with(mc_CatalogExtension))
            continue;
        const std::string fullPath = SystemConfig::StreamFolder() + path;
        ms_Catalogs.push_back(fullPath);
        LogManager::Info("Found the catalog: " + fullPath);
    }
    // With no shipped catalog there is nothing to warm, so the preference is saved right away;
    // when some are found, saving is left until after the warm-up.
    const bool found = !ms_Catalogs.empty();
    if (!found)
        FirstSave();
    CallEnded(ended, found);
}

Routine UpgradeUtils::PrepareWarmup(std::shared_ptr<bool> failed)
{
    const Handle<Locator> initialization = AddressManager::InitHandle();
    co_await initialization;
    if (ms_Catalogs.empty())
    {
        co_await NextFrame{};
        co_return;
    }
    // The loop suspends at each load, so it walks a copy that changes to the static list cannot
    // disturb.
    const std::vector<std::string> catalogs = ms_Catalogs;
    for (const std::string& path : catalogs)
    {
        const Handle<Locator> load = Catalogs::Load(path);
        LogManager::Info(std::string(mc_System) + "load warmup catalog: " + path);
        co_await load;
        if (!load.Succeeded())
        {
            LogManager::Error(std::string(mc_System) + "load warmup catalog failed: " + load.Error());
            load.Release();
            *failed = true;
            // Leaving here keeps `ms_Catalogs` filled, since the list is cleared only after every
            // catalog has loaded.
            co_return;
        }
    }
    co_await NextFrame{};
    ms_Catalogs.clear();
    co_await NextFrame{};
    co_await NextFrame{};
}

// The order matters: the shipped catalogs must be loaded before FillRemoteInfos reads the
// locators, and the map must be filled before the files are matched against it. A catalog that
// fails to load ends the routine without saving the preference, so the next start tries again.
Routine UpgradeUtils::WarmupCache(Action<> ended)
{
    const auto failed = std::make_shared<bool>(false);
    const Routine prepared = PrepareWarmup(failed);
    co_await prepared;
    if (*failed)
    {
        CallEnded(ended);
        co_return;
    }
    FillRemoteInfos();
    LogManager::Info("Warmup prepare copy info count: " + std::to_string(ms_InfoMap.size()));
    if (ms_InfoMap.empty())
    {
        FirstSave();
        CallEnded(ended);
        co_return;
    }
    const std::vector<std::string> files = ListBuiltInFiles().value_or(std::vector<std::string>());
    if (!files.empty())
    {
        ProgressAssistant::ProgressRollback();
        int copiedFiles = 0;
        const int total = static_cast<int>(files.size());
        const std::uint64_t timestamp = ClientConfig::Timestamp();
        for (const std::string& path : files)
        {
            const std::string filename = LastPathPart(path);
            const CatalogParser::BundleInfo* info = ms_InfoMap.TryGet(filename);
            // A file is copied only when its bare name is also the name of a remote bundle; the
            // folder it lies in below "bundles/" plays no part in the match.
            if (!path.starts_with(mc_BundleFolder) || !path.ends_with(mc_BundleExtension) || !info)
                continue;
            CopyBundle(path, *info, timestamp);
            ++copiedFiles;
            ProgressStatus(copiedFiles, total, FIRST_INFO);
            LogManager::FormatInfo("Bundle copied( {0} / {1} ): {2}", copiedFiles, total, filename);
            // Yielding after each copy lets the bar redraw; files that are passed over cost no
            // frame.
            co_await NextFrame{};
        }
        LogManager::Info("All bundle files have been copied: " + std::to_string(copiedFiles));
    }
    ms_InfoMap.clear();
    // Saved only after the loop, so an app closed halfway starts the warm-up afresh next time, and
    // CopyBundle then overwrites what it finds.
    FirstSave();
    CallEnded(ended);
}

// Bundle "ui" with hash "ab12" goes to "ui/ab12/__data" with "__info" beside it. The data is
// written and verified first and the info file last, and every failure is thrown to the one
// handler, which removes both files.
bool UpgradeUtils::CopyBundle(const std::string& path, const CatalogParser::BundleInfo& info,
                              std::uint64_t timestamp)
{
    const fs::path folder = fs::path(SystemConfig::CacheBundlePath()) / info.bundleName / info.fileHash;
    const fs::path dataFile = folder / CACHE_DATA;
    const fs::path infoFile = folder / CACHE_INFO;
    try
    {
        fs::create_directories(folder);
        LogManager::Info("Bundle cache path: " + folder.generic_string());
        std::ifstream source(StreamingAssets::PathOf(path), std::ios::binary);
        std::ofstream data(dataFile, std::ios::binary | std::ios::trunc);
        if (!source || !data)
            throw std::runtime_error("the files cannot be opened");
        // The entry counts as downloaded, so it must hold exactly the bytes that the catalog names.
        Digest digest(Digest::Algorithm::Sha256);
        std::vector<char> buffer(mc_CopyBuffer);
        // The last read usually falls short and fails, yet its bytes still count, hence the test
        // of gcount. A file of 200,000 bytes is read as 81,920, 81,920 and 36,160, and the next
        // read returns 0 and ends the loop.
        while (source.read(buffer.data(), std::ssize(buffer)) || source.gcount() > 0)
        {
            const std::string_view piece(buffer.data(), static_cast<std::size_t>(source.gcount()));
            digest.Add(piece);
            data.write(piece.data(), std::ssize(piece));
        }
        // Closing writes out what is still buffered, so the stream's state is meaningful only
        // afterwards. The source is tested with bad() because reaching the end of the file has
        // already set its fail bit.
        data.close();
        if (source.bad() || !data)
            throw std::runtime_error("the copy is incomplete");
        // The catalog's hash is both the folder name and the expected SHA-256 text, and the
        // comparison is between strings, so the hex form must match exactly.
        if (digest.FinishHex() != info.fileHash)
            throw std::runtime_error("the bytes differ from the catalog's hash");
        std::ofstream text(infoFile, std::ios::binary | std::ios::trunc);
        // Four lines: with timestamp 1000 they read "-1", "1000", "1" and "__data".
        text << "-1\n" << timestamp << "\n1\n" << CACHE_DATA << "\n";
        text.close();
        if (!text)
            throw std::runtime_error("the info file cannot be written");
        return true;
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Copy bundle file( {0} ) exception: {1}", LastPathPart(path), error.what());
        std::error_code ignored;
        // The streams were declared inside the try block, so they are already closed here and the
        // files can be deleted. The error_code overloads keep a failed removal from throwing out
        // of the handler.
        fs::remove(dataFile, ignored);
        fs::remove(infoFile, ignored);
        return false;
    }
}

Routine UpgradeUtils::WarmupDownload(Action<> ended)
{
    const auto failed = std::make_shared<bool>(false);
    const Routine prepared = PrepareWarmup(failed);
    co_await prepared;
    if (*failed)
    {
        CallEnded(ended);
        co_return;
    }
    std::vector<std::string> keys;
    FillRemoteKeys(keys);
    LogManager::Info("Warmup prepare cache keys count: " + std::to_string(keys.size()));
    if (keys.empty())
    {
        CallEnded(ended);
        co_return;
    }
    ProgressAssistant::ProgressRollback();
    const int total = static_cast<int>(keys.size());
    int warmed = 0;
    // One download runs at a time. A key that fails is not counted and does not stop the others,
    // and its handle is released like the rest.
    for (const std::string& key : keys)
    {
        const AnyHandle download = Downloads::Start({key});
        while (!download.IsDone())
            co_await NextFrame{};
        if (download.Succeeded())
        {
            ++warmed;
            ProgressStatus(warmed, total, FIRST_INFO);
            LogManager::FormatInfo("Warmup cache( {0} / {1} ) succeeded( {2} )", warmed, total, key);
        }
        download.Release();
        co_await NextFrame{};
    }
    LogManager::Info("Warmup cache completed: " + std::to_string(warmed));
    CallEnded(ended);
}

void UpgradeUtils::FillRemoteInfos()
{
    ms_InfoMap.clear();
    std::unordered_set<std::string> seen;
    for (const Locator& locator : Catalogs::Locators())
        for (const std::string& key : locator->Keys())
        {
            // A key that occurs in several catalogs is looked up only in the first one that lists
            // it.
            if (!seen.insert(key).second)
                continue;
            for (const Location& location : locator->Locate(key))
            {
                // Entries without options are passed over because the bundle name and hash are
                // read from them.
                if (!location->internalId.starts_with(AddressManager::REMOTE_PREFIX) || !location->options)
                    continue;
                std::string filename = LastPathPart(location->internalId);
                // The first location with a given file name wins, and later ones do not replace
                // it.
                if (filename.empty() || ms_InfoMap.contains(filename))
                    continue;
                ms_InfoMap.try_emplace(filename,
                                       CatalogParser::BundleInfo{filename, location->Options().bundleName,
                                                                 location->Options().hash});
            }
        }
}

// Bundles are told apart by the part of the file name that ExtractBundleHash returns, so many keys
// pointing into one bundle yield a single entry.
void UpgradeUtils::FillRemoteKeys(std::vector<std::string>& keys)
{
    std::unordered_set<std::string> bundles;
    for (const Locator& locator : Catalogs::Locators())
        for (const std::string& key : locator->Keys())
            for (const Location& location : locator->Locate(key))
            {
                if (!location->internalId.starts_with(AddressManager::REMOTE_PREFIX))
                    continue;
                const std::optional<std::string> name = ExtractBundleHash(location->internalId);
                if (!name || name->empty())
                    continue;
                if (bundles.insert(*name).second)
                {
                    keys.push_back(key);
                    // Leaves only the innermost loop, so a key is added at most once. If it leads
                    // to new bundles a and b, only a is recorded, and b remains open for a later
                    // key that locates it.
                    break;
                }
            }
}

void UpgradeUtils::FirstSave()
{
    // FirstBundles asks only whether the entry exists, so the value itself carries no meaning
    // there.
    Preferences::SetInt(mc_First, 1);
}

// Cuts at the first dot after the last slash: "x/ab12.bundle" gives "ab12" and "x/a.b.bundle"
// gives "a". A name without a dot, or starting with one, is returned whole. Without a slash the
// result is nullopt, and a trailing slash gives an empty string; FillRemoteKeys skips both.
std::optional<std::string> UpgradeUtils::ExtractBundleHash(const std::string& internalID)
{
    const std::size_t slash = internalID.rfind('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const std::string rest = internalID.substr(slash + 1);
    const std::size_t dot = rest.find('.');
    return dot != std::string::npos && dot >= 1 ? rest.substr(0, dot) : rest;
}

} // namespace Orvane
