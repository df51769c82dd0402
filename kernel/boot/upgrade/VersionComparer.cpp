#include "kernel/boot/upgrade/VersionComparer.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"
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

std::int64_t ReadSize(const std::string& text)
{
    const std::optional<std::int64_t> size = ParseNumber<std::int64_t>(StringConverter::ClearEndRN(text));
    if (!size || *size < 0)
        throw std::invalid_argument("the size " + Excerpt(text) + " is no number");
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
        LogManager::FormatError("VersionData concat download url failure, file( {0} ) url count={1}",
                                Excerpt(name), resourceUrls.size());
        return false;
    }
    const std::string& root = urlIndex >= 0 && urlIndex < std::ssize(resourceUrls)
                                  ? resourceUrls[static_cast<std::size_t>(urlIndex)]
                                  : resourceUrls.front();
    url = root + resourcePath + "/" + std::string(name);
    return true;
}

void VersionComparer::VersionData::MarkStale(const FileData& file)
{
    deleteList.push_back(file.name);
    if (file.isBundle)
        deleteList.push_back(file.name + SystemConfig::BUNDLE_DETAIL_EXTENSION);
}

std::string VersionComparer::VersionData::Lack(bool installsPack) const
{
    if (installsPack)
        return PackLack();
    if (!upgradeSwitch)
        return {};
    if (resourceUrls.empty())
        return "no resource url";
    if (resourcePath.empty())
        return "no resource path";
    return fileList.empty() ? "no file" : "";
}

void VersionComparer::VersionData::Log() const
{
    LogHead();
    LogManager::FormatDebug("--ResourceVersion( {0} )--", resourceVersion);
    LogManager::FormatDebug("--ResourcePath( {0} )--", Excerpt(resourcePath));
    const auto namesOf = [](const std::vector<FileData>& files) {
        std::vector<std::string> names;
        names.reserve(files.size());
        for (const FileData& file : files)
            names.push_back(file.name);
        return names;
    };
    LogServers();
    LogList("--ResourceUrl{0}( {1} )--", resourceUrls);
    LogList("--File{0}( {1} )--", namesOf(fileList));
    LogList("--UpdateFile{0}( {1} )--", namesOf(updateList));
    LogList("--DeleteFile{0}( {1} )--", deleteList);
    LogPacks();
}

bool VersionComparer::ConvertFileData(std::string_view text, bool isBundle, FileData& data)
{
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() < mc_FileFields)
        return false;
    if (isBundle && parts.size() < mc_BundleFields)
        throw std::invalid_argument("the bundle " + Excerpt(parts[0]) + " has no manifest size");
    data.isBundle = isBundle;
    data.name = StringConverter::ClearEndRN(parts[0]);
    data.hash = StringConverter::ClearEndRN(parts[1]);
    data.configSize = ReadSize(parts[2]);
    data.manifestSize = isBundle ? ReadSize(parts[3]) : 0;
    return true;
}

std::optional<VersionComparer::VersionData> VersionComparer::CreateVersionData(std::string_view content)
{
    VersionData data;
    const auto addFile = [&data](std::string_view text, bool isBundle) {
        FileData file;
        if (!ConvertFileData(text, isBundle, file))
            return;
        if (!data.fileMap.try_emplace(file.name, file).second)
            throw std::invalid_argument("the file " + Excerpt(file.name) + " is listed twice");
        data.fileList.push_back(std::move(file));
    };
    const auto readOwn = [&data, &addFile](const std::string& line, std::string& value) {
        if (UpgradeConfigUtils::ReadValue(line, "-resourceversion:", value))
        {
            const std::optional<int> version = ParseNumber<int>(value);
            if (!version)
                throw std::invalid_argument("the resource version " + Excerpt(value) + " is no number");
            data.resourceVersion = *version;
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-resourcepath:", value))
        {
            data.resourcePath = value;
            data.platform = VersionAddressComparer::PlatformOf(value);
        }
        else if (UpgradeConfigUtils::ReadValue(line, "-resourceurl:", value))
            VersionData::AddRootUrl("VersionComparer", value, data.resourceUrls);
        else if (UpgradeConfigUtils::ReadValue(line, "-file:", value))
            addFile(value, false);
        else if (UpgradeConfigUtils::ReadValue(line, "-assetbundle:", value))
            addFile(value, true);
        else
            return false;
        return true;
    };
    if (!data.Read(content, "VersionComparer", readOwn))
        return std::nullopt;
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
        MarkUpdate(localData, file, CachedMatch(file));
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
    // The previous list vouches only for the files that the cache holds as it says.
    for (const FileData& file : localData.fileList)
    {
        const Match match = CachedMatch(file);
        if (match == Match::Differs)
            serverData.MarkStale(file);
        if (match != Match::Same)
            localData.fileMap.erase(file.name);
    }
    LocalCacheManager::FindDeleteFiles(serverData);
    if (serverData.fileList.empty())
    {
        LogManager::Warning("VersionComparer compare server data file count is zero...");
        return true;
    }
    for (const FileData& file : serverData.fileList)
        MarkUpdate(serverData, file, Matching(file, localData.fileMap.TryGet(file.name)));
    return true;
}

VersionComparer::Match VersionComparer::Matching(const FileData& file, const FileData* other)
{
    if (!other)
        return Match::Missing;
    return other->configSize == file.configSize && other->hash == file.hash ? Match::Same : Match::Differs;
}

VersionComparer::Match VersionComparer::CachedMatch(const FileData& file)
{
    FileData cached;
    if (!LocalCacheManager::FindCacheFile(file.name, cached.hash, cached.configSize))
        return Match::Missing;
    return Matching(file, &cached);
}

void VersionComparer::MarkUpdate(VersionData& data, const FileData& file, Match match)
{
    if (match == Match::Same)
        return;
    if (match == Match::Differs)
        data.MarkStale(file);
    data.updateList.push_back(file);
}

} // namespace Orvane
