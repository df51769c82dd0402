#include "kernel/core/config/SystemConfig.h"

#include "engine/base/Device.h"
#include "engine/base/Immortal.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct Settings
{
    LocalSetting local;
    SystemConfig::LoadSetting load = nullptr;
    SystemConfig::SaveSetting save = nullptr;
};

/// Counts the starts and exits of the settings; a folder kept before the last one is fixed anew.
constinit int folderRound = 0;

/// Every lambda has a type, and so a kept text, of its own.
template <class Lambda>
const std::string& Kept(Lambda)
{
    struct Folder
    {
        std::string path = Lambda()();
        int round = folderRound;
    };
    Folder& folder = Immortal<Folder>();
    if (folder.round != folderRound)
    {
        folder.path = Lambda()();
        folder.round = folderRound;
    }
    return folder.path;
}

std::string InDataFolder(const char* subFolder)
{
    return Device::DataFolder() + "/" + subFolder;
}

std::string BesideDataFolder(const char* folder)
{
    return FileUtils::GetParentPath(Device::DataFolder()) + "/" + folder;
}

const char* ResourceSubFolder(bool autoBundle)
{
    return autoBundle ? SystemConfig::RES_BUNDLE_FOLDER : SystemConfig::RES_NOBUNDLE_FOLDER;
}

} // namespace

bool SystemConfig::Initialize()
{
    ++folderRound;
    for (const auto fix : {ApplicationFolder, ProjectFolder, CacheFolder, StreamFolder, BundleResFolder,
                           NoBundleResFolder, ModeResFolder, InfoFolder, LogsFolder})
        fix();
    LoadConfig();
    return true;
}

void SystemConfig::Exit()
{
    SaveConfig();
    SetSetting(std::nullopt);
    ++folderRound;
}

void SystemConfig::Log()
{
    LogManager::FormatInfo("SystemConfig:\nAF={0}\nPF={1}\nCF={2}\nSF={3}\nBF={4}\nNBF={5}\nIF={6}",
                           ApplicationFolder(), ProjectFolder(), CacheFolder(), StreamFolder(),
                           BundleResFolder(), NoBundleResFolder(), InfoFolder());
}

LocalSetting& SystemConfig::Setting()
{
    return Immortal<Settings>().local;
}

void SystemConfig::SetSetting(const std::optional<LocalSetting>& setting)
{
    Setting() = setting.value_or(LocalSetting());
}

void SystemConfig::LoadConfig()
{
    try
    {
        const SystemConfig::LoadSetting load = Immortal<Settings>().load;
        const std::optional<LocalSetting> stored = load ? load(ConfigFile()) : std::nullopt;
        SetSetting(stored);
        if (!stored)
            InitConfig();
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error, "SystemConfig cannot read the local settings file( {0} )",
                                 ConfigFile());
    }
}

void SystemConfig::SaveConfig()
{
    if (const SaveSetting save = Immortal<Settings>().save)
        save(ConfigFile(), Setting());
}

void SystemConfig::SetSettingFile(LoadSetting load, SaveSetting save)
{
    Immortal<Settings>().load = load;
    Immortal<Settings>().save = save;
}

const std::string& SystemConfig::ApplicationFolder()
{
    return Kept([] { return GetApplicationPath(); });
}

const std::string& SystemConfig::ProjectFolder()
{
    return Kept([] { return GetProjectPath(); });
}

const std::string& SystemConfig::LogsFolder()
{
    return Kept([] { return ApplicationFolder() + "Logs/"; });
}

const std::string& SystemConfig::CacheFolder()
{
    return Kept([] { return GetCachePath(); });
}

const std::string& SystemConfig::StreamFolder()
{
    return Kept([] { return GetStreamingAssetsPath(); });
}

const std::string& SystemConfig::BundleResFolder()
{
    return Kept([] { return GetResourcePath(true); });
}

const std::string& SystemConfig::NoBundleResFolder()
{
    return Kept([] { return GetResourcePath(false); });
}

const std::string& SystemConfig::ModeResFolder()
{
    return Kept([] { return SystemSwitch::ReleaseMode() ? BundleResFolder() : ""; });
}

const std::string& SystemConfig::InfoFolder()
{
    return Kept([] { return InDataFolder(RES_NOBUNDLE_FOLDER); });
}

std::string SystemConfig::EditConfigFolder()
{
    return InDataFolder("NoBundle/Config/");
}

std::string SystemConfig::EditAddressDataFolder()
{
    return InDataFolder(ADDRESS_DATA_FOLDER);
}

std::string SystemConfig::AddressDLLPath()
{
    return InDataFolder(RES_DLL_FOLDER);
}

std::string SystemConfig::ManifestBinary()
{
    return std::string(BUNDLE_TEMP_FOLDER) + MANIFEST_FILENAME + DATA_BINARY_EXTENSION;
}

std::string SystemConfig::ManifestXml()
{
    return std::string(BUNDLE_TEMP_FOLDER) + MANIFEST_FILENAME + DATA_XML_EXTENSION;
}

std::string SystemConfig::GetApplicationPath()
{
    return Device::IsPhone() ? GetAndroidGamePath() : GetPcGamePath();
}

std::string SystemConfig::GetCachePath()
{
    return Device::IsPhone() ? GetAndroidGamePath() : BesideDataFolder("Cache/");
}

std::string SystemConfig::GetStreamingAssetsPath()
{
    return Device::StreamingAssetsFolder() + "/";
}

std::string SystemConfig::GetResourcePath(bool autoBundle)
{
    return Device::IsPhone() ? GetAndroidResourcesPath(autoBundle) : GetPcResourcesPath(autoBundle);
}

std::string SystemConfig::GetPcGamePath()
{
    return BesideDataFolder(APPLICATION_FOLDER);
}

std::string SystemConfig::GetAndroidGamePath()
{
    return Device::PersistentDataFolder() + "/" + APPLICATION_FOLDER;
}

std::string SystemConfig::GetPcResourcesPath(bool autoBundle)
{
    return InDataFolder(ResourceSubFolder(autoBundle));
}

std::string SystemConfig::GetAndroidResourcesPath(bool autoBundle)
{
    return Device::PersistentDataFolder() + "/Assets/" + ResourceSubFolder(autoBundle);
}

} // namespace Orvane
