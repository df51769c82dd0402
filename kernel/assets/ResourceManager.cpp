#include "kernel/assets/ResourceManager.h"

#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"

namespace Orvane
{

std::string ResourceManager::FindResourcesConfigFile(std::string_view configFilename)
{
    if (configFilename.empty())
        return {};
    return FileUtils::LoadResourceText(SystemConfig::RESOURCES_CONFIG_FOLDER + std::string(configFilename));
}

std::string ResourceManager::FindCacheOrResourcesConfigFile(std::string_view filename)
{
    const std::string cached = SystemConfig::CacheFolder() + std::string(filename);
    if (FileUtils::FileExists(cached))
        return FileUtils::LoadFileText(cached);
    return FindResourcesConfigFile(FileUtils::GetFilePathWithoutExtension(filename));
}

} // namespace Orvane
