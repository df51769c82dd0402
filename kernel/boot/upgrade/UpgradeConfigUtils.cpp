/*
 * Finds the update server's URLs in built-in texts, names the files to fetch, compares the
 * installed application with a server version, and reads and writes the small cache files. A URL
 * lookup goes through ParseKeyUrl, which picks a line by its key, and JoinFile, which appends the
 * file name; a missing URL stays empty along the way. Server addresses share one line format,
 * written by ServerInfoText and read by ReadServerInfoFile. CacheServerInfoFile does nothing while
 * the server file exists, so LoadServerInfoFile has to delete a useless file before it calls it.
 */
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"

#include "engine/base/Device.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Text.h"
#include "kernel/assets/ResourceManager.h"
#include "kernel/core/config/ChannelConfig.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"
#include "kernel/core/time/DateTimeUtils.h"
#include "kernel/net/download/HttpDownloader.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char mc_ResourceVersionKey[] = "-resourceversion:";
constexpr char mc_LoginServer[] = "LoginServer";
constexpr char mc_LocalIPKey[] = "-androidip:";
constexpr char mc_LocalPortKey[] = "-androidport:";
constexpr char mc_PackPrefix[] = "Android_Pack_";

// Adds the slash when it is missing, so "files/v2" and "files/v2/" both come out as "files/v2/"
// and a file name can be appended directly.
std::string WithEnd(std::string path, bool fixEnd)
{
    if (fixEnd && !path.ends_with(UpgradeConfigUtils::mc_EndString))
        path += UpgradeConfigUtils::mc_EndString;
    return path;
}

std::string JoinFile(const std::string& path, std::string_view filename)
{
    return path.empty() ? std::string() : path + std::string(filename);
}

// `index` must be below `parts.size()`; both callers make sure of that first. A part that does not
// parse gives an empty optional, which keeps "0" apart from text such as "x".
std::optional<int> VersionPart(const std::vector<std::string>& parts, std::size_t index)
{
    return ParseNumber<int>(StringConverter::ClearEndRN(parts[index]));
}

// Numbers start at 1 in each group: two addresses and one port are numbered 1, 2 and 1.
// ReadServerLine has to be able to read back what is written here.
std::string ServerInfoText(const std::vector<std::string>& ips, const std::vector<std::string>& ports)
{
    std::string content;
    for (std::size_t index = 0; index < ips.size(); ++index)
        content += fmt::format("{0}{1}{2}{3}\n", SystemConfig::SERVER_IP, index + 1,
                               SystemConfig::SERVER_SEPARATOR, ips[index]);
    for (std::size_t index = 0; index < ports.size(); ++index)
        content += fmt::format("{0}{1}{2}{3}\n", SystemConfig::SERVER_PORT, index + 1,
                               SystemConfig::SERVER_SEPARATOR, ports[index]);
    return content;
}

/// The value of a server-info line of that kind: the line without the word, split at ':' into exactly two.
bool ReadServerLine(std::string_view line, std::string_view word, std::string& value)
{
    if (!line.starts_with(word))
        return false;
    // For "IP1:host" this leaves "1:host", which splits into "1" and "host". The number is
    // dropped, so the order of the lines decides the order of the servers. A value that contains
    // the separator makes too many parts and is refused.
    const std::vector<std::string> parts = Split(Replace(line, word, ""), SystemConfig::SERVER_SEPARATOR);
    if (parts.size() != 2)
        return false;
    value = StringConverter::ClearEndRN(parts[1]);
    return true;
}

/// What a server info file names, and how many of its lines name nothing.
struct ServerList
{
    std::vector<std::string> ips;
    std::vector<std::string> ports;
    int damaged = 0;
};

ServerList ReadServerInfoFile(const std::string& path)
{
    ServerList list;
    std::string value;
    for (const std::string& line : Split(FileUtils::LoadFileText(path), '\n'))
    {
        if (ReadServerLine(line, SystemConfig::SERVER_IP, value))
            list.ips.push_back(value);
        else if (ReadServerLine(line, SystemConfig::SERVER_PORT, value))
            list.ports.push_back(value);
        else if (!Trim(line).empty())
            ++list.damaged;
    }
    return list;
}

/// A file name part taken from outside must not lead out of the folder it is joined to.
bool IsPlainNamePart(std::string_view part)
{
    // Dots need no test: GetPackFilename puts "Android_Pack_" in front, so ".." cannot become a
    // folder step once separators are refused.
    return part.find_first_of("/\\") == std::string_view::npos && part.find('\0') == std::string_view::npos;
}

} // namespace

