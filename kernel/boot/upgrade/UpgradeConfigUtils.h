#pragma once

#include "engine/base/Action.h"
#include "kernel/core/config/UpgradeMode.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// What both content updates need before they talk to the update server: the built-in configuration texts
/// and the URLs joined from them, the names of the server's files and of their cache copies, the application
/// version comparison, and the small cache files of server addresses and the client version.
///
/// The texts are lines of a hyphen, a key, a colon and a value. A line holds a key when it begins with it,
/// in the case as written; its value is the line without the key, trimmed. Main thread only.
class UpgradeConfigUtils
{
public:
    using UpgradeSwitch = Engine::Action<bool>;
    using UpgradeFinished = Engine::Action<>;
    using UpgradeFailure = Engine::Action<const std::string&>;
    using PackUrlShow = Engine::Action<const std::string&>;
    using PackSaved = Engine::Action<const std::string&>;

    static constexpr char mc_Program[] = "program";
    static constexpr char mc_Test[] = "test";
    static constexpr char mc_Data[] = "data";
    static constexpr char mc_Middle[] = "middle";
    static constexpr char mc_Online[] = "online";
    static constexpr char mc_EndString[] = "/";
    static constexpr char mc_ClientVersion[] = "ClientVersion";
    static constexpr char mc_ControlUrlFile[] = "UpgradeControlUrl";
    static constexpr char mc_VerifyUrlFile[] = "UpgradeUrl";
    static constexpr char mc_ControlKey[] = "-Android:";

    /// The mode's word; "test" for a value outside the five.
    static std::string ConvertUpgradeMode(UpgradeMode mode) { return Orvane::ConvertUpgradeMode(mode); }
    static UpgradeMode ConvertUpgradeMode(std::string_view text) { return Orvane::ConvertUpgradeMode(text); }

    /// The key of the URL lines of "UpgradeUrl" and "SystemParameterUrl" for a mode; empty outside the five.
    static std::string_view GetModeUrlKey(UpgradeMode mode);

    /// True when `line` holds `key`; `value` is then the line without the key, trimmed.
    static bool ReadValue(std::string_view line, std::string_view key, std::string& value);

    /// The path of the control file, ending with "/"; empty when "UpgradeControlUrl" has none.
    static std::string GetControlUrl();
    static std::string ParseControlUrl(std::string_view content, bool fixEnd);

    /// The path of the update files for the mode in force, ending with "/"; empty when "UpgradeUrl" has none.
    static std::string GetVerifyUrl();
    static std::string ParseUrl(std::string_view content, bool fixEnd);

    /// The path followed by the file's name, or empty when the path is.
    static std::string GetControlUpgradeUrl();
    static std::string GetVerifyUpgradeUrl();
    static std::string GetVersionUpgradeUrl();

    /// "Android_" + the channel's control tag + the word of the build's own mode + the application version
    /// without its last part: "Android_middle2.4".
    static std::string GetControlFilename();
    static std::string GetVersionFilename() { return "Android_Version.txt"; }
    static std::string GetVerifyFilename() { return "Android_Verify.bytes"; }
    static std::string GetPackFilename(std::string_view version, std::string_view extension);
    static std::string GetPackFolder();
    static std::string GetClientVersionFilename() { return std::string(mc_ClientVersion) + ".txt"; }
    static std::string GetControlUrlFilename() { return std::string(mc_ControlUrlFile) + ".txt"; }
    static std::string GetVerifyUrlFilename() { return std::string(mc_VerifyUrlFile) + ".txt"; }

    /// "2.4.17" gives "2.4"; a version without '.' stays whole.
    static std::string GetVersionIgnoreLast(std::string_view version);

    /// Whether a version's major and minor parts, where present, are numbers. The empty text is no version.
    static bool IsComparableVersion(std::string_view version);

    /// True when the installed application is older than `version` by its major or minor number. The third
    /// number is never compared. A part that is no number gives false.
    static bool CompareApplicationVersion(std::string_view version);

    /// The number after "-resourceversion:", up to the next line break; 0 on any failure.
    static int ParseResourceVersion(std::string_view content);

    /// An empty text only logs. Both write into the cache folder.
    static bool SaveVerifyFile(std::string_view content);
    static bool SaveVersionFile(std::string_view content);

    /// Writes the pack into an emptied pack folder and calls `saved` with its path once the whole file is on
    /// disk. A version or extension that would leave that folder is refused.
    /// Where the pack of `version` and `extension` goes, in the pack folder, which this empties of the files
    /// of earlier packs; nothing, with an error, for names that would leave the folder.
    static std::string PreparePackFile(std::string_view version, std::string_view extension);

    static bool SavePackFile(std::span<const std::uint8_t> bytes, std::string_view version,
                             std::string_view extension, const PackSaved& saved);

    /// "IP1:address" lines, then "Port1:port" lines. Two empty lists write nothing.
    static void SaveServerInfoFile(const std::vector<std::string>& ips,
                                   const std::vector<std::string>& ports);

    /// Fills `ClientConfig` from the server-info file, when there is one.
    static void LoadServerInfoFile();

    /// In local mode, and only when there is no server-info file yet: writes one from the built-in
    /// "LoginServer".
    static void CacheServerInfoFile();

    static void SaveClientVersionFile(std::string_view version);

    /// Fills `ClientConfig` from the cache copy, else from the built-in text.
    static void LoadClientVersionFile();

    /// For the build's tooling: the build time, into the texts that become built-in resources.
    static void SaveClientTimestamp();

    /// The cache files that a new application pack makes stale.
    static std::vector<std::string> GetDeleteFiles();
    static void DeleteOldVersionFiles() { DeleteConfigFiles(GetDeleteFiles()); }
    static void DeleteConfigFiles(const std::vector<std::string>& names);

    /// An empty action unregisters.
    static void RegisterUpgradeProgress(Engine::Action<std::int64_t, std::int64_t> progress);

private:
    static std::string ParseKeyUrl(std::string_view content, std::string_view key, bool fixEnd);
    static bool SaveCacheText(std::string_view filename, std::string_view content,
                              std::string_view nullMessage);
};

} // namespace Orvane
