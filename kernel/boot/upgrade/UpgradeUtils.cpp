/*
 * Coroutines here load the remote catalogs, bring changed ones up to date and download content by
 * label, in the foreground or quietly. A step passes its result up through actions: an inner
 * routine sets a shared flag, and the routine awaiting it reads the flag and then calls the
 * caller's `ended` or `retry`. Retrying happens in UpdateCatalogs and DownloadLabelAsset, while
 * DownloadLabel and DownloadAssetLabels make one attempt. Progress from the polling loops goes
 * through ThrottledProgress to the loading bar and to `onDownloadStatus`.
 */
#include "kernel/boot/upgrade/UpgradeUtils.h"

#include "engine/base/Excerpt.h"
#include "engine/content/Catalogs.h"
#include "engine/content/Downloads.h"
#include "engine/content/Resources.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/boot/upgrade/UpgradeAddressManager.h"
#include "kernel/core/config/AssetLabels.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/download/UIAssetPanel.h"
#include "kernel/ui/progress/ProgressAssistant.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// Begins the log lines that report on the addressable asset system.
constexpr std::string_view mc_System = "Addresses ";

std::string_view Outcome(bool success)
{
    return success ? "success" : "failure";
}

std::string_view BoolText(bool value)
{
    return value ? "True" : "False";
}

std::string_view Ground(bool foreground)
{
    return foreground ? "foreground" : "background";
}

void SystemInfo(std::string_view text)
{
    LogManager::Info(std::string(mc_System) + std::string(text));
}

void SystemError(std::string_view text)
{
    LogManager::Error(std::string(mc_System) + std::string(text));
}

} // namespace

// The action holds its own share of the flag, so the bool stays alive for as long as the routine
// that received the action keeps it.
Action<> UpgradeUtils::Flag(const std::shared_ptr<bool>& flag, bool value)
{
    return [flag, value] { *flag = value; };
}

// Both actions are captured by copy and called through CallEnded, so an empty one is skipped and
// an exception from either does not reach the routine that reports the result.
Action<bool> UpgradeUtils::Either(const Action<>& onSuccess, const Action<>& onFailure)
{
    return [onSuccess, onFailure](bool success) { CallEnded(success ? onSuccess : onFailure); };
}

// Catalogs load one after another, and the first that fails ends the routine through `retry`,
// without trying the rest. `retry` and `ended` are called directly here, not through CallEnded, so
// what they throw is not swallowed at this point.
Routine UpgradeUtils::InitAddress(Action<> retry, Action<> ended)
{
    SystemInfo("initialize begin.");
    const Handle<Locator> initialization = AddressManager::InitHandle();
    co_await initialization;
    const std::vector<std::string> catalogs = UpgradeAddressManager::Catalogs();
    for (const std::string& path : catalogs)
    {
        const Handle<Locator> load = Catalogs::Load(path);
        SystemInfo("load catalog: " + Excerpt(path));
        co_await load;
        if (!load.Succeeded())
        {
            SystemError("load catalog failed: " + load.Error());
            load.Release();
            if (retry)
                retry();
            co_return;
        }
    }
    SystemInfo("initialize end.");
    if (ended)
        ended();
}

Routine UpgradeUtils::CheckCatalog(bool onlyMain, Action<> retry, Action<> ended)
{
    co_await UnscaledSeconds{mc_WaitDelay};
    SystemInfo(fmt::format("check catalog( {0} ) begin.", BoolText(onlyMain)));
    const auto success = std::make_shared<bool>(false);
    // `onlyMain` narrows which catalogs are updated, not which content is fetched:
    // DownloadCatalogsMain follows either choice with the label "Main" alone.
    const Routine update = UpdateCatalogs(
        {.catalogs = onlyMain ? CatalogSet::Main : CatalogSet::All,
         .download = &UpgradeUtils::DownloadCatalogsMain,
         .checkFailed = std::string(mc_System) + "check updates failed: ",
         .noUpdates = fmt::format("{0}check catalog( {1} ) no updates.", mc_System, BoolText(onlyMain))},
        success);
    co_await update;
    SystemInfo(fmt::format("check catalog( {0} ) end: {1}", BoolText(onlyMain), Outcome(*success)));
    CallEnded(*success ? ended : retry);
}