std::string_view UpgradeConfigUtils::GetModeUrlKey(UpgradeMode mode)
{
    switch (mode)
    {
    case UpgradeMode::Program:
        return "-ProgramAndroid:";
    case UpgradeMode::Test:
        return "-TestAndroid:";
    case UpgradeMode::Data:
        return "-DataAndroid:";
    case UpgradeMode::Middle:
        return "-MiddleAndroid:";
    case UpgradeMode::Online:
        return "-Android:";
    }
    // ReadValue refuses an empty key, so a mode outside the five ends in an empty URL and an error
    // log instead of some other mode's server.
    return {};
}

bool UpgradeConfigUtils::ReadValue(std::string_view line, std::string_view key, std::string& value)
{
    // An empty key has to be refused, because every text starts with the empty string and the
    // first line would then match. `value` keeps its old content when the result is false.
    if (key.empty() || !line.starts_with(key))
        return false;
    value = StringConverter::ClearEndRN(Replace(line, key, ""));
    return true;
}

std::string UpgradeConfigUtils::ParseKeyUrl(std::string_view content, std::string_view key, bool fixEnd)
{
    // The first line with the key and a non-empty value wins; a key with nothing after it is
    // passed over. Without the test for empty, WithEnd would turn such a value into "/", which
    // looks like a URL.
    std::string value;
    for (const std::string& line : Split(content, '\n'))
        if (ReadValue(line, key, value) && !value.empty())
            return WithEnd(std::move(value), fixEnd);
    return {};
}

std::string UpgradeConfigUtils::GetControlUrl()
{
    return ParseControlUrl(ResourceManager::FindResourcesConfigFile(mc_ControlUrlFile), true);
}

std::string UpgradeConfigUtils::ParseControlUrl(std::string_view content, bool fixEnd)
{
    std::string url = ParseKeyUrl(content, mc_ControlKey, fixEnd);
    if (url.empty())
        LogManager::Error("UpgradeConfigUtils parse control url is null: " +
                          fmt::format("{}", SystemSwitch::GetUpgradeMode()));
    return url;
}

std::string UpgradeConfigUtils::GetVerifyUrl()
{
    return ParseUrl(ResourceManager::FindResourcesConfigFile(mc_VerifyUrlFile), true);
}

std::string UpgradeConfigUtils::ParseUrl(std::string_view content, bool fixEnd)
{
    const UpgradeMode mode = SystemSwitch::GetUpgradeMode();
    std::string url = ParseKeyUrl(content, GetModeUrlKey(mode), fixEnd);
    if (url.empty())
        LogManager::Error("UpgradeConfigUtils parse url is null: " + fmt::format("{}", mode));
    return url;
}

std::string UpgradeConfigUtils::GetControlUpgradeUrl()
{
    return JoinFile(GetControlUrl(), GetControlFilename());
}

std::string UpgradeConfigUtils::GetVerifyUpgradeUrl()
{
    return JoinFile(GetVerifyUrl(), GetVerifyFilename());
}

std::string UpgradeConfigUtils::GetVersionUpgradeUrl()
{
    return JoinFile(GetVerifyUrl(), GetVersionFilename());
}

std::string UpgradeConfigUtils::GetControlFilename()
{
    // The name uses the original mode, while ParseUrl asks for the mode in force. The control file
    // is what makes UpgradeManager switch that mode, so a name built from the switched one would
    // depend on an earlier control file.
    return "Android_" + ChannelConfig::GetChannelControlTag() +
           ConvertUpgradeMode(SystemSwitch::GetOriginalUpgradeMode()) +
           GetVersionIgnoreLast(Device::ApplicationVersion());
}

std::string UpgradeConfigUtils::GetPackFilename(std::string_view version, std::string_view extension)
{
    return mc_PackPrefix + std::string(version) + std::string(extension);
}

std::string UpgradeConfigUtils::GetPackFolder()
{
    return SystemConfig::CacheFolder() + "Pack/";
}

std::string UpgradeConfigUtils::GetVersionIgnoreLast(std::string_view version)
{
    const std::size_t last = version.rfind('.');
    return std::string(last == std::string_view::npos ? version : version.substr(0, last));
}

bool UpgradeConfigUtils::IsComparableVersion(std::string_view version)
{
    if (version.empty())
        return true;
    const std::vector<std::string> parts = Split(version, '.');
    for (std::size_t index = 0; index < std::min<std::size_t>(parts.size(), 2); ++index)
        if (!VersionPart(parts, index))
            return false;
    return true;
}

