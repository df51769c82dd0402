/*
 * Runs the content update as a chain of downloads: the control file sets the upgrade mode, the
 * verify file tells whether the cached version list still holds, the version file lists what to
 * delete and fetch, and the listed files or a new application pack follow. The static methods
 * share one State; UpgradeInitializer starts the chain, drives Tick from OnUpdate and ends it.
 * Files that fail are gathered in State and queued again by Tick, which also notices when the
 * count of saved files is complete. Callbacks carry the number of their run, so those of an ended
 * run do nothing.
 */
#include "kernel/boot/upgrade/UpgradeManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Device.h"
#include "engine/base/Digest.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "kernel/boot/Driver.h"
#include "kernel/boot/GameInitializer.h"
#include "kernel/boot/upgrade/LocalCacheManager.h"
#include "kernel/boot/upgrade/RunDownloads.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/boot/upgrade/UpgradeParameterManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/platform/ApplicationPackManager.h"
#include "kernel/core/pools/ListPool.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/download/HttpDownloader.h"
#include "kernel/ui/progress/ProgressAssistant.h"

#include <mutex>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::size_t mc_VerifyFields = 2;

/// A file as the version file lists it.
struct Listed
{
    std::int64_t size = 0;
    /// The size of a bundle's manifest is only counted, as the comparison with the cache does.
    bool sized = true;
    /// The MD5 digest of a plain file; empty for a bundle and its manifest, whose hash is the manifest's.
    std::string digest;
};

struct State
{
    /// Counts the runs begun, so that the callbacks of an ended one can tell that they are stale.
    int run = 0;
    bool tickFailure = true;
    int savedCount = 0;
    // -1 means that no batch is under way. Tick takes 0 or more as a batch, so 0 here would count
    // as finished at once, since `savedCount` is 0 as well.
    int totalCount = -1;
    // Shared by the retries of the text files, the pack and the update files. The text and pack
    // downloads set it back to 0 on success, so that one file's tries are not charged to the next.
    int redownloadCount = 0;
    std::int64_t currentSize = 0;
    // Bytes of the batch's files already on disk, by their real length; `currentSize` is this plus
    // the bytes of the running download.
    std::int64_t savedSize = 0;
    std::int64_t totalSize = 0;

    Action<std::int64_t, std::int64_t> progress;
    UpgradeManager::UpgradeFiles fileProgress;
    UpgradeConfigUtils::UpgradeSwitch switchFunc;
    UpgradeConfigUtils::UpgradeFailure failure;
    UpgradeConfigUtils::UpgradeFinished finished;
    UpgradeConfigUtils::PackUrlShow packUrlShow;
    UpgradeConfigUtils::PackSaved packFinished;

    Ref<UpgradeInitializer> initializer;
    RoutineHandle localCoroutine;
    RoutineHandle serverCoroutine;

    std::string versionCache;
    // The server's verify text, held back until its version list has arrived. Written earlier, it
    // would match at the next start and vouch for the older list still in the cache.
    std::string verifyCache;
    // The pack's URL, version and extension live here because a retry calls DownloadPackFile
    // through a plain function pointer, which takes no arguments.
    std::string packUrlCache;
    std::string packVersion;
    std::string packExtension;

    // Guards `failureFiles` and nothing else in this struct.
    std::mutex locker;
    std::vector<std::string> failureFiles;
    OrderedMap<std::string, std::string> updateFiles;
    /// What the version file says of each file of `updateFiles`: a body of another size, or of a plain file
    /// with another digest, is not the file. An empty body is whole where the list gives the size 0.
    OrderedMap<std::string, Listed> listed;
};

State& Upgrade()
{
    return Immortal<State>();
}

std::string CachePath(std::string_view name)
{
    return SystemConfig::CacheFolder() + std::string(name);
}

} // namespace

// Exit raises the run number and drops the initializer, so a callback of an ended run fails the
// first test even after a new Initialize has set another initializer.
bool UpgradeManager::IsCurrent(int run)
{
    return Upgrade().run == run && Upgrade().initializer;
}

