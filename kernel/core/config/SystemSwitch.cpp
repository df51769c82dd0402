/*
 * Holds the start-up switches in one process-wide object that fills itself on first use. Loading
 * applies the built-in text first and then the valid lines of the cache copy over it, so a damaged
 * copy costs only the switches it garbles. Getters and setters reach the object through one
 * accessor that triggers this loading, which is why the initialized flag must be raised before
 * loading starts. Saving writes six switches back as "Key:value" lines that the same parser reads.
 * Ending either saves and resets, or resets and removes a copy that this start created.
 */
#include "kernel/core/config/SystemSwitch.h"

#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"

#include <atomic>
#include <optional>

namespace Orvane
{

using namespace Engine;

namespace
{

// Has no extension: the built-in resource is asked for by this bare name, while the cache copy
// adds ".txt".
constexpr std::string_view SwitchFile = "SystemSwitch";
// Keys are matched against a lowered line, so they must be in lower case and include the colon.
constexpr std::string_view UpgradeModeKey = "upgrademode:";

struct Switches
{
    // Atomic, as is `upgradeMode`, because other threads may read these two.
    std::atomic<bool> initialized = false;
    bool firstGame = false;
    /// The cache copy was written by this start, which found none.
    bool copiedAtThisStart = false;
    // The values from here on stand for whatever neither the built-in text nor the cache copy
    // names.
    bool releaseMode = true;
    bool localMode = false;
    // Empty means that `localMode` decides. Kept apart from it so that a choice for one run does
    // not reach the file.
    std::optional<bool> localModeOfThisRun;
    bool autoPack = false;
    bool hybridMode = true;
    LogHideMode hideLog = LogHideMode::Info;
    std::atomic<UpgradeMode> upgradeMode = UpgradeMode::Test;
};

// A setter called before anything else also loads first, so a later load cannot overwrite what it
// sets.
Switches& Current()
{
    if (!SystemSwitch::IsInitialized())
        SystemSwitch::Initialize();
    return Immortal<Switches>();
}

// "  ReleaseMode: Yes " with the key "releasemode:" gives "yes". A line with a blank before the
// colon does not match, and a key with nothing after it gives an empty text, not `nullopt`.
std::optional<std::string> ValueOf(std::string_view line, std::string_view key)
{
    const std::string lowered = ToLower(Trim(line));
    if (!lowered.starts_with(key))
        return std::nullopt;
    return std::string(Trim(Replace(lowered, key, "")));
}

// Does not judge values: "LocalMode:maybe" turns local mode off and an unknown upgrade word gives
// `Test`. Lines from the cache copy are therefore screened by `GivesSwitch` first. A new switch
// needs its key in both functions and a line in `Save`.
void ApplyLine(Switches& switches, std::string_view line)
{
    if (const auto release = ValueOf(line, "releasemode:"))
        switches.releaseMode = SystemSwitch::ConvertSwitch(*release);
    else if (const auto local = ValueOf(line, "localmode:"))
        switches.localMode = SystemSwitch::ConvertSwitch(*local);
    else if (const auto hybrid = ValueOf(line, "hybridmode:"))
        switches.hybridMode = SystemSwitch::ConvertSwitch(*hybrid);
    else if (const auto autoPack = ValueOf(line, "autoupgradepack:"))
        switches.autoPack = SystemSwitch::ConvertSwitch(*autoPack);
    else if (const auto log = ValueOf(line, "logmode:"))
        switches.hideLog = LogManager::ConvertHideMode(*log);
    else if (const auto upgrade = ValueOf(line, UpgradeModeKey))
        switches.upgradeMode = ConvertUpgradeMode(*upgrade);
}

/// Whether a line of the cache copy gives a switch in a value that the reading takes: a bool in any of the
/// words that it reads (the save writes each back as "true" or "false"), a hide mode or an upgrade mode as it
/// is written, beside letter case and blanks, which the reading folds.
bool GivesSwitch(std::string_view line)
{
    constexpr std::string_view boolKeys[] = {"releasemode:", "localmode:", "hybridmode:", "autoupgradepack:"};
    constexpr std::string_view boolWords[] = {"true", "false", "yes", "no", "1", "0"};
    for (const std::string_view key : boolKeys)
        if (const auto value = ValueOf(line, key))
            return std::ranges::count(boolWords, *value) > 0;
    if (const auto log = ValueOf(line, "logmode:"))
        return LogManager::ConvertHideMode(LogManager::ConvertHideMode(*log)) == *log;
    if (const auto upgrade = ValueOf(line, UpgradeModeKey))
        return FindUpgradeMode(*upgrade).has_value();
    return false;
}

/// Applies the switches that the cache copy gives. A line that gives none leaves the switch that it stands
/// for as the built-in text set it; the file is named once, with the first line that gives no switch and the
/// count of such lines.
bool LoadCacheCopy(const std::string& filename)
{
    std::string text;
    try
    {
        text = FileUtils::LoadFileText(filename);
    }
    catch (const std::exception& error)
    {
        // Not fatal: the built-in switches are already applied when this runs, so the start goes
        // on with them.
        LogManager::Warning(
            fmt::format("SystemSwitch cannot read the cache switch file( {0} ): {1}; the built-in "
                        "switches stand",
                        filename, error.what()));
        return false;
    }
    int damaged = 0;
    int firstDamaged = 0;
    const std::vector<std::string> lines = Split(text, '\n');
    for (int number = 1; const std::string& line : lines)
    {
        if (GivesSwitch(line))
            SystemSwitch::FillSwitch(line);
        else if (!Trim(line).empty() && damaged++ == 0)
            firstDamaged = number;
        ++number;
    }
    if (damaged > 0)
        LogManager::Warning(fmt::format(
            "SystemSwitch cache switch file( {0} ) is damaged: {1} of its {2} lines give no switch, the "
            "first is line {3}; the built-in value stands for each switch that it does not give",
            filename, damaged, lines.size(), firstDamaged));
    LogManager::FormatInfo("SystemSwitch load cache switch file( {0} )", filename);
    return true;
}

} // namespace

void SystemSwitch::Initialize()
{
    Switches& switches = Immortal<Switches>();
    // Must come before `Load` and `Save`: both reach `Current`, which would otherwise call
    // `Initialize` again without end.
    switches.initialized = true;
    switches.firstGame = Load();
    switches.copiedAtThisStart = switches.firstGame;
    if (switches.firstGame)
        Save();
}

void SystemSwitch::Exit()
{
    if (!IsInitialized())
        return;
    // Saving comes first, since `Forget` puts the defaults back and a save after it would load the
    // switches anew.
    Save();
    Forget();
}

void SystemSwitch::Discard()
{
    if (!IsInitialized())
        return;
    // Asks this flag and not `firstGame`, which `FirstOn` and `FirstOff` can change. It must be
    // read before `Forget` clears it.
    if (Immortal<Switches>().copiedAtThisStart)
        FileUtils::DeleteFile(GetCacheSwitchFilename());
    Forget();
}

void SystemSwitch::Forget()
{
    Switches& switches = Immortal<Switches>();
    // Copied field by field, because the atomic members make `Switches` unassignable.
    const Switches defaults;
    switches.firstGame = defaults.firstGame;
    switches.releaseMode = defaults.releaseMode;
    switches.localMode = defaults.localMode;
    switches.autoPack = defaults.autoPack;
    switches.hybridMode = defaults.hybridMode;
    switches.hideLog = defaults.hideLog;
    switches.upgradeMode = defaults.upgradeMode.load();
    switches.copiedAtThisStart = false;
    switches.initialized = false;
}

bool SystemSwitch::IsInitialized()
{
    return Immortal<Switches>().initialized;
}

bool SystemSwitch::Load()
{
    LogManager::Debug("-----SystemSwitch load switch file-----");
    // The built-in text goes first: what the cache copy lacks, or holds damaged, keeps its value from there.
    FillSwitch(LoadResourcesConfig());
    const std::string filename = GetCacheSwitchFilename();
    const bool hasCopy = FileUtils::FileExists(filename);
    if (!hasCopy || !LoadCacheCopy(filename))
        LogManager::Info("SystemSwitch load resources switch file.");
    // A copy that exists but cannot be read still gives false, so `Initialize` neither counts this
    // as a first game nor overwrites the file.
    return !hasCopy;
}

void SystemSwitch::Save()
{
    // Takes the `localMode` field directly, since `LocalMode()` would let the choice for this run
    // leak into the file.
    const std::string text = fmt::format(
        "ReleaseMode:{}\nLocalMode:{}\nHybridMode:{}\nAutoUpgradePack:{}\nLogMode:{}\nUpgradeMode:{}",
        ConvertSwitch(ReleaseMode()), ConvertSwitch(Current().localMode), ConvertSwitch(HybridMode()),
        ConvertSwitch(AutoUpgradePack()), LogManager::ConvertHideMode(GetLogHideMode()),
        ConvertUpgradeMode(GetUpgradeMode()));
    const std::string filename = GetCacheSwitchFilename();
    if (FileUtils::SaveText(filename, text))
        LogManager::FormatInfo("SystemSwitch save switch file( {0} )", filename);
}

void SystemSwitch::FillSwitch(std::string_view content)
{
    // Lines are applied in order, so the last one wins where a key is repeated.
    for (const std::string& line : Split(content, '\n'))
        ApplyLine(Current(), line);
}

std::string SystemSwitch::LoadResourcesConfig()
{
    return FileUtils::LoadResourceText(
        fmt::format("{}{}", SystemConfig::RESOURCES_CONFIG_FOLDER, SwitchFile));
}

std::string SystemSwitch::GetCacheSwitchFilename()
{
    return SystemConfig::CacheFolder() + GetSwitchFilename();
}

std::string SystemSwitch::GetSwitchFilename()
{
    return fmt::format("{}{}", SwitchFile, SystemConfig::DATA_TEXT_EXTENSION);
}

bool SystemSwitch::ConvertSwitch(std::string_view text)
{
    return text == "true" || text == "yes" || text == "1";
}

bool SystemSwitch::FirstGame()
{
    return Current().firstGame;
}

void SystemSwitch::FirstOn()
{
    Current().firstGame = true;
}

void SystemSwitch::FirstOff()
{
    Current().firstGame = false;
}

bool SystemSwitch::ReleaseMode()
{
    return Current().releaseMode;
}

void SystemSwitch::ReleaseOn()
{
    Current().releaseMode = true;
}

void SystemSwitch::ReleaseOff()
{
    Current().releaseMode = false;
}

bool SystemSwitch::LocalMode()
{
    const Switches& switches = Current();
    return switches.localModeOfThisRun.value_or(switches.localMode);
}

void SystemSwitch::LocalOn()
{
    Current().localMode = true;
    // Without the reset, an earlier choice for this run would go on hiding the new value.
    Current().localModeOfThisRun.reset();
}

void SystemSwitch::LocalOff()
{
    Current().localMode = false;
    Current().localModeOfThisRun.reset();
}

void SystemSwitch::SetLocalModeOfThisRun(bool local)
{
    Current().localModeOfThisRun = local;
}

bool SystemSwitch::AutoUpgradePack()
{
    return Current().autoPack;
}

void SystemSwitch::AutoPackOn()
{
    Current().autoPack = true;
}

void SystemSwitch::AutoPackOff()
{
    Current().autoPack = false;
}

bool SystemSwitch::HybridMode()
{
    return Current().hybridMode;
}

void SystemSwitch::HybridOn()
{
    Current().hybridMode = true;
}

void SystemSwitch::HybridOff()
{
    Current().hybridMode = false;
}

LogHideMode SystemSwitch::GetLogHideMode()
{
    return Current().hideLog;
}

void SystemSwitch::ShowDebugLog()
{
    Current().hideLog = LogHideMode::None;
}

void SystemSwitch::ShowAllLog()
{
    ShowDebugLog();
    // Writes all six switches, so changes made earlier by setters that do not save reach the file
    // too.
    Save();
}

void SystemSwitch::HideNoErrorLog()
{
    Current().hideLog = LogHideMode::Warning;
    Save();
}

UpgradeMode SystemSwitch::GetUpgradeMode()
{
    return Current().upgradeMode;
}

void SystemSwitch::SwitchUpgradeMode(UpgradeMode mode)
{
    Current().upgradeMode = mode;
}

UpgradeMode SystemSwitch::GetOriginalUpgradeMode()
{
    // Parses the built-in text afresh and leaves the current switches alone. The first line with
    // the key decides; an unknown word there gives `Test`, while `Middle` is for a text without
    // the key.
    for (const std::string& line : Split(LoadResourcesConfig(), '\n'))
    {
        if (const auto word = ValueOf(line, UpgradeModeKey))
            return ConvertUpgradeMode(*word);
    }
    return UpgradeMode::Middle;
}

void SystemSwitch::Log()
{
    LogManager::FormatInfo("SystemSwitch:\nFirstGame={0}\nReleaseMode={1}\nLocalMode={2}\nHybridMode={3}\n"
                           "AutoPack={4}\nLogMode={5}\nUpgradeMode={6}",
                           FirstGame(), ReleaseMode(), LocalMode(), HybridMode(), AutoUpgradePack(),
                           LogManager::ConvertHideMode(GetLogHideMode()),
                           ConvertUpgradeMode(GetUpgradeMode()));
}

} // namespace Orvane
