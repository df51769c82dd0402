#pragma once

#include "engine/scene/Component.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/VersionComparer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Orvane
{

class UpgradeInitializer;

/// The file-list upgrade: fetches the control, verify and version files, compares the version file's list
/// with the cache scan, deletes stale files and downloads each missing or changed file into the cache folder.
/// The version and verify files are saved before the downloads end, so a run that stops half-way is
/// completed at the next start. Its routines run on the initializer; its downloads and timers do nothing once
/// that is gone. Main thread only, but for the failure list, which has a lock.
class UpgradeManager
{
public:
    using UpgradeFiles = Engine::Action<int, int>;

    static constexpr bool mc_ShowLog = true;
    static constexpr int mc_RedownloadLimit = 3;
    static constexpr int mc_FailureLimit = 6;
    static constexpr std::uint32_t mc_RedownloadInterval = 2000;

    /// Ignored while an initializer is registered.
    static void Initialize(Engine::Ref<UpgradeInitializer> initializer,
                           UpgradeConfigUtils::UpgradeFinished finished,
                           Engine::Action<std::int64_t, std::int64_t> progress, UpgradeFiles fileProgress,
                           UpgradeConfigUtils::UpgradeFailure failure,
                           UpgradeConfigUtils::PackUrlShow showPackUrl,
                           UpgradeConfigUtils::PackSaved packFinished);

    /// Per frame: the failure limit, the re-queue of failed files, the completion check.
    static void Tick();
    static void Exit();
    static void Clear();
    static void ReUpgrade();

    static int GetCurrentFileCount();
    static int GetTotalFileCount();
    static std::int64_t GetCurrentUpgradeSize();
    static std::int64_t GetTotalUpgradeSize();
    static float GetRealUpgradeProgress();
    static void TickFailureOn();
    static void TickFailureOff();

private:
    using VersionData = VersionComparer::VersionData;

    static void DownloadControlFile();
    static void DownloadVerifyFile();
    static void CompareVerify(const std::string& serverVerify);
    static void DownloadVersionFile();
    static void DownloadPackFile();
    static void RedownloadFile(std::string_view kind, void (*download)());
    /// Gives up as at the limit of tries.
    static void EndRedownloads(std::string_view kind, void (*download)());
    /// One of the road's text files for the current run: a missing URL is shown and stops the road, an empty
    /// body or a failure is shown and tried again through `retry`, and a body goes to `use` with the run.
    static void DownloadTextFile(std::string_view kind, const std::string& url, void (*retry)(),
                                 std::function<void(const std::string&, int)> use);

    static Engine::Routine CompareLocalRoutine(int run);
    static Engine::Routine CompareServerRoutine(int run, std::string cachedVersion);
    static void ApplyUpgradePackData(const VersionData& data);
    static void ApplyVersionData(VersionData& data);
    static void DetachDataToCacheFile(const VersionData& data);
    static void QueueUpdateFiles();
    static void QueueUpdateFile(const std::string& name, const std::string& url, bool again);
    /// Whether a body has the size of its file in the version file, and a plain file's digest; a failure
    /// line says which it lacks.
    static bool IsListedBody(const std::string& name, const std::string& bytes);
    static bool SaveUpdateFile(const std::string& name, const std::string& bytes, bool again);
    static void AddFailureFile(const std::string& name, bool again);
    static void UpgradeFinishedImpl();
    static void ShowFailureInfo(const std::string& info);
    static bool IsCurrent(int run);
};

/// The front end of the file-list upgrade: starts the cache scan when it is made, runs `UpgradeManager`, and
/// leaves once the upgrade has finished.
class UpgradeInitializer final : public Engine::Component
{
public:
    void SingleProgressMode() { m_SingleProgress = true; }
    void MultiProgressMode() { m_SingleProgress = false; }
    void InformUpgradePack() { m_SingleProgress = false; }
    void Initialize() {}

    void FirstFinished();
    void UpgradeProgress(std::int64_t current, std::int64_t total);
    void FileCountProgress(int /*current*/, int /*total*/) {}
    void UpgradeFailure(const std::string& /*info*/) {}
    void PackShowUrl(const std::string& /*url*/) {}
    void PackFinished(const std::string& packPath);

    bool IsSingleProgress() const { return m_SingleProgress; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFocus(bool focused) override;
    void OnDestroy() override;

    bool m_SingleProgress = true;

    ORVANE_TYPE(UpgradeInitializer, Engine::Component, m_SingleProgress)
};

} // namespace Orvane