void UpgradeManager::Initialize(Ref<UpgradeInitializer> initializer,
                                UpgradeConfigUtils::UpgradeFinished finished,
                                Action<std::int64_t, std::int64_t> progress, UpgradeFiles fileProgress,
                                UpgradeConfigUtils::UpgradeFailure failure,
                                UpgradeConfigUtils::PackUrlShow showPackUrl,
                                UpgradeConfigUtils::PackSaved packFinished)
{
    State& state = Upgrade();
    // A second call while a run is active changes nothing, and its callbacks are dropped. Exit has
    // to come between two runs.
    if (state.initializer)
        return;
    ++state.run;
    state.initializer = initializer;
    state.finished = std::move(finished);
    state.progress = std::move(progress);
    state.fileProgress = std::move(fileProgress);
    state.failure = std::move(failure);
    state.packUrlShow = std::move(showPackUrl);
    state.packFinished = std::move(packFinished);
    Clear();
    HttpDownloader::RegisterDownloadProgress([run = state.run](std::int64_t current, std::int64_t total) {
        State& now = Upgrade();
        if (now.run != run)
            return;
        // With 600 bytes saved, 300 of the running file and a total of 1000, this gives 900; the
        // cap keeps it from passing the total. It is set before `progress` is called, because
        // UpgradeInitializer::UpgradeProgress may read it back through GetRealUpgradeProgress.
        now.currentSize = std::min(current + now.savedSize, now.totalSize);
        if (now.progress)
            now.progress(current, total);
    });
    DownloadControlFile();
}

void UpgradeManager::Exit()
{
    State& state = Upgrade();
    if (state.localCoroutine.IsRunning())
        LogManager::Info("UpgradeManager compare local coroutine off");
    if (state.serverCoroutine.IsRunning())
        LogManager::Info("UpgradeManager compare server coroutine off");
    state.localCoroutine.Stop();
    state.serverCoroutine.Stop();
    state.localCoroutine = {};
    state.serverCoroutine = {};
    Clear();
    // From here on, the callbacks of pending downloads and timers see another number and do
    // nothing. The progress callback registered in Initialize is not taken back here and relies on
    // this too.
    ++state.run;
    state.finished = {};
    state.progress = {};
    state.fileProgress = {};
    state.switchFunc = {};
    state.failure = {};
    state.packUrlShow = {};
    state.packFinished = {};
    state.initializer = nullptr;
    state.versionCache.clear();
    state.verifyCache.clear();
    state.packUrlCache.clear();
    state.packVersion.clear();
}

// Leaves the callbacks, the run number and the cached texts alone, so UpgradeFinishedImpl can
// still report the end after Tick has called this.
void UpgradeManager::Clear()
{
    State& state = Upgrade();
    state.redownloadCount = 0;
    state.savedCount = 0;
    state.totalCount = -1;
    state.currentSize = 0;
    state.savedSize = 0;
    state.totalSize = 0;
    state.tickFailure = true;
    state.updateFiles.clear();
    state.listed.clear();
    const std::lock_guard guard(state.locker);
    state.failureFiles.clear();
}

void UpgradeManager::ReUpgrade()
{
    if (Upgrade().initializer)
        LogManager::FormatInfo("UpgradeManager reUpgrade: {0}", Clock::Seconds());
}

int UpgradeManager::GetCurrentFileCount()
{
    return Upgrade().savedCount;
}

int UpgradeManager::GetTotalFileCount()
{
    return Upgrade().totalCount;
}

std::int64_t UpgradeManager::GetCurrentUpgradeSize()
{
    return Upgrade().currentSize;
}

std::int64_t UpgradeManager::GetTotalUpgradeSize()
{
    return Upgrade().totalSize;
}

float UpgradeManager::GetRealUpgradeProgress()
{
    const State& state = Upgrade();
    // Before a batch the total is 0, and this test avoids the division. Later, 900 of 1200 bytes
    // give 0.75.
    if (state.totalSize < 1)
        return 0.0f;
    return static_cast<float>(static_cast<double>(state.currentSize) / static_cast<double>(state.totalSize));
}

void UpgradeManager::TickFailureOn()
{
    Upgrade().tickFailure = true;
}

void UpgradeManager::TickFailureOff()
{
    Upgrade().tickFailure = false;
}

void UpgradeManager::ShowFailureInfo(const std::string& info)
{
    LogManager::Error(info);
    // The action is copied first, so a callback that ends the run, and with it clears
    // State::failure, does not destroy the action while it is executing.
    if (const auto failure = Upgrade().failure)
        failure(info);
}

