#include "kernel/boot/upgrade/VersionComparer.h"

#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "engine/content/ResourceLocator.h"
#include "kernel/boot/upgrade/LocalCacheManager.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

#include <stdexcept>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::size_t mc_FileFields = 3;
constexpr std::size_t mc_BundleFields = 4;

std::string WithSlash(std::string url)
{
    if (!url.ends_with('/'))
        url += '/';
    return url;
}

std::int64_t ReadSize(const std::string& text)
{
    const std::optional<std::int64_t> size = ParseNumber<std::int64_t>(StringConverter::ClearEndRN(text));
    if (!size || *size < 0)
        throw std::invalid_argument("the size " + text + " is no number");
    return *size;
}

} // namespace

bool VersionComparer::IsSafeName(std::string_view name)
{
    if (name.empty() || !Files::StaysInsideFolder(name))
        return false;
    for (const std::string& part : SplitAny(name, "/\\"))
        if (part == "." || part == "..")
            return false;
    return true;
}

bool VersionComparer::VersionData::ConcatDownloadUrl(int urlIndex, std::string_view name,
                                                     std::string& url) const
{
    url.clear();
    if (resourceUrls.empty() || name.empty())
    {
        LogManager::FormatError("VersionData concat download url failure, file( {0} ) url count={1}", name,
                                resourceUrls.size());
        return false;
    }
    const std::string& root = urlIndex >= 0 && urlIndex < std::ssize(resourceUrls)
                                  ? resourceUrls[static_cast<std::size_t>(urlIndex)]
                                  : resourceUrls.front();
    url = root + resourcePath + "/" + std::string(name);
    return true;
}

bool VersionComparer::VersionData::FindPackUrl(std::string_view name, std::string& url) const
{
    return VersionAddressComparer::FindPackUrl(packMap, name, url);
}

void VersionComparer::VersionData::MarkStale(const FileData& file)
{
    deleteList.push_back(file.name);
    if (file.isBundle)
        deleteList.push_back(file.name + SystemConfig::BUNDLE_DETAIL_EXTENSION);
}

void VersionComparer::VersionData::Log() const
{
    LogManager::FormatDebug("-----VersionData( {0} ) Log-----", platform);
    LogManager::FormatDebug("--UpgradeSwitch( {0} )--", upgradeSwitch);
    LogManager::FormatDebug("--UpgradeMode( {0} )--", ConvertUpgradeMode(upgradeMode));
    LogManager::FormatDebug("--ClientVersion( {0} )--", clientVersion);
    LogManager::FormatDebug("--ResourceVersion( {0} )--", resourceVersion);
    LogManager::FormatDebug("--ResourcePath( {0} )--", resourcePath);
    const auto dump = [](std::string_view format, const auto& values, const auto& textOf) {
        for (std::size_t index = 0; index < values.size(); ++index)
            LogManager::Debug(fmt::format(fmt::runtime(format), index + 1, textOf(values[index])));
    };
    const auto same = [](const std::string& text) { return text; };
    const auto nameOf = [](const FileData& file) { return file.name; };
    dump("--Server{0}IP( {1} )--", serverIPs, same);
    dump("--ServerPort{0}( {1} )--", serverPorts, same);
    dump("--ResourceUrl{0}( {1} )--", resourceUrls, same);
    dump("--File{0}( {1} )--", fileList, nameOf);
    dump("--UpdateFile{0}( {1} )--", updateList, nameOf);
    dump("--DeleteFile{0}( {1} )--", deleteList, same);
    for (const auto& [name, pack] : packMap)
        LogManager::FormatDebug("--Pack[ {0} ]( {1} )--", name, pack.ToString());
}

bool VersionComparer::ConvertFileData(std::string_view text, bool isBundle, FileData& data)
{
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() < mc_FileFields)
        return false;
    if (isBundle && parts.size() < mc_BundleFields)
        throw std::invalid_argument("the bundle " + parts[0] + " has no manifest size");
    data.isBundle = isBundle;
    data.name = StringConverter::ClearEndRN(parts[0]);
    data.hash = StringConverter::ClearEndRN(parts[1]);
    data.configSize = ReadSize(parts[2]);
    data.manifestSize = isBundle ? ReadSize(parts[3]) : 0;
    return true;
}

