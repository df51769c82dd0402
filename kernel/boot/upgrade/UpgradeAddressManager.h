#pragma once

#include "engine/scene/Component.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/VersionAddressComparer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// The server side of the content update: fetches the control file, which sets the upgrade mode, and the
/// version file, compares the application version, installs a newer application pack or sets the content
/// URLs, the game servers and the client version. Its routines run on the owner, and its downloads and timers
/// do nothing once the owner is gone or a new update has begun. Main thread only.
class UpgradeAddressManager
{
public:
    struct Parameter
    {
        UpgradeConfigUtils::UpgradeSwitch switchFunc;
        UpgradeConfigUtils::UpgradeFinished finishedFunc;
        UpgradeConfigUtils::UpgradeFailure failureFunc;
        UpgradeConfigUtils::PackUrlShow packUrlFunc;
        UpgradeConfigUtils::PackSaved packSavedFunc;
        Engine::Action<std::int64_t, std::int64_t> progressFunc;
    };

    static constexpr int mc_RedownloadLimit = 3;
    static constexpr std::uint32_t mc_RedownloadInterval = 3000;

    /// Begins an update on `owner`, which runs its routines.
    static void Initialize(Engine::Ref<Engine::Component> owner, Parameter parameter);
    static void Exit();

    /// Forgets the owner and the callbacks; the catalog lists and the pack extension stay.
    static void Clear();

    /// The full URLs of the version file's catalogs.
    static const std::vector<std::string>& Catalogs();

    /// The file names of the built-in main catalogs.
    static const std::vector<std::string>& MainCatalogs();
    static void FillCatalogs(const std::vector<std::string>& list);
    static const std::vector<std::string>& WarmupCatalogs();
    static void FillMainCatalogs();

    static void DownloadControlFile();
    static void DownloadVersionFile();
    static void DownloadPackFile();
    /// Runs the update again from the version file, with a fresh count of re-downloads: the catalogs and
    /// the load URL of every content step come from it. Does nothing once the owner is gone.
    static void RestartFromVersionFile();

    /// Three re-downloads 3 s apart, then the limit; the count is shared and reset by every success.
    static void RedownloadFile(const Engine::Action<>& downloadFunc);
    /// Gives up as at the limit of tries.
    static void EndRedownloads();

    /// The re-downloads made in a row.
    static int RedownloadCount();

    /// The extension of the last pack URL, with its dot.
    static const std::string& PackExtension();

    /// The longest application pack that is downloaded, in bytes; the other files of the update take the HTTP
    /// client's limit for texts.
    static std::int64_t PackLimit();
    static void SetPackLimit(std::int64_t bytes);

private:
    using VersionData = VersionAddressComparer::VersionData;

    /// The current base URL followed by `path`; empty when either is.
    static std::string ServerUrl(const std::string& path);
    /// Fetches the text file `kind`: a text goes to `use`, an empty one takes the re-download rule with
    /// `retry`, and a failed download runs `failed`. False when there is no URL.
    static bool DownloadTextFile(std::string_view kind, const std::string& url,
                                 void (*use)(const std::string& text, int run), void (*retry)(),
                                 void (*failed)());

    static Engine::Routine InitialRoutine(int run);
    /// `newer`: the server's client version is newer than the application's.
    static Engine::Routine CompareRoutine(int run, VersionData data, bool newer);
    static void ApplyUpgradePack(const VersionData& data);
    static void DetachDataToCacheFile(const VersionData& data);
    static void FailureInfo(const std::string& info);
    static void PackDownloadProgress(std::int64_t /*current*/, std::int64_t /*total*/) {}

    /// Whether a callback of update `run` still has an update to work for.
    static bool IsCurrent(int run);
};

} // namespace Orvane