void UpgradeManager::EndRedownloads(std::string_view kind, void (*download)())
{
    LogManager::Error(
        fmt::format("UpgradeManager failed to download {0} file limit( {1} )", kind, mc_RedownloadLimit));
    // Hands the download itself over as the action, so the same file can be tried again from
    // there. Zeroing the count gives that later start a full set of tries.
    Driver::NotReachableNetwork(Action<>(download));
    Upgrade().redownloadCount = 0;
}

void UpgradeManager::RedownloadFile(std::string_view kind, void (*download)())
{
    State& state = Upgrade();
    if (state.redownloadCount >= mc_RedownloadLimit)
        return EndRedownloads(kind, download);
    ++state.redownloadCount;
    LogManager::Warning(
        fmt::format("UpgradeManager redownload {0} file count( {1} )", kind, state.redownloadCount));
    // The run number is taken now and checked when the timer fires; without it a download could
    // start after Exit.
    TimerManager::AddTimer(mc_RedownloadInterval, [run = state.run, download] {
        if (IsCurrent(run))
            download();
    });
}

void UpgradeManager::DownloadTextFile(std::string_view kind, const std::string& url, void (*retry)(),
                                      std::function<void(const std::string&, int)> use)
{
    const int run = Upgrade().run;
    // `kind` is a view and the retry may run after this call has returned, so the lambda keeps a
    // string of its own.
    const auto redownload = [kind = std::string(kind), retry] { RedownloadFile(kind, retry); };
    RunDownloads::Text(
        {"UpgradeManager", kind, &ShowFailureInfo, &IsCurrent}, run, url,
        [use = std::move(use), run](const std::string& text) { use(text, run); }, redownload, redownload);
}

void UpgradeManager::DownloadControlFile()
{
    const std::string url = UpgradeConfigUtils::GetControlUpgradeUrl();
    DownloadTextFile("control", url, &DownloadControlFile, [](const std::string& text, int) {
        const std::optional<UpgradeMode> mode = FindUpgradeMode(text);
        if (!mode)
        {
            ShowFailureInfo(fmt::format(
                "UpgradeManager download control file is unusable: its {} bytes name no upgrade mode",
                text.size()));
            RedownloadFile("control", &DownloadControlFile);
            return;
        }
        LogManager::Info("UpgradeManager download control file finished( " + Excerpt(text) + " )");
        Upgrade().redownloadCount = 0;
        // The mode must change before DownloadVerifyFile, which picks its URL by the mode in
        // force.
        SystemSwitch::SwitchUpgradeMode(*mode);
        SystemSwitch::SaveSwitch();
        DownloadVerifyFile();
    });
    if (!url.empty())
        LogManager::Debug("UpgradeManager start the download control file: " + url);
}

void UpgradeManager::DownloadVerifyFile()
{
    // An older text must not survive: when the cached list proves current, CompareVerify leaves
    // this empty, and CompareLocalRoutine then writes no verify file.
    Upgrade().verifyCache.clear();
    const std::string url = UpgradeConfigUtils::GetVerifyUpgradeUrl();
    DownloadTextFile("verify", url, &DownloadVerifyFile, [](const std::string& text, int) {
        LogManager::Info("UpgradeManager download verify file finished( " + Excerpt(text) + " )");
        Upgrade().redownloadCount = 0;
        CompareVerify(text);
    });
    if (!url.empty())
        LogManager::Debug("UpgradeManager start the download verify file: " + url);
}

void UpgradeManager::CompareVerify(const std::string& serverVerify)
{
    State& state = Upgrade();
    const std::string cachedVerify =
        FileUtils::LoadFileText(CachePath(UpgradeConfigUtils::GetVerifyFilename()));
    if (!cachedVerify.empty())
    {
        const std::vector<std::string> cached = Split(cachedVerify, ',');
        const std::vector<std::string> server = Split(serverVerify, ',');
        if (cached.size() < mc_VerifyFields || server.size() < mc_VerifyFields)
        {
            ShowFailureInfo("UpgradeManager compare verify file detial length is not enough!");
            DownloadVersionFile();
            return;
        }
        // The first two comma-separated fields decide, compared as text; further fields are
        // ignored. "17,ab,x" and "17,ab,y" count as equal, "17,ab" and "017,ab" do not.
        if (cached[0] == server[0] && cached[1] == server[1])
        {
            state.versionCache = FileUtils::LoadFileText(CachePath(UpgradeConfigUtils::GetVersionFilename()));
            // Without the list that the verify file vouches for, there is nothing to compare the cache with.
            if (!state.versionCache.empty())
            {
                state.localCoroutine = state.initializer->StartRoutine(CompareLocalRoutine(state.run));
                return;
            }
        }
    }
    state.verifyCache = serverVerify;
    DownloadVersionFile();
}