std::optional<VersionComparer::VersionData> VersionComparer::CreateVersionData(std::string_view content)
{
    if (content.empty())
        return std::nullopt;
    const std::vector<std::string> lines = Split(content, '\n');
    LogManager::Info("VersionComparer create version data: length = " + std::to_string(lines.size()));

    VersionData data;
    std::string value;
    const auto addFile = [&data](std::string_view text, bool isBundle) {
        FileData file;
        if (!ConvertFileData(text, isBundle, file))
            return;
        if (!data.fileMap.try_emplace(file.name, file).second)
            throw std::invalid_argument("the file " + file.name + " is listed twice");
        data.fileList.push_back(std::move(file));
    };
    try
    {
        for (const std::string& line : lines)
        {
            if (UpgradeConfigUtils::ReadValue(line, "-upgradeswitch:", value))
            {
                const std::optional<bool> upgradeSwitch = ParseBool(value);
                if (!upgradeSwitch)
                    throw std::invalid_argument("the upgrade switch " + value + " is no boolean word");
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
            else if (UpgradeConfigUtils::ReadValue(line, "-resourceversion:", value))
            {
                const std::optional<int> version = ParseNumber<int>(value);
                if (!version)
                    throw std::invalid_argument("the resource version " + value + " is no number");
                data.resourceVersion = *version;
            }
            else if (UpgradeConfigUtils::ReadValue(line, "-resourcepath:", value))
            {
                data.resourcePath = value;
                data.platform = VersionAddressComparer::PlatformOf(value);
            }
            else if (UpgradeConfigUtils::ReadValue(line, "-resourceurl:", value))
            {
                if (Engine::IsRemote(value))
                    data.resourceUrls.push_back(WithSlash(value));
                else
                    LogManager::Error("VersionComparer refuses the url that is not http or https: " + value);
            }
            else if (UpgradeConfigUtils::ReadValue(line, "-pack:", value))
                VersionAddressComparer::AddPackLine(value, data.packMap);
            else if (UpgradeConfigUtils::ReadValue(line, "-file:", value))
                addFile(value, false);
            else if (UpgradeConfigUtils::ReadValue(line, "-assetbundle:", value))
                addFile(value, true);
        }
        if (!UpgradeConfigUtils::IsComparableVersion(data.clientVersion))
            throw std::invalid_argument("the client version " + data.clientVersion + " is no number");
    }
    catch (const std::invalid_argument& error)
    {
        LogManager::Error(std::string("VersionComparer version file is unusable: ") + error.what());
        return std::nullopt;
    }
    return data;
}

bool VersionComparer::CompareLocalFileSize(VersionData& localData)
{
    if (!LocalCacheManager::IsFilled())
    {
        LogManager::Error("VersionComparer compare local data file cache manager has not filled!");
        return false;
    }
    if (localData.fileList.empty())
        LogManager::Warning("VersionComparer compare local data file count is zero...");
    for (const FileData& file : localData.fileList)
    {
        std::string hash;
        std::int64_t size = 0;
        if (!LocalCacheManager::FindCacheFile(file.name, hash, size))
            localData.updateList.push_back(file);
        else if (size != file.configSize || hash != file.hash)
        {
            localData.MarkStale(file);
            localData.updateList.push_back(file);
        }
    }
    return true;
}

bool VersionComparer::CompareData(VersionData& localData, VersionData& serverData)
{
    if (!LocalCacheManager::IsFilled())
    {
        LogManager::Error("VersionComparer compare local and server data cache manager has not filled!");
        return false;
    }
    if (localData.fileList.empty())
        LogManager::Warning("VersionComparer compare local data file count is zero...");
    for (const FileData& file : localData.fileList)
    {
        std::string hash;
        std::int64_t size = 0;
        if (!LocalCacheManager::FindCacheFile(file.name, hash, size))
            localData.fileMap.erase(file.name);
        else if (size != file.configSize || hash != file.hash)
        {
            serverData.MarkStale(file);
            localData.fileMap.erase(file.name);
        }
    }
    LocalCacheManager::FindDeleteFiles(serverData);
    if (serverData.fileList.empty())
    {
        LogManager::Warning("VersionComparer compare server data file count is zero...");
        return true;
    }
    for (const FileData& file : serverData.fileList)
    {
        const FileData* local = localData.fileMap.TryGet(file.name);
        if (!local)
            serverData.updateList.push_back(file);
        else if (local->hash != file.hash || local->configSize != file.configSize)
        {
            serverData.MarkStale(file);
            serverData.updateList.push_back(file);
        }
    }
    return true;
}

} // namespace Orvane