// Failed checks and failed downloads share one counter, so one failed check and two failed
// downloads already use up the three tries. The delay follows the last failure too. `success` then
// still holds the false that the caller gave it.
Routine UpgradeUtils::UpdateCatalogs(CatalogPass pass, std::shared_ptr<bool> success)
{
    int retryCount = 0;
    const std::vector<std::string> mainCatalogs = UpgradeAddressManager::MainCatalogs();
    // With main catalogs {a} and updates {a, b}, Main keeps a, AllButMain keeps b, and All keeps
    // both.
    const auto skipped = [&](const std::string& id) {
        const bool isMain = std::ranges::count(mainCatalogs, id) > 0;
        return (pass.catalogs == CatalogSet::Main && !isMain) ||
               (pass.catalogs == CatalogSet::AllButMain && isMain);
    };
    co_await NextFrame{};
    while (retryCount < mc_MaxRetry)
    {
        const Handle<std::vector<std::string>> check = Catalogs::CheckForUpdates();
        co_await check;
        if (!check.Succeeded())
        {
            LogManager::Error(pass.checkFailed + check.Error());
            check.Release();
            ++retryCount;
            co_await UnscaledSeconds{mc_RetryDelay};
            continue;
        }
        std::vector<std::string> ids = check.Result();
        std::erase_if(ids, skipped);
        // Emptiness is tested after filtering, so a pass also succeeds when the only updated
        // catalogs are ones it does not take.
        if (ids.empty())
        {
            LogManager::Info(pass.noUpdates);
            check.Release();
            *success = true;
            co_await NextFrame{};
            break;
        }
        // The two actions only write the flag, so its value means something once the download has
        // been awaited.
        const Routine download = pass.download(std::move(ids), Flag(success, true), Flag(success, false));
        co_await download;
        check.Release();
        if (*success)
        {
            co_await NextFrame{};
            break;
        }
        ++retryCount;
        co_await UnscaledSeconds{mc_RetryDelay};
    }
}

// The label download starts only when the catalog update has succeeded, and a failure of either
// stage reports `onFailure`. DownloadLabelAsset has three tries of its own, so inside the three
// passes of UpdateCatalogs "Main" can be attempted at most 3 × 3 = 9 times.
Routine UpgradeUtils::DownloadCatalogsMain(std::vector<std::string> catalogs, Action<> onSuccess,
                                           Action<> onFailure)
{
    LogManager::Info("Update catalogs count: " + std::to_string(catalogs.size()));
    const Handle<std::vector<Locator>> update = Catalogs::Update(catalogs);
    co_await update;
    if (!update.Succeeded())
    {
        LogManager::Error("Update catalogs failed: " + update.Error());
        update.Release();
        onFailure();
        co_return;
    }
    update.Release();
    const Routine label = DownloadLabelAsset(true, MAIN, Either(onSuccess, onFailure));
    co_await label;
}

Routine UpgradeUtils::DownloadLabelAsset(bool foreground, std::string label, Action<bool> ended)
{
    if (label.empty())
    {
        SystemError("download label is null!");
        co_return;
    }
    SystemInfo(fmt::format("{0} download label( {1} ) begin.", Ground(foreground), label));
    const auto success = std::make_shared<bool>(false);
    co_await NextFrame{};
    // A failed try is followed by the delay even when it is the last, so three failures add 3 × 3
    // s = 9 s of waiting before `ended` receives false.
    for (int retryCount = 0; retryCount < mc_MaxRetry; ++retryCount)
    {
        const Routine attempt = DownloadLabel(foreground, label, Flag(success, true), Flag(success, false));
        co_await attempt;
        if (*success)
            break;
        co_await UnscaledSeconds{mc_RetryDelay};
    }
    co_await NextFrame{};
    SystemInfo(
        fmt::format("{0} download label( {1} ) end: {2}", Ground(foreground), label, Outcome(*success)));
    CallEnded(ended, *success);
}

// A single attempt, which calls one of the two actions after releasing the handle. It polls once a
// frame instead of awaiting the handle, which lets the foreground case report progress between
// frames; the background case leaves the bar alone.
Routine UpgradeUtils::DownloadLabel(bool foreground, std::string label, Action<> onSuccess,
                                    Action<> onFailure)
{
    const AnyHandle download = Downloads::Start({label});
    if (foreground)
    {
        ProgressAssistant::ProgressRollback();
        const DateTime startTime = DateTime::UtcNow();
        DateTime lastTime = startTime;
        co_await NextFrame{};
        while (!download.IsDone())
        {
            ThrottledProgress(download, startTime, lastTime);
            co_await NextFrame{};
        }
    }
    else
        while (!download.IsDone())
            co_await NextFrame{};

    if (download.Succeeded())
    {
        // Throttling can swallow the last report, for instance when the download ends 0.05 s after
        // the bar was set to 0.9, so the bar is filled explicitly.
        if (foreground)
            ProgressAssistant::ProgressUpdate(1.0f);
        download.Release();
        onSuccess();
        co_return;
    }
    SystemError(fmt::format("download {0} dependencies failed: {1}", label, download.Error()));
    download.Release();
    onFailure();
}

Routine UpgradeUtils::DownloadMainAsset(Action<> retry, Action<> ended)
{
    co_await UnscaledSeconds{mc_WaitDelay};
    // Either takes the success action first, the reverse of this method's parameter order;
    // swapping them would call `retry` after a good download.
    const Routine label = DownloadLabelAsset(true, MAIN, Either(ended, retry));
    co_await label;
}

Routine UpgradeUtils::DownloadPreload(bool foreground, Action<> retry, Action<> ended)
{
    co_await UnscaledSeconds{mc_WaitDelay};
    const Routine label = DownloadLabelAsset(foreground, PRELOAD, Either(ended, retry));
    co_await label;
}

void UpgradeUtils::SetAssetLabels(std::span<const std::string> labels)
{
    AssetLabels::Set(labels);
}

const std::vector<std::string>& UpgradeUtils::AssetLabels()
{
    return Orvane::AssetLabels::Get();
}