void UpgradeManager::DownloadVersionFile()
{
    const std::string url = UpgradeConfigUtils::GetVersionUpgradeUrl();
    DownloadTextFile("version", url, &DownloadVersionFile, [](const std::string& text, int run) {
        LogManager::Info("UpgradeManager download version file finished length( " +
                         std::to_string(Utf16Length(text)) + " )");
        const std::optional<VersionData> data = VersionComparer::CreateVersionData(text);
        if (!data)
        {
            ShowFailureInfo("UpgradeManager download version file is unusable!");
            RedownloadFile("version", &DownloadVersionFile);
            return;
        }
        // A list cut short or followed by other bytes parses; what it fails to name tells it, before it is
        // saved or compared.
        const bool installsPack =
            data->upgradeSwitch && UpgradeConfigUtils::CompareApplicationVersion(data->clientVersion);
        // The pack decision is made the same way as later in the two comparison routines, so Lack
        // judges the list by the path it will take.
        if (const std::string lack = data->Lack(installsPack); !lack.empty())
        {
            ShowFailureInfo("UpgradeManager download version file is unusable: it names " + lack);
            RedownloadFile("version", &DownloadVersionFile);
            return;
        }
        State& state = Upgrade();
        state.redownloadCount = 0;
        state.versionCache = text;
        const std::string cached =
            FileUtils::LoadFileText(CachePath(UpgradeConfigUtils::GetVersionFilename()));
        // Without an earlier list the new one is stored at once and checked against the cached
        // files. Otherwise the old text goes to CompareServerRoutine, which stores the new one
        // after the comparison.
        if (cached.empty())
        {
            UpgradeConfigUtils::SaveVersionFile(text);
            state.localCoroutine = state.initializer->StartRoutine(CompareLocalRoutine(run));
        }
        else
            state.serverCoroutine = state.initializer->StartRoutine(CompareServerRoutine(run, cached));
    });
    if (!url.empty())
        LogManager::Info("UpgradeManager start the download version file: " + url);
}

Routine UpgradeManager::CompareLocalRoutine(int run)
{
    State& state = Upgrade();
    if (state.versionCache.empty())
    {
        ShowFailureInfo("UpgradeManager no cached version data than in the compare local cache directory!");
        co_return;
    }
    // Polls until LocalCacheManager, started in UpgradeInitializer::OnCreate, reports that it is
    // filled; the comparison below would otherwise work on an incomplete record of the cache.
    while (!LocalCacheManager::IsFilled())
        co_await NextFrame{};
    LocalCacheManager::Log();
    // The waits spread the work over several frames. The run can end during one of them, which is
    // why IsCurrent is asked before the list is applied.
    co_await NextFrame{};
    UpgradeConfigUtils::SaveVerifyFile(state.verifyCache);
    state.verifyCache.clear();
    co_await NextFrame{};
    std::optional<VersionData> data = VersionComparer::CreateVersionData(state.versionCache);
    if (!data)
    {
        ShowFailureInfo("UpgradeManager cached version file is unusable!");
        DownloadVersionFile();
        co_return;
    }
    co_await NextFrame{};
    if (const auto report = state.switchFunc)
        report(data->upgradeSwitch);
    co_await NextFrame{};
    if (data->upgradeSwitch)
    {
        // A new pack replaces the file update: on this path ApplyVersionData is not reached and
        // the finished callback is not called.
        if (UpgradeConfigUtils::CompareApplicationVersion(data->clientVersion))
        {
            ApplyUpgradePackData(*data);
            co_return;
        }
        VersionComparer::CompareLocalFileSize(*data);
    }
    else
        data->Log();
    co_await NextFrame{};
    if (data->upgradeSwitch)
        data->Log();
    co_await NextFrame{};
    if (!IsCurrent(run))
        co_return;
    if (data->upgradeSwitch)
        ApplyVersionData(*data);
    else
    {
        // With the switch off no listed file is fetched or deleted, yet the server addresses and
        // the client version are stored and the parameter file is requested before the end is
        // reported.
        DetachDataToCacheFile(*data);
        LogManager::Info("UpgradeManager switch off finished.");
        UpgradeFinishedImpl();
    }
}

