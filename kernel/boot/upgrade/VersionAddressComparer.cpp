#include "kernel/boot/upgrade/VersionAddressComparer.h"

#include "engine/base/Device.h"
#include "engine/base/Excerpt.h"
#include "engine/content/ResourceLocator.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

#include <stdexcept>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The value of a "-pack:" line goes into the map when it is exactly "identifier,url".
void AddPackLine(std::string_view value, OrderedMap<std::string, VersionAddressComparer::PackData>& packMap)
{
    const std::vector<std::string> parts = Split(value, ',');
    if (parts.size() != 2)
        return;
    packMap[StringConverter::ClearEndRN(parts[0])].urls.push_back(StringConverter::ClearEndRN(parts[1]));
}

} // namespace

std::string VersionAddressComparer::PackData::ToString() const
{
    if (urls.empty())
        return "[]";
    std::string text;
    for (const std::string& url : urls)
        text += "[" + url + "]";
    return text;
}

bool VersionAddressComparer::CommonData::FindPackUrl(std::string_view name, std::string& url) const
{
    url.clear();
    if (name.empty())
        return false;
    const PackData* pack = packMap.TryGet(std::string(name));
    if (!pack || pack->urls.empty())
        return false;
    url = pack->urls.front();
    return true;
}

std::string VersionAddressComparer::CommonData::PackLack() const
{
    std::string url;
    const std::string identifier = Device::ApplicationIdentifier();
    return FindPackUrl(identifier, url) && !url.empty() ? std::string()
                                                        : "no pack url for " + Excerpt(identifier);
}

bool VersionAddressComparer::CommonData::Read(
    std::string_view content, std::string_view reader,
    const std::function<bool(const std::string& line, std::string& value)>& readOwn)
{
    if (content.empty())
        return false;
    const std::vector<std::string> lines = Split(content, '\n');
    LogManager::Info(fmt::format("{0} create version data: length = {1}", reader, lines.size()));
    std::string value;
    try
    {
        // A page or a body of other bytes that holds none of the keys is no version file, though it has
        // lines.
        bool keyed = false;
        for (const std::string& line : lines)
        {
            bool known = true;
            if (UpgradeConfigUtils::ReadValue(line, "-upgradeswitch:", value))
            {
                const std::optional<bool> on = ParseBool(value);
                if (!on)
                    throw std::invalid_argument("the upgrade switch " + Excerpt(value) +
                                                " is no boolean word");
                upgradeSwitch = *on;
            }
            else if (UpgradeConfigUtils::ReadValue(line, "-upgrademode:", value))
                upgradeMode = ConvertUpgradeMode(value);
            else if (UpgradeConfigUtils::ReadValue(line, "-clientversion:", value))
                clientVersion = value;
            else if (UpgradeConfigUtils::ReadValue(line, "-serverip:", value))
                serverIPs.push_back(value);
            else if (UpgradeConfigUtils::ReadValue(line, "-serverport:", value))
                serverPorts.push_back(value);
            else if (UpgradeConfigUtils::ReadValue(line, "-pack:", value))
                AddPackLine(value, packMap);
            else
                known = readOwn(line, value);
            keyed = keyed || known;
        }
        if (!keyed)
            throw std::invalid_argument("no line holds a key of the file");
        if (!UpgradeConfigUtils::IsComparableVersion(clientVersion))
            throw std::invalid_argument("the client version " + Excerpt(clientVersion) + " is no number");
    }
    catch (const std::invalid_argument& error)
    {
        LogManager::Error(fmt::format("{0} version file is unusable: {1}", reader, error.what()));
        return false;
    }
    return true;
}

void VersionAddressComparer::CommonData::AddRootUrl(std::string_view reader, const std::string& value,
                                                    std::vector<std::string>& urls)
{
    if (!Engine::IsRemote(value))
    {
        LogManager::Error(
            fmt::format("{0} refuses the url that is not http or https: {1}", reader, Excerpt(value)));
        return;
    }
    urls.push_back(value.ends_with('/') ? value : value + '/');
}

