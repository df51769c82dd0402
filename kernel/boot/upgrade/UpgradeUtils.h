#pragma once

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/content/Handle.h"
#include "engine/scene/Component.h"
#include "kernel/assets/CatalogParser.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orvane
{

class UIAssetPanel;

/// The routines with which the content update brings the addressable asset system up to date: initialise it
/// with the remote catalogs, update the changed catalogs, download labels; on the first start, warm the
/// bundle cache from the bundles that ship with the app; later, update other catalogs in the background.
///
/// A caller starts a routine on one of its own components, which advances it once a frame, and learns of its
/// end through the actions it passes. A stopped routine calls none of them. Main thread only.
class UpgradeUtils
{
public:
    static constexpr char MAIN[] = "Main";
    static constexpr char PRELOAD[] = "Preload";
    static constexpr char CACHE_DATA[] = "__data";
    static constexpr char CACHE_INFO[] = "__info";
    static constexpr char CATALOG_FORMAT[] = "catalog_{0}.json";
    static constexpr char FIRST_INFO[] = "解压中...";
    static constexpr char REMOTE_LOADPATH[] = "http://127.0.0.1/";

    /// Set by no operation here; for the game-logic module.
    static inline std::atomic<bool> completed = false;

    /// While set, the background update drives the loading bar.
    static inline std::atomic<bool> backProgress = false;

    /// Bytes so far, bytes in all, and a speed text (or, for the warm-up, `FIRST_INFO`).
    static inline Engine::Event<std::int64_t, std::int64_t, const std::string&> onDownloadStatus;

    static bool NotUpdated() { return ms_NotUpdated; }
    static void SetNotUpdated(bool notUpdated) { ms_NotUpdated = notUpdated; }

    // The content steps of an update.

    /// Initialises the asset system and loads every remote catalog of the version file; `retry` when one
    /// fails to load.
    static Engine::Routine InitAddress(Engine::Action<> retry, Engine::Action<> ended);

    /// Updates the changed catalogs and downloads the label "Main", in at most three tries 3 s apart.
    static Engine::Routine CheckCatalog(bool onlyMain, Engine::Action<> retry, Engine::Action<> ended);

    /// Downloads the labels that `SetAssetLabels` chose, "Preload" unless it was called.
    static Engine::Routine DownloadLabelsAsset(Engine::Action<> retry, Engine::Action<> ended);
    static Engine::Routine DownloadPreload(bool foreground, Engine::Action<> retry, Engine::Action<> ended);
    static Engine::Routine DownloadMainAsset(Engine::Action<> retry, Engine::Action<> ended);

    /// An empty list is refused and changes nothing.
    static void SetAssetLabels(std::span<const std::string> labels);
    static const std::vector<std::string>& AssetLabels();

    /// Sets the loading bar when `total` is above 0, and raises `onDownloadStatus` with the speed text.
    static void ProgressStatus(std::int64_t current, std::int64_t total, Engine::DateTime startTime);
    static void ProgressStatus(int current, int total, const std::string& info);

    /// The built-in asset panel, which asks before the first download; null, with an error, when it cannot
    /// be made.
    static Engine::Ref<UIAssetPanel> CreatePanelUI();

    /// The average rate since `startTime` through `StringConverter::FormatBytes`; "0 KB" within 0.1 s.
    static std::string CalculateSpeed(std::int64_t downloadedBytes, Engine::DateTime startTime);

    // The first start after installation.

    /// Looks for the catalogs that ship with the app, unless that was done before. `ended(true)` when there
    /// are some, and the warm-up is to run.
    static Engine::Routine FirstBundles(Engine::Action<bool> ended);

    /// Copies, one bundle a frame, every shipped bundle that a remote catalog names into the bundle cache.
    static Engine::Routine WarmupCache(Engine::Action<> ended);

    /// Warms the cache through the asset system's own downloads instead.
    static Engine::Routine WarmupDownload(Engine::Action<> ended);

    /// Remote bundle file name to bundle name and hash, from the catalogs in use.
    static void FillRemoteInfos();

    /// One key for each distinct remote bundle.
    static void FillRemoteKeys(std::vector<std::string>& keys);

    static const std::vector<std::string>& BuiltInCatalogs() { return ms_Catalogs; }

    // In the background, for the game-logic module.

    /// Does nothing without a live runner or while an update runs.
    static void BackgroundOn(Engine::Ref<Engine::Component> runner, Engine::Action<bool> ended);
    static void BackgroundOff(Engine::Ref<Engine::Component> runner);
    static bool BackgroundRunning() { return ms_BackRoutine.IsRunning(); }

    /// Debug lines of every catalog in use, with its keys and, unless `onlyKey`, their locations.
    static void LogLocators(bool onlyKey);

    /// The text form of a 128-bit hash of the address URL, the bundle's file name and a non-zero crc.
    static std::string CalculateCacheKey(std::string_view addressUrl, std::string_view bundleName,
                                         std::uint32_t crc);

private:
    static constexpr int mc_MaxRetry = 3;
    static constexpr float mc_Interval = 0.1f;
    static constexpr char mc_First[] = "OrvaneBundles";
    static constexpr double mc_WaitDelay = 0.1;
    static constexpr double mc_RetryDelay = 3.0;
    static constexpr std::size_t mc_CopyBuffer = 81920;

    static Engine::Routine DownloadCatalogsMain(std::vector<std::string> catalogs, Engine::Action<> onSuccess,
                                                Engine::Action<> onFailure);

    /// Which of the updated catalogs a pass downloads.
    enum class CatalogSet
    {
        All,
        Main,
        AllButMain,
    };

    /// A pass over the catalogs' updates: which it takes, how it downloads them, and the lines it logs for a
    /// failed check (followed by the reason) and for a check that finds nothing to download.
    struct CatalogPass
    {
        CatalogSet catalogs = CatalogSet::All;
        Engine::Routine (*download)(std::vector<std::string> catalogs, Engine::Action<> onSuccess,
                                    Engine::Action<> onFailure) = nullptr;
        std::string checkFailed;
        std::string noUpdates;
    };

    /// Checks for updated catalogs and downloads those of the pass, in at most `mc_MaxRetry` tries
    /// `mc_RetryDelay` apart; `success` is set once nothing is left to download.
    static Engine::Routine UpdateCatalogs(CatalogPass pass, std::shared_ptr<bool> success);
    static Engine::Routine DownloadLabelAsset(bool foreground, std::string label, Engine::Action<bool> ended);
    static Engine::Routine DownloadLabel(bool foreground, std::string label, Engine::Action<> onSuccess,
                                         Engine::Action<> onFailure);
    static Engine::Routine DownloadAssetLabels(Engine::Action<bool> ended);
    static void ProgressDownload(const Engine::DownloadStatus& status, Engine::DateTime startTime);

    /// Reports the running download when more than `mc_Interval` has passed since the last report.
    static void ThrottledProgress(const Engine::AnyHandle& download, Engine::DateTime startTime,
                                  Engine::DateTime& lastTime);

    /// What both warm-ups do first: waits for the asset system, loads the built-in catalogs and lets the
    /// frames pass that the catalogs need; a catalog that does not load sets `failed`.
    static Engine::Routine PrepareWarmup(std::shared_ptr<bool> failed);
    static bool CopyBundle(const std::string& path, const CatalogParser::BundleInfo& info,
                           std::uint64_t timestamp);
    static void FirstSave();
    static std::optional<std::string> ExtractBundleHash(const std::string& internalID);

    static Engine::Routine BackgroundUpdate(Engine::Action<bool> ended);
    static Engine::Routine BackgroundDownloadCatalogs(std::vector<std::string> catalogs,
                                                      Engine::Action<> onSuccess, Engine::Action<> onFailure);
    static Engine::Routine ForegroundDownloadCatalogs(std::vector<std::string> catalogs,
                                                      Engine::Action<> onSuccess, Engine::Action<> onFailure);
    static Engine::Routine DownloadCatalogs(bool foreground, std::vector<std::string> catalogs,
                                            Engine::Action<> onSuccess, Engine::Action<> onFailure);

    /// An action that sets the flag, which the awaiting routine reads.
    static Engine::Action<> Flag(const std::shared_ptr<bool>& flag, bool value);

    /// An ended action that takes a success flag and calls one of the two.
    static Engine::Action<bool> Either(const Engine::Action<>& onSuccess, const Engine::Action<>& onFailure);

    /// Calls an action at the end of a routine; what it throws is swallowed.
    template <class... Args>
    static void CallEnded(const Engine::Action<Args...>& action, Args... args)
    {
        if (!action)
            return;
        try
        {
            action(args...);
        }
        catch (...)
        {
            // The routine ends either way; what the caller's action throws is the caller's business.
        }
    }

    static inline bool ms_NotUpdated = false;
    static inline Engine::RoutineHandle ms_BackRoutine;
    static inline Engine::Ref<Engine::Component> ms_BackRunner;
    static inline std::vector<std::string> ms_Catalogs;
    static inline CatalogParser::InfoMap ms_InfoMap;
};

} // namespace Orvane