// `cachedVersion` is taken by value because the coroutine outlives the download callback that
// starts it; a reference would dangle after the first wait.
Routine UpgradeManager::CompareServerRoutine(int run, std::string cachedVersion)
{
    State& state = Upgrade();
    if (state.versionCache.empty())
    {
        ShowFailureInfo("UpgradeManager at the time of comparison not cached server version data!");
        co_return;
    }
    while (!LocalCacheManager::IsFilled())
        co_await NextFrame{};
    LocalCacheManager::Log();
    co_await NextFrame{};
    // A cached list that cannot be read is compared as an empty one: the cache then decides alone.
    VersionData local = VersionComparer::CreateVersionData(cachedVersion).value_or(VersionData{});
    std::optional<VersionData> server = VersionComparer::CreateVersionData(state.versionCache);
    if (!server)
    {
        ShowFailureInfo("UpgradeManager at the time of comparison not cached server version data!");
        co_return;
    }
    co_await NextFrame{};
    if (const auto report = state.switchFunc)
        report(server->upgradeSwitch);
    co_await NextFrame{};
    if (server->upgradeSwitch)
    {
        if (UpgradeConfigUtils::CompareApplicationVersion(server->clientVersion))
        {
            UpgradeConfigUtils::SaveVerifyFile(state.verifyCache);
            UpgradeConfigUtils::SaveVersionFile(state.versionCache);
            ApplyUpgradePackData(*server);
            co_return;
        }
        VersionComparer::CompareData(local, *server);
        co_await NextFrame{};
    }
    // Both texts are stored before the files are fetched. If the run breaks off, the next start
    // finds equal verify fields and takes CompareLocalRoutine, where CompareLocalFileSize checks
    // the cache against the list.
    UpgradeConfigUtils::SaveVerifyFile(state.verifyCache);
    UpgradeConfigUtils::SaveVersionFile(state.versionCache);
    state.verifyCache.clear();
    state.versionCache.clear();
    co_await NextFrame{};
    local.Log();
    co_await NextFrame{};
    server->Log();
    co_await NextFrame{};
    if (!IsCurrent(run))
        co_return;
    if (server->upgradeSwitch)
        ApplyVersionData(*server);
    else
    {
        DetachDataToCacheFile(*server);
        LogManager::Info("UpgradeManager switch off finished.");
        UpgradeFinishedImpl();
    }
}

void UpgradeManager::ApplyUpgradePackData(const VersionData& data)
{
    State& state = Upgrade();
    LocalCacheManager::DeleteVersionRelationFiles();
    if (state.initializer)
        state.initializer->InformUpgradePack();
    state.packVersion = data.clientVersion;
    const std::string identifier = Device::ApplicationIdentifier();
    std::string url;
    if (!data.FindPackUrl(identifier, url))
    {
        ShowFailureInfo("UpgradeManager can't find the android pack file download url: " + identifier);
        return;
    }
    if (!SystemSwitch::AutoUpgradePack())
    {
        if (const auto show = state.packUrlShow)
            show(url);
        return;
    }
    LogManager::FormatInfo("UpgradeManager start the download {0} android pack file: {1}", identifier,
                           Excerpt(url));
    state.packUrlCache = url;
    state.packExtension = FileUtils::GetFileExtension(url);
    DownloadPackFile();
}

void UpgradeManager::DownloadPackFile()
{
    const std::string url = Upgrade().packUrlCache;
    if (url.empty())
    {
        ShowFailureInfo("UpgradeManager can't find the pack file download url!");
        return;
    }
    LogManager::Info("UpgradeManager start the download pack file: " + Excerpt(url));
    const State& state = Upgrade();
    const std::string path = UpgradeConfigUtils::PreparePackFile(state.packVersion, state.packExtension);
    if (path.empty())
        return RedownloadFile("pack", &DownloadPackFile);
    HttpDownloader::DownloadToFile(
        url, path, UpgradeAddressManager::PackLimit(),
        RunDownloads::Written(
            state.run,
            [path](std::int64_t length) {
                if (length == 0)
                {
                    ShowFailureInfo("UpgradeManager download pack file is empty!");
                    FileUtils::DeleteFile(path);
                    RedownloadFile("pack", &DownloadPackFile);
                    return;
                }
                LogManager::Info("UpgradeManager download pack file finished length( " +
                                 std::to_string(length) + " )");
                Upgrade().redownloadCount = 0;
                if (const auto saved = Upgrade().packFinished)
                    saved(path);
            },
            &IsCurrent),
        RunDownloads::FileFailure(
            state.run,
            [](const std::string& info, bool tooLarge) {
                ShowFailureInfo("UpgradeManager download pack file failure: " + info);
                // Another try would bring the same body.
                if (tooLarge)
                    EndRedownloads("pack", &DownloadPackFile);
                else
                    RedownloadFile("pack", &DownloadPackFile);
            },
            &IsCurrent));
}

