/*
 * Brings the catalogs outside the main set up to date while the app goes on running, and offers
 * listings and cache keys. BackgroundOn starts one routine on the given runner and keeps its
 * handle in static state, which also serves to refuse a second start. That routine lets
 * UpdateCatalogs do the checking and retrying and gives it a download step that updates the
 * catalogs and then fetches their content one catalog at a time. The static state is cleared
 * either by the routine at its end or by BackgroundOff when it is stopped early.
 */
#include "engine/base/Digest.h"
#include "engine/base/Excerpt.h"
#include "engine/content/Catalogs.h"
#include "engine/content/Downloads.h"
#include "kernel/boot/upgrade/UpgradeUtils.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"

// Catalogs other than the main ones, brought up to date in the background, and the listings for diagnosis.

namespace Orvane
{

using namespace Engine;

// When the start is refused, `ended` is dropped without being called.
void UpgradeUtils::BackgroundOn(Ref<Component> runner, Action<bool> ended)
{
    if (!runner || ms_BackRoutine.IsRunning())
        return;
    LogManager::Info("Background catalog update start...");
    ms_BackRunner = runner;
    // BackgroundUpdate begins with a wait, so its own reset of `ms_BackRoutine` comes after this
    // assignment and is not overwritten by it.
    ms_BackRoutine = runner->StartRoutine(BackgroundUpdate(std::move(ended)));
}

void UpgradeUtils::BackgroundOff(Ref<Component> runner)
{
    if (!runner || !ms_BackRoutine.IsRunning())
        return;
    // A stopped routine does not reach the reset at its end, so both statics are cleared here;
    // otherwise the runner would stay referenced.
    ms_BackRoutine.Stop();
    ms_BackRoutine = {};
    ms_BackRunner = nullptr;
    LogManager::Info("Background catalog update stopped.");
}

Routine UpgradeUtils::BackgroundUpdate(Action<bool> ended)
{
    co_await UnscaledSeconds{mc_WaitDelay};
    LogManager::Info("Background catalog update begin.");
    const auto success = std::make_shared<bool>(false);
    const Routine update = UpdateCatalogs({.catalogs = CatalogSet::AllButMain,
                                           .download = &UpgradeUtils::BackgroundDownloadCatalogs,
                                           .checkFailed = "Background check failed: ",
                                           .noUpdates = "Background check catalog no updates."},
                                          success);
    co_await update;
    LogManager::Info(std::string("Background catalog update end: ") + (*success ? "success" : "failure"));
    // The state is reset before `ended` runs, so that the action finds no update running and may
    // call BackgroundOn again.
    ms_BackRoutine = {};
    ms_BackRunner = nullptr;
    CallEnded(ended, *success);
}

// CatalogPass::download is a plain function pointer without a foreground parameter, so this
// wrapper fixes that choice.
Routine UpgradeUtils::BackgroundDownloadCatalogs(std::vector<std::string> catalogs, Action<> onSuccess,
                                                 Action<> onFailure)
{
    return DownloadCatalogs(false, std::move(catalogs), std::move(onSuccess), std::move(onFailure));
}

Routine UpgradeUtils::ForegroundDownloadCatalogs(std::vector<std::string> catalogs, Action<> onSuccess,
                                                 Action<> onFailure)
{
    return DownloadCatalogs(true, std::move(catalogs), std::move(onSuccess), std::move(onFailure));
}

// Sizes are queried and downloads run strictly one catalog after another, and the first failure
// ends the whole step with `onFailure`. With sizes of 0, 5 MB and 2 MB, the first catalog is
// skipped and the other two each run the bar from its start.
Routine UpgradeUtils::DownloadCatalogs(bool foreground, std::vector<std::string> catalogs, Action<> onSuccess,
                                       Action<> onFailure)
{
    const std::string word = foreground ? "Foreground" : "Background";
    // `backProgress` is read anew at each call, so switching it during a download takes effect at
    // the next frame's check.
    const auto drivesBar = [foreground] { return foreground || backProgress.load(); };
    LogManager::Info(word + " update catalogs count: " + std::to_string(catalogs.size()));
    const Handle<std::vector<Locator>> update = Catalogs::Update(catalogs);
    co_await update;
    if (!update.Succeeded())
    {
        LogManager::Error(word + " update catalogs failed: " + update.Error());
        update.Release();
        onFailure();
        co_return;
    }
    const std::vector<Locator> locators = update.Result();
    for (const Locator& locator : locators)
    {
        const Handle<std::int64_t> size = Downloads::GetSize(locator->Keys());
        co_await size;
        if (!size.Succeeded())
        {
            LogManager::Error(word + " get download size failed: " + size.Error());
            // Each way out must release the handles open at that point: `update` throughout,
            // `size` within the loop, and `download` once it has started.
            update.Release();
            size.Release();
            onFailure();
            co_return;
        }
        const std::int64_t bytes = size.Result();
        if (bytes <= 0)
        {
            size.Release();
            continue;
        }
        if (drivesBar())
            ProgressAssistant::ProgressRollback();
        LogManager::Info(
            fmt::format("{0} download for catalog( {1} ) totalSize: {2}", word, locator->LocatorId(), bytes));
        const AnyHandle download = Downloads::Start(locator->Keys());
        const DateTime startTime = DateTime::UtcNow();
        DateTime lastTime = startTime;
        while (!download.IsDone())
        {
            if (drivesBar())
                ThrottledProgress(download, startTime, lastTime);
            co_await NextFrame{};
        }
        if (!download.Succeeded())
        {
            LogManager::Error(word + " download dependencies failed: " + download.Error());
            update.Release();
            size.Release();
            download.Release();
            onFailure();
            co_return;
        }
        // Throttling may have left out the final report, so the bar is completed before the next
        // catalog rolls it back.
        if (drivesBar())
            ProgressAssistant::ProgressUpdate(1.0f);
        download.Release();
        size.Release();
    }
    update.Release();
    onSuccess();
}

// Keys are looked up only when `onlyKey` is false, which spares one Locate call for each key. A
// key without locations gets a line of its own, since the loop after it then prints nothing.
void UpgradeUtils::LogLocators(bool onlyKey)
{
    const std::vector<Locator> locators = Catalogs::Locators();
    int number = 0;
    for (const Locator& locator : locators)
    {
        LogManager::FormatDebug("Catalog locator( {0} ) locatorID={1}", ++number,
                                Excerpt(locator->LocatorId()));
        for (const std::string& key : locator->Keys())
        {
            if (onlyKey)
            {
                LogManager::Debug("--Key: " + Excerpt(key));
                continue;
            }
            const auto locations = locator->Locate(key);
            if (locations.empty())
                LogManager::Debug("--Key( " + Excerpt(key) + " ) cannot be located.");
            for (const Location& location : locations)
                LogManager::FormatDebug("--Key( {0} ) internalID={1} type={2}", Excerpt(key),
                                        Excerpt(location->internalId), location->ResourceType());
        }
        LogManager::Debug("--Key count( " + std::to_string(locator->Keys().size()) + " )--");
    }
    LogManager::Debug("Catalog locator count: " + std::to_string(locators.size()));
}

// The parts are joined without separators: URL "base/", bundle "ui/menu.bundle" and crc 7 give the
// text "base/menu.bundle7", which is then hashed. A crc of 0 adds nothing, and an empty bundle
// name comes back empty instead of being hashed. Changing the order or form of the parts changes
// every key.
std::string UpgradeUtils::CalculateCacheKey(std::string_view addressUrl, std::string_view bundleName,
                                            std::uint32_t crc)
{
    if (bundleName.empty())
        return std::string(bundleName);
    std::string text = std::string(addressUrl) + FileUtils::GetFilename(bundleName);
    if (crc != 0)
        text += std::to_string(crc);
    return Digest::Md5Hex(text);
}

} // namespace Orvane
