#include "kernel/boot/upgrade/VersionAddressComparer.h"

#include "engine/content/ResourceLocator.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

namespace Orvane
{

using namespace Engine;

namespace
{

std::string WithSlash(std::string url)
{
    if (!url.ends_with('/'))
        url += '/';
    return url;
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

const std::string& VersionAddressComparer::VersionData::ConfigUrl() const
{
    const int index = UpgradeUrlManager::GetControlIndex();
    return index >= 0 && index < std::ssize(configUrls) ? configUrls[static_cast<std::size_t>(index)]
                                                        : configUrls.front();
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

bool VersionAddressComparer::VersionData::FindPackUrl(std::string_view name, std::string& url) const
{
    return VersionAddressComparer::FindPackUrl(packMap, name, url);
}

void VersionAddressComparer::VersionData::Log() const
{
    LogManager::FormatDebug("-----VersionData( {0} ) Log-----", platform);
    LogManager::FormatDebug("--UpgradeSwitch( {0} )--", upgradeSwitch);
    LogManager::FormatDebug("--UpgradeMode( {0} )--", ConvertUpgradeMode(upgradeMode));
    LogManager::FormatDebug("--ClientVersion( {0} )--", clientVersion);
    LogManager::FormatDebug("--AddressPath( {0} )--", addressPath);
    const auto dump = [](std::string_view format, const std::vector<std::string>& values) {
        for (std::size_t index = 0; index < values.size(); ++index)
            LogManager::Debug(fmt::format(fmt::runtime(format), index + 1, values[index]));
    };
    dump("--ConfigUrl{0}( {1} )--", configUrls);
    dump("--AddressUrl{0}( {1} )--", addressUrls);
    dump("--AddressCat{0}( {1} )--", catalogs);
    dump("--Server{0}IP( {1} )--", serverIPs);
    dump("--ServerPort{0}( {1} )--", serverPorts);
    for (const auto& [name, pack] : packMap)
        LogManager::FormatDebug("--Pack[ {0} ]( {1} )--", name, pack.ToString());
}

void VersionAddressComparer::AddPackLine(std::string_view value, OrderedMap<std::string, PackData>& packMap)
{
    const std::vector<std::string> parts = Split(value, ',');
    if (parts.size() != 2)
        return;
    packMap[StringConverter::ClearEndRN(parts[0])].urls.push_back(StringConverter::ClearEndRN(parts[1]));
}

bool VersionAddressComparer::FindPackUrl(const OrderedMap<std::string, PackData>& packMap,
                                         std::string_view name, std::string& url)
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

std::string VersionAddressComparer::PlatformOf(const std::string& path)
{
    const std::size_t last = path.rfind('_');
    return last == std::string::npos ? path : path.substr(0, last);
}

std::optional<VersionAddressComparer::VersionData> VersionAddressComparer::CreateVersionData(
    std::string_view content)
{
    if (content.empty())
        return std::nullopt;
    const std::vector<std::string> lines = Split(content, '\n');
    LogManager::Info("VersionAddressComparer create version data: length = " + std::to_string(lines.size()));

    VersionData data;
    std::string value;
    for (const std::string& line : lines)
    {
        if (UpgradeConfigUtils::ReadValue(line, "-upgradeswitch:", value))
        {
            const std::optional<bool> upgradeSwitch = ParseBool(value);
            if (!upgradeSwitch)
            {
                LogManager::Error("VersionAddressComparer upgrade switch is no boolean word: " + value);
                return std::nullopt;
            }
            data.upgradeSwitch = *upgradeSwitch;
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-upgrademode:", value))
            data.upgradeMode = ConvertUpgradeMode(value);
        else if (UpgradeConfigUtils::ReadValue(line, "-clientversion:", value))
            data.clientVersion = value;
        else if (UpgradeConfigUtils::ReadValue(line, "-serverip:", value))
            data.serverIPs.push_back(value);
        else if (UpgradeConfigUtils::ReadValue(line, "-serverport:", value))
            data.serverPorts.push_back(value);
        else if (UpgradeConfigUtils::ReadValue(line, "-addresspath:", value))
        {
            data.addressPath = value;
            data.platform = PlatformOf(value);
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-addressurl:", value))
            data.addressUrls.push_back(WithSlash(value));
        else if (UpgradeConfigUtils::ReadValue(line, "-addresscat:", value))
        {
            if (!value.empty())
                data.catalogs.push_back(value);
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-url:", value))
        {
            if (Engine::IsRemote(value))
                data.configUrls.push_back(WithSlash(value));
            else
                LogManager::Error("VersionAddressComparer refuses the url that is not http or https: " +
                                  value);
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-pack:", value))
            AddPackLine(value, data.packMap);
    }
    if (!UpgradeConfigUtils::IsComparableVersion(data.clientVersion))
    {
        LogManager::Error("VersionAddressComparer client version is no number: " + data.clientVersion);
        return std::nullopt;
    }
    return data;
}

} // namespace Orvane