void UpgradeManager::ApplyVersionData(VersionData& data)
{
    State& state = Upgrade();
    state.savedCount = 0;
    state.totalCount = -1;
    state.currentSize = 0;
    state.savedSize = 0;
    state.totalSize = 0;

    if (!data.deleteList.empty())
    {
        std::size_t deleted = 0;
        for (const std::string& name : data.deleteList)
        {
            // Names come from the version list and are joined to the cache folder, so one that
            // does not pass IsSafeName is skipped while the rest go on.
            if (!VersionComparer::IsSafeName(name))
            {
                LogManager::Error("UpgradeManager refuses to delete the file: " + Excerpt(name));
                continue;
            }
            FileUtils::DeleteFile(CachePath(name));
            ++deleted;
        }
        data.deleteList.clear();
        LogManager::Info("UpgradeManager delete local file count=" + std::to_string(deleted));
    }

    if (data.updateList.empty())
        LogManager::Info("UpgradeManager don't need to be updated");
    else
    {
        // Returning here leaves `totalCount` at -1, so Tick does not report the update as
        // finished, and the addresses and client version of this list are not stored.
        if (data.resourceUrls.empty())
        {
            ShowFailureInfo(fmt::format("UpgradeManager has no root url for the {0} files to update!",
                                        data.updateList.size()));
            return;
        }
        int urlIndex = 0;
        for (const VersionComparer::FileData& file : data.updateList)
        {
            // Moves to the next root URL and wraps round, raising the index before its use: with
            // three roots the files get 1, 2, 0, 1 and so on. With one root the index stays 0.
            urlIndex = urlIndex + 1 >= std::ssize(data.resourceUrls) ? 0 : urlIndex + 1;
            std::string url;
            if (!VersionComparer::IsSafeName(file.name))
            {
                LogManager::Error("UpgradeManager refuses to update the file: " + Excerpt(file.name));
                continue;
            }
            if (!data.ConcatDownloadUrl(urlIndex, file.name, url))
                continue;
            state.updateFiles.insert_or_assign(file.name, url);
            state.listed.insert_or_assign(
                file.name, Listed{file.configSize, true, file.isBundle ? std::string() : file.hash});
            state.totalSize += file.configSize;
            if (file.isBundle)
            {
                // A bundle brings a second file, its manifest, under the same URL plus the
                // extension. A bundle of 5000 bytes with a manifest of 300 adds two entries and
                // 5300 bytes.
                state.updateFiles.insert_or_assign(file.name + SystemConfig::BUNDLE_DETAIL_EXTENSION,
                                                   url + SystemConfig::BUNDLE_DETAIL_EXTENSION);
                state.listed.insert_or_assign(file.name + SystemConfig::BUNDLE_DETAIL_EXTENSION,
                                              Listed{file.manifestSize, false, {}});
                state.totalSize += file.manifestSize;
            }
        }
        LogManager::FormatInfo(
            "UpgradeManager prepare update local file srcCount={0} realCount={1} total={2} size={3}KB",
            data.updateList.size(), state.updateFiles.size(), state.totalSize,
            static_cast<double>(state.totalSize) / 1024.0);
    }

    // Counted from the map and not from the list: refused names are left out and a bundle counts
    // twice. With the list's size, Tick could wait for files that were not queued.
    const int files = static_cast<int>(state.updateFiles.size());
    if (files == 0)
        UpgradeFinishedImpl();
    else
    {
        state.totalCount = files;
        QueueUpdateFiles();
    }
    DetachDataToCacheFile(data);
}

void UpgradeManager::DetachDataToCacheFile(const VersionData& data)
{
    UpgradeConfigUtils::SaveServerInfoFile(data.serverIPs, data.serverPorts);
    UpgradeConfigUtils::SaveClientVersionFile(data.clientVersion);
    UpgradeParameterManager::DownloadParameterFile();
}