bool UpgradeConfigUtils::CompareApplicationVersion(std::string_view version)
{
    const std::string application = Device::ApplicationVersion();
    if (version.empty() || application.empty())
        return false;
    LogManager::FormatInfo("UpgradeConfigUtils compare application version: app( {0} ) <=> server( {1} )",
                           application, Excerpt(version));
    const std::vector<std::string> applicationParts = Split(application, '.');
    const std::vector<std::string> serverParts = Split(version, '.');
    // The application is tested before the server version, so when both lack a minor number the
    // result is true. An application version such as "3" therefore counts as older.
    if (applicationParts.size() < 2)
        return true;
    if (serverParts.size() < 2)
        return false;
    const auto applicationMajor = VersionPart(applicationParts, 0);
    const auto applicationMinor = VersionPart(applicationParts, 1);
    const auto serverMajor = VersionPart(serverParts, 0);
    const auto serverMinor = VersionPart(serverParts, 1);
    if (!applicationMajor || !applicationMinor || !serverMajor || !serverMinor)
    {
        LogManager::FormatError(
            "UpgradeConfigUtils cannot compare the versions app( {0} ) and server( {1} )!", application,
            Excerpt(version));
        return false;
    }
    // Minor numbers count only between equal majors: 2.9 against 3.1 gives true through 2 < 3. The
    // parts are compared as numbers, so 3.9 is older than 3.10, which a text comparison would get
    // wrong.
    if (*applicationMajor != *serverMajor)
        return *applicationMajor < *serverMajor;
    return *applicationMinor < *serverMinor;
}

int UpgradeConfigUtils::ParseResourceVersion(std::string_view content)
{
    const std::size_t key = content.find(mc_ResourceVersionKey);
    if (key == std::string_view::npos)
        return 0;
    const std::size_t begin = key + std::string_view(mc_ResourceVersionKey).size();
    // The key may stand anywhere in the text, not just at a line's start. If the text is the key,
    // "42", a carriage return and a line feed, `begin` is 17 and `end` is 20, and the result is
    // 42. A number that ends the text without a line feed gives 0.
    const std::size_t end = content.find('\n', begin);
    if (end == std::string_view::npos)
        return 0;
    return ParseNumber<int>(Trim(Replace(content.substr(begin, end - begin), "\r", ""))).value_or(0);
}

bool UpgradeConfigUtils::SaveCacheText(std::string_view filename, std::string_view content,
                                       std::string_view nullMessage)
{
    // Empty content returns before the save, so a copy already in the cache stays as it was.
    if (content.empty())
    {
        LogManager::Error(std::string(nullMessage));
        return false;
    }
    return FileUtils::SaveText(SystemConfig::CacheFolder() + std::string(filename), content);
}

bool UpgradeConfigUtils::SaveVerifyFile(std::string_view content)
{
    return SaveCacheText(GetVerifyFilename(), content,
                         "UpgradeConfigUtils save verify file content is null!");
}

bool UpgradeConfigUtils::SaveVersionFile(std::string_view content)
{
    return SaveCacheText(GetVersionFilename(), content,
                         "UpgradeConfigUtils save version file content is null!");
}

std::string UpgradeConfigUtils::PreparePackFile(std::string_view version, std::string_view extension)
{
    // The names are tested before InitDirectory, so a refused name leaves the packs already in the
    // folder alone. UpgradeManager takes both parts from the downloaded version list.
    if (!IsPlainNamePart(version) || !IsPlainNamePart(extension))
    {
        LogManager::FormatError(
            "UpgradeConfigUtils refuses the pack file name version( {0} ) extension( {1} )!", version,
            extension);
        return "";
    }
    const std::string folder = GetPackFolder();
    FileUtils::InitDirectory(folder);
    return folder + GetPackFilename(version, extension);
}

bool UpgradeConfigUtils::SavePackFile(std::span<const std::uint8_t> bytes, std::string_view version,
                                      std::string_view extension, const PackSaved& saved)
{
    // This test has to come before PreparePackFile, which empties the pack folder: an empty body
    // must not cost the pack that is already there.
    if (bytes.empty())
    {
        LogManager::Error("UpgradeConfigUtils save pack file data is null!");
        return false;
    }
    const std::string path = PreparePackFile(version, extension);
    if (path.empty())
        return false;
    if (!FileUtils::SaveBytes(path, bytes))
    {
        LogManager::Error("UpgradeConfigUtils save pack file failure: " + path);
        return false;
    }
    if (saved)
        saved(path);
    return true;
}

