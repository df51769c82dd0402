#pragma once

#include "kernel/core/config/UpgradeMode.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

/// The switches that decide how the build starts. The first use reads them: on the first run from the
/// built-in text "Config/SystemSwitch", which it copies to the cache folder, and from then on from that copy.
/// Setters do not save unless they say so. Main thread only.
class SystemSwitch
{
public:
    /// Loads the switches, and on the first run writes the cache copy.
    static void Initialize();
    /// Saves the switches, which the next use then reads anew.
    static void Exit();
    /// Ends the switches as though this start had not been: nothing is saved, and the cache copy that a first
    /// start wrote is removed, so that the next start is the first again. For a start that could not finish.
    static void Discard();

    /// False until the first use. Any thread may ask this, and `IsOnlineMode` once it is true.
    static bool IsInitialized();

    /// True when there was no cache copy. One that cannot be read is logged and the built-in text is used.
    static bool Load();
    static void Save();
    static void SaveSwitch() { Save(); }

    /// Applies lines of "Key:value" in any case. Switches that are not named keep their values.
    static void FillSwitch(std::string_view content);

    static std::string LoadResourcesConfig();
    static std::string GetCacheSwitchFilename();
    static std::string GetSwitchFilename();

    /// "true", "yes" and "1" are true.
    static bool ConvertSwitch(std::string_view text);
    static std::string ConvertSwitch(std::same_as<bool> auto value) { return value ? "true" : "false"; }

    /// No cache copy existed at this start.
    static bool FirstGame();
    static void FirstOn();
    static void FirstOff();

    /// Content comes from asset bundles.
    static bool ReleaseMode();
    static void ReleaseOn();
    static void ReleaseOff();

    /// The app runs without the update servers.
    static bool LocalMode();
    static void LocalOn();
    static void LocalOff();
    /// Decides local mode for this run alone: `LocalMode` answers it until `LocalOn` or `LocalOff`, and
    /// `Save` keeps the value that the switch file gave.
    static void SetLocalModeOfThisRun(bool local);

    /// Downloaded application packs are installed without asking.
    static bool AutoUpgradePack();
    static void AutoPackOn();
    static void AutoPackOff();

    /// The game-logic module is loaded at run time.
    static bool HybridMode();
    static void HybridOn();
    static void HybridOff();

    static constexpr bool ShowResInfo() { return false; }
    static constexpr bool BundleOrResourceMode() { return false; }

    /// What the start-up hands to `LogManager::HideLog`.
    static LogHideMode GetLogHideMode();
    static void ShowDebugLog();

    /// These two also save.
    static void ShowAllLog();
    static void HideNoErrorLog();

    static UpgradeMode GetUpgradeMode();
    static void SwitchUpgradeMode(UpgradeMode mode);
    static void SwitchOnline() { SwitchUpgradeMode(UpgradeMode::Online); }
    static void SwitchMiddle() { SwitchUpgradeMode(UpgradeMode::Middle); }
    static void SwitchData() { SwitchUpgradeMode(UpgradeMode::Data); }
    static void SwitchTest() { SwitchUpgradeMode(UpgradeMode::Test); }
    static void SwitchProgram() { SwitchUpgradeMode(UpgradeMode::Program); }
    static bool IsOnlineMode() { return GetUpgradeMode() == UpgradeMode::Online; }
    static bool IsMiddleMode() { return GetUpgradeMode() == UpgradeMode::Middle; }
    static bool IsDataMode() { return GetUpgradeMode() == UpgradeMode::Data; }
    static bool IsTestMode() { return GetUpgradeMode() == UpgradeMode::Test; }
    static bool IsProgramMode() { return GetUpgradeMode() == UpgradeMode::Program; }

    /// The mode of the built-in text, whatever the cache copy says; `Middle` when it names none.
    static UpgradeMode GetOriginalUpgradeMode();

    static void Log();

private:
    /// Back to the values before the first use.
    static void Forget();
};

} // namespace Orvane