void UpgradeManager::QueueUpdateFiles()
{
    State& state = Upgrade();
    {
        // The lock ends with this block: AddFailureFile takes the same mutex, which one thread
        // cannot lock twice, should a failure be reported while the files are being queued.
        const std::lock_guard guard(state.locker);
        state.failureFiles.clear();
    }
    for (const auto& [name, url] : state.updateFiles)
        QueueUpdateFile(name, url, false);
}

void UpgradeManager::QueueUpdateFile(const std::string& name, const std::string& url, bool again)
{
    const int run = Upgrade().run;
    HttpDownloader::QueueDownload(
        url,
        RunDownloads::Body(
            run,
            [name, again](const std::string& bytes) {
                const Listed* listed = Upgrade().listed.TryGet(name);
                if (bytes.empty() && !(listed && listed->size == 0))
                {
                    ShowFailureInfo(again ? "UpgradeManager anew download update file is empty!"
                                          : "UpgradeManager download update file is empty!");
                    AddFailureFile(name, again);
                    return;
                }
                // The body is checked before it is saved, so one of the wrong size or digest does
                // not overwrite the file in the cache. A mismatch and a failed save both leave the
                // name for Tick to queue again.
                if (!IsListedBody(name, bytes) || !SaveUpdateFile(name, bytes, again))
                    AddFailureFile(name, again);
            },
            &IsCurrent),
        RunDownloads::Failure(
            run,
            [name, again](const std::string& info) {
                ShowFailureInfo((again ? "UpgradeManager anew download update file( "
                                       : "UpgradeManager download update file( ") +
                                Excerpt(name) + " ) failure: " + info);
                AddFailureFile(name, again);
            },
            &IsCurrent),
        true);
}

bool UpgradeManager::IsListedBody(const std::string& name, const std::string& bytes)
{
    const Listed* listed = Upgrade().listed.TryGet(name);
    if (!listed)
        return true;
    // If the list gives 2048 bytes, a body of 2000 is refused here without computing the digest. A
    // manifest has `sized` false and passes whatever its length.
    if (listed->sized && std::ssize(bytes) != listed->size)
    {
        ShowFailureInfo(
            fmt::format("UpgradeManager download update file( {0} ) has {1} bytes, not the {2} of "
                        "the version file",
                        Excerpt(name), bytes.size(), listed->size));
        return false;
    }
    // The digests are compared as text, so the list has to write them the way Md5Hex does, letter
    // case included.
    if (!listed->digest.empty() && Digest::Md5Hex(bytes) != listed->digest)
    {
        ShowFailureInfo(
            fmt::format("UpgradeManager download update file( {0} ) does not match its hash", Excerpt(name)));
        return false;
    }
    return true;
}

bool UpgradeManager::SaveUpdateFile(const std::string& name, const std::string& bytes, bool again)
{
    State& state = Upgrade();
    if (again)
        LogManager::FormatInfo("UpgradeManager anew download update file( {0} ) finished length={1}",
                               Excerpt(name), bytes.size());
    else
        LogManager::FormatInfo("UpgradeManager download update file( {0} ) finished length={1}",
                               Excerpt(name), bytes.size());
    if (!FileUtils::SaveBytes(CachePath(name), AsBytes(bytes)))
    {
        LogManager::Error("UpgradeManager cannot save the update file: " + Excerpt(name));
        return false;
    }
    // Counted after the write has succeeded: Tick ends the batch by this number, and a file that
    // is not on disk must not help to reach it.
    ++state.savedCount;
    state.savedSize += static_cast<std::int64_t>(bytes.size());
    if (mc_ShowLog)
        LogManager::FormatDebug("UpgradeManager is being updated( file:{0}->{1} size:{2}=>{3} )",
                                state.totalCount, state.savedCount, state.totalSize, state.savedSize);
    if (state.totalCount >= 0 && state.fileProgress)
        state.fileProgress(state.savedCount, state.totalCount);
    return true;
}

void UpgradeManager::AddFailureFile(const std::string& name, bool again)
{
    State& state = Upgrade();
    // First failures are not counted, so a batch in which many files fail once does not reach the
    // limit; failures of repeated tries do count.
    if (again)
        ++state.redownloadCount;
    const std::lock_guard guard(state.locker);
    state.failureFiles.push_back(name);
}