Routine UpgradeUtils::DownloadLabelsAsset(Action<> retry, Action<> ended)
{
    const Routine labels = DownloadAssetLabels(Either(ended, retry));
    co_await labels;
}

// All chosen labels go into one download without a retry loop, so a single failure is handed to
// the caller as false. An empty list, or a size of 0, counts as success and leaves the bar
// untouched.
Routine UpgradeUtils::DownloadAssetLabels(Action<bool> ended)
{
    // An own copy keeps the size query and the download on the same labels even if SetAssetLabels
    // is called while the routine is suspended.
    const std::vector<std::string> labels = Orvane::AssetLabels::Get();
    if (labels.empty())
    {
        ended(true);
        co_return;
    }
    const Handle<std::int64_t> size = Downloads::GetSize(labels);
    co_await size;
    if (!size.Succeeded())
    {
        SystemError("get download size failed before download for labels!");
        size.Release();
        ended(false);
        co_return;
    }
    const std::int64_t bytes = size.Result();
    size.Release();
    if (bytes <= 0)
    {
        ended(true);
        co_return;
    }
    ProgressAssistant::ProgressRollback();
    const AnyHandle download = Downloads::Start(labels);
    const DateTime startTime = DateTime::UtcNow();
    DateTime lastTime = startTime;
    while (!download.IsDone())
    {
        ThrottledProgress(download, startTime, lastTime);
        co_await NextFrame{};
    }
    if (download.Succeeded())
    {
        download.Release();
        ProgressAssistant::ProgressUpdate(1.0f);
        ended(true);
        co_return;
    }
    SystemError("download dependencies failed: " + download.Error());
    download.Release();
    ended(false);
}

// `lastTime` belongs to the calling loop and moves only when a report is made. Callers start it at
// `startTime`, so nothing is reported in the first 0.1 s; at 60 frames a second a report then
// comes about every seventh frame.
void UpgradeUtils::ThrottledProgress(const AnyHandle& download, DateTime startTime, DateTime& lastTime)
{
    const DateTime now = DateTime::UtcNow();
    if ((now - lastTime).TotalSeconds() <= mc_Interval)
        return;
    ProgressDownload(download.GetDownloadStatus(), startTime);
    lastTime = now;
}

void UpgradeUtils::ProgressDownload(const DownloadStatus& status, DateTime startTime)
{
    ProgressStatus(status.downloadedBytes, status.totalBytes, startTime);
}

// The division is done in double because a float cannot hold every byte count above 16,777,216
// exactly; 50,000,000 of 200,000,000 sets the bar to 0.25. A total of 0 skips the bar but still
// raises the event.
void UpgradeUtils::ProgressStatus(std::int64_t current, std::int64_t total, DateTime startTime)
{
    if (total > 0)
        ProgressAssistant::ProgressUpdate(
            static_cast<float>(static_cast<double>(current) / static_cast<double>(total)));
    // Without listeners the speed text is not built at all.
    if (!onDownloadStatus.IsEmpty())
        onDownloadStatus.Raise(current, total, CalculateSpeed(current, startTime));
}

// The warm-ups use this overload with counts of bundles or keys instead of bytes, and the text is
// passed on unchanged: 3 of 12 sets the bar to 0.25.
void UpgradeUtils::ProgressStatus(int current, int total, const std::string& info)
{
    if (total > 0)
        ProgressAssistant::ProgressUpdate(
            static_cast<float>(static_cast<double>(current) / static_cast<double>(total)));
    onDownloadStatus.Raise(current, total, info);
}

std::string UpgradeUtils::CalculateSpeed(std::int64_t downloadedBytes, DateTime startTime)
{
    // The time runs from the start of the download, not from the last report, so 10,000,000 bytes
    // after 4 s count as 2,500,000 a second however unevenly they arrived.
    return DownloadSpeedText(downloadedBytes, (DateTime::UtcNow() - startTime).TotalSeconds());
}

Ref<UIAssetPanel> UpgradeUtils::CreatePanelUI()
{
    const std::string path = UIManager::GetResourcesName<UIAssetPanel>();
    Ref<SceneObject> original;
    LogManager::Guard([&] { original = Resources::Load<SceneObject>(path); });
    // `original` starts out null and is declared outside the guarded call, so a load that assigns
    // nothing is caught here.
    if (!original)
    {
        LogManager::Error("UpgradeUtils load resources ui( " + path + " ) failure!");
        return nullptr;
    }
    const Ref<SceneObject> instance = Instantiate(original);
    if (!instance)
    {
        LogManager::Error("UpgradeUtils instantiate resources ui( " + path + " ) failure!");
        return nullptr;
    }
    SceneObjectExtension::TrimCloneNameSuffix(*instance);
    const Ref<UIAssetPanel> panel = instance->GetComponent<UIAssetPanel>();
    if (!panel)
    {
        LogManager::Error("UIAssetPanel lack of component<UIAssetPanel>");
        // An instance without the component is of no use to the caller, who gets null and could
        // not remove it, so it is destroyed before returning.
        DestroyNow(instance);
    }
    return panel;
}

} // namespace Orvane