void UpgradeConfigUtils::SaveServerInfoFile(const std::vector<std::string>& ips,
                                            const std::vector<std::string>& ports)
{
    if (ips.empty() && ports.empty())
        return;
    const std::string content = ServerInfoText(ips, ports);
    FileUtils::SaveText(SystemConfig::ServerFile(), content);
    LogManager::Info("UpgradeConfigUtils save server info file: " + Excerpt(content));
}

void UpgradeConfigUtils::LoadServerInfoFile()
{
    const std::string path = SystemConfig::ServerFile();
    if (!FileUtils::FileExists(path))
        return;
    ServerList list = ReadServerInfoFile(path);
    if (list.damaged > 0 && list.ips.empty() && list.ports.empty())
    {
        // A list that names no server at all is no list: the built-in one takes its place, where there is
        // one.
        LogManager::Warning(fmt::format("UpgradeConfigUtils server info file( {0} ) names no server: the "
                                        "built-in list takes its place",
                                        path));
        // The file must go first, because CacheServerInfoFile returns at once while it exists.
        // That function also writes nothing outside local mode or without built-in addresses,
        // hence the second existence test; ClientConfig then gets two empty lists.
        FileUtils::DeleteFile(path);
        CacheServerInfoFile();
        list = FileUtils::FileExists(path) ? ReadServerInfoFile(path) : ServerList();
    }
    else if (list.damaged > 0)
        LogManager::Warning(
            fmt::format("UpgradeConfigUtils server info file( {0} ) is damaged: {1} of its lines "
                        "name no server",
                        path, list.damaged));
    // A partly damaged file still gets here with what could be read: one address, one port and one
    // unreadable line give both values and a warning.
    ClientConfig::InitServerInfo(list.ips, list.ports);
}

void UpgradeConfigUtils::CacheServerInfoFile()
{
    const std::string path = SystemConfig::ServerFile();
    if (!SystemSwitch::LocalMode() || FileUtils::FileExists(path))
        return;
    std::vector<std::string> ips;
    std::vector<std::string> ports;
    std::string value;
    for (const std::string& line : Split(ResourceManager::FindResourcesConfigFile(mc_LoginServer), '\n'))
    {
        if (line.starts_with("//"))
            continue;
        // The keys are in lower case, so the line is lowered first and "-AndroidIP:" matches as
        // well. The value comes from the lowered line and is in lower case too.
        const std::string lower = ToLower(line);
        if (ReadValue(lower, mc_LocalIPKey, value))
            ips.push_back(value);
        else if (ReadValue(lower, mc_LocalPortKey, value))
            ports.push_back(value);
    }
    if (ips.empty() && ports.empty())
        return;
    const std::string content = ServerInfoText(ips, ports);
    FileUtils::SaveText(path, content);
    LogManager::FormatInfo("Local cache server info file( {0} ) content: {1}", path, Excerpt(content));
}

void UpgradeConfigUtils::SaveClientVersionFile(std::string_view version)
{
    if (version.empty())
        return;
    FileUtils::SaveText(SystemConfig::CacheFolder() + GetClientVersionFilename(), version);
    LogManager::Info("UpgradeConfigUtils save client version file: v_" + Excerpt(version));
}

void UpgradeConfigUtils::LoadClientVersionFile()
{
    // The line end is stripped so that a text file ending in a line break gives the bare version
    // text.
    ClientConfig::InitVersion(StringConverter::ClearEndRN(
        ResourceManager::FindCacheOrResourcesConfigFile(GetClientVersionFilename())));
}

void UpgradeConfigUtils::SaveClientTimestamp()
{
    const std::uint64_t now = DateTimeUtils::Now();
    FileUtils::SaveText(SystemConfig::InfoFolder() + SystemConfig::RESOURCES_CONFIG_FOLDER +
                            "ClientTimestamp.txt",
                        std::to_string(now));
    LogManager::Info("UpgradeConfigUtils save client timestamp: " + std::to_string(now));
}

std::vector<std::string> UpgradeConfigUtils::GetDeleteFiles()
{
    return {SystemSwitch::GetSwitchFilename()};
}

void UpgradeConfigUtils::DeleteConfigFiles(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
    {
        // Joined to the cache folder, an empty name would give the path of the folder itself.
        if (name.empty())
            continue;
        const std::string path = SystemConfig::CacheFolder() + name;
        LogManager::Info("UpgradeConfigUtils delete config file: " + path);
        FileUtils::DeleteFile(path);
    }
}

void UpgradeConfigUtils::RegisterUpgradeProgress(Action<std::int64_t, std::int64_t> progress)
{
    HttpDownloader::RegisterDownloadProgress(std::move(progress));
}

} // namespace Orvane