void UpgradeManager::Tick()
{
    State& state = Upgrade();
    if (state.redownloadCount > mc_FailureLimit)
    {
        LogManager::Error(fmt::format("UpgradeManager redownload failure file limit( {0} > {1} )",
                                      state.redownloadCount, mc_FailureLimit));
        // Retrying is switched off before the driver is called, so TickFailureOn would still take
        // effect if the driver ran it at once. Zeroing the count keeps the next Tick from
        // reporting the limit again.
        TickFailureOff();
        Driver::NotReachableNetwork(Action<>(&UpgradeManager::TickFailureOn));
        state.redownloadCount = 0;
    }
    if (state.tickFailure)
    {
        ScratchList<std::string> names;
        {
            const std::lock_guard guard(state.locker);
            // The names are taken out in one swap and the lock is released before the queueing, so
            // new failures go into an emptied list and wait for a later Tick.
            names->swap(state.failureFiles);
        }
        for (const std::string& name : *names)
            if (const std::string* url = state.updateFiles.TryGet(name))
            {
                LogManager::FormatInfo("UpgradeManager add download update file( {0} ) again...",
                                       Excerpt(*url));
                QueueUpdateFile(name, *url, true);
            }
    }
    // A batch of 3 files ends when the third save is counted. Clear sets `totalCount` back to -1
    // first, so the next Tick does not finish a second time.
    if (state.totalCount >= 0 && state.savedCount >= state.totalCount)
    {
        Clear();
        UpgradeFinishedImpl();
    }
}

void UpgradeManager::UpgradeFinishedImpl()
{
    LogManager::Info("UpgradeManager update finished.");
    // Moving the action out makes it run at most once per Initialize. It also keeps the action
    // alive in a local while it runs, even if the callback leads to Exit, which clears
    // State::finished.
    if (const UpgradeConfigUtils::UpgradeFinished finished = std::exchange(Upgrade().finished, nullptr))
        finished();
}

void UpgradeInitializer::OnCreate()
{
    LocalCacheManager::Initialize();
}

void UpgradeInitializer::OnStart()
{
    UpgradeManager::Initialize(
        Ref<UpgradeInitializer>(this), {this, &UpgradeInitializer::FirstFinished},
        {this, &UpgradeInitializer::UpgradeProgress}, {this, &UpgradeInitializer::FileCountProgress},
        {this, &UpgradeInitializer::UpgradeFailure}, {this, &UpgradeInitializer::PackShowUrl},
        {this, &UpgradeInitializer::PackFinished});
}

void UpgradeInitializer::OnUpdate()
{
    UpgradeManager::Tick();
}

void UpgradeInitializer::OnFocus(bool focused)
{
    if (focused)
        UpgradeManager::ReUpgrade();
}

void UpgradeInitializer::OnDestroy()
{
    // The routines are stopped first, because they use LocalCacheManager while they wait.
    UpgradeManager::Exit();
    LocalCacheManager::Exit();
}

void UpgradeInitializer::FirstFinished()
{
    // The next component is added while this one still exists; after DestroyNow, this object must
    // not be asked for its owner.
    Owner().AddComponent<GameInitializer>();
    DestroyNow(Ref<Object>(this));
}

void UpgradeInitializer::UpgradeProgress(std::int64_t current, std::int64_t total)
{
    // In single mode the bar shows the whole batch, from sizes the manager updates before it calls
    // this. Otherwise it shows one download: 256 of 1024 bytes give 0.25. A finished download
    // rolls the bar back, and that branch also catches a total of 0 before the division.
    float value = 0.0f;
    if (m_SingleProgress)
        value = UpgradeManager::GetRealUpgradeProgress();
    else if (current >= total)
    {
        ProgressAssistant::ProgressRollback();
        return;
    }
    else
        value = static_cast<float>(static_cast<double>(current) / static_cast<double>(total));
    ProgressAssistant::ProgressUpdate(std::min(value, 1.0f));
}

void UpgradeInitializer::PackFinished(const std::string& packPath)
{
    if (packPath.empty())
        return;
    // The stale cache files are removed before the installation is requested, so the new
    // application does not start with the old switch file.
    UpgradeConfigUtils::DeleteOldVersionFiles();
    ApplicationPackManager::InstallApplicationPack(packPath);
}

} // namespace Orvane