void VersionAddressComparer::CommonData::LogHead() const
{
    LogManager::FormatDebug("-----VersionData( {0} ) Log-----", Excerpt(platform));
    LogManager::FormatDebug("--UpgradeSwitch( {0} )--", upgradeSwitch);
    LogManager::FormatDebug("--UpgradeMode( {0} )--", ConvertUpgradeMode(upgradeMode));
    LogManager::FormatDebug("--ClientVersion( {0} )--", Excerpt(clientVersion));
}

void VersionAddressComparer::CommonData::LogServers() const
{
    LogList("--Server{0}IP( {1} )--", serverIPs);
    LogList("--ServerPort{0}( {1} )--", serverPorts);
}

void VersionAddressComparer::CommonData::LogPacks() const
{
    for (const auto& [name, pack] : packMap)
        LogManager::FormatDebug("--Pack[ {0} ]( {1} )--", Excerpt(name), Excerpt(pack.ToString()));
}

void VersionAddressComparer::CommonData::LogList(std::string_view format,
                                                 const std::vector<std::string>& values)
{
    for (std::size_t index = 0; index < values.size(); ++index)
        LogManager::Debug(fmt::format(fmt::runtime(format), index + 1, Excerpt(values[index])));
}

const std::string& VersionAddressComparer::VersionData::ConfigUrl() const
{
    const int index = UpgradeUrlManager::GetControlIndex();
    return index >= 0 && index < std::ssize(configUrls) ? configUrls[static_cast<std::size_t>(index)]
                                                        : configUrls.front();
}

std::string VersionAddressComparer::VersionData::Lack(bool installsPack) const
{
    if (installsPack)
        return PackLack();
    if (configUrls.empty())
        return "no content url";
    if (addressUrls.empty())
        return "no address url";
    if (addressPath.empty())
        return "no address path";
    return catalogs.empty() ? "no catalog" : "";
}

bool VersionAddressComparer::VersionData::ConcatCatalogs(std::vector<std::string>& list) const
{
    list.clear();
    if (configUrls.empty() || addressUrls.empty() || catalogs.empty())
    {
        LogManager::Error("VersionData concat catalogs url failure, count is zero!");
        return false;
    }
    const std::string base = ConfigUrl() + addressUrls.front() + addressPath + "/";
    for (const std::string& catalog : catalogs)
        if (!catalog.empty())
            list.push_back(base + catalog);
    return !list.empty();
}

bool VersionAddressComparer::VersionData::ConcatDownloadUrl(int index, std::string& url) const
{
    if (configUrls.empty() || addressUrls.empty())
    {
        LogManager::Error("VersionData concat download url failure, address count is zero!");
        url.clear();
        return false;
    }
    const std::string& addressUrl = index >= 0 && index < std::ssize(addressUrls)
                                        ? addressUrls[static_cast<std::size_t>(index)]
                                        : addressUrls.front();
    url = ConfigUrl() + addressUrl + addressPath + "/";
    return true;
}

void VersionAddressComparer::VersionData::Log() const
{
    LogHead();
    LogManager::FormatDebug("--AddressPath( {0} )--", Excerpt(addressPath));
    LogList("--ConfigUrl{0}( {1} )--", configUrls);
    LogList("--AddressUrl{0}( {1} )--", addressUrls);
    LogList("--AddressCat{0}( {1} )--", catalogs);
    LogServers();
    LogPacks();
}

std::string VersionAddressComparer::PlatformOf(const std::string& path)
{
    const std::size_t last = path.rfind('_');
    return last == std::string::npos ? path : path.substr(0, last);
}

std::optional<VersionAddressComparer::VersionData> VersionAddressComparer::CreateVersionData(
    std::string_view content)
{
    VersionData data;
    const auto readOwn = [&data](const std::string& line, std::string& value) {
        if (UpgradeConfigUtils::ReadValue(line, "-addresspath:", value))
        {
            data.addressPath = value;
            data.platform = PlatformOf(value);
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-addressurl:", value))
            data.addressUrls.push_back(value.ends_with('/') ? value : value + '/');
        else if (UpgradeConfigUtils::ReadValue(line, "-addresscat:", value))
        {
            if (!value.empty())
                data.catalogs.push_back(value);
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-url:", value))
            CommonData::AddRootUrl("VersionAddressComparer", value, data.configUrls);
        else
            return false;
        return true;
    };
    if (!data.Read(content, "VersionAddressComparer", readOwn))
        return std::nullopt;
    return data;
}

} // namespace Orvane
