#pragma once

#include "kernel/core/config/LocalSetting.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane
{

/// The application's folders, the names that the whole system shares, and the user's local settings.
///
/// Folders end with "/", or are empty where they do not apply. Each is worked out on its first use and kept,
/// so the device's platform and home must be set before that, and before the first log line.
class SystemConfig
{
public:
    static constexpr char EMPTY[] = "";
    static constexpr char LOG_FORMAT[] = "log_{0}.txt";
    static constexpr char LOG_UPLOAD_FORMAT[] = "Log_{0}.zip";
    static constexpr char DEFAULT_SCENE[] = "Logo";
    static constexpr char MANIFEST_FILENAME[] = "abManifest";
    static constexpr char FILE_HEAD[] = "file://";

    // Keys of stored preferences.
    static constexpr char PRIVACY_AGREEMENT[] = "PrivacyAgreement";
    static constexpr char PASSPORT[] = "UserPassport";
    static constexpr char PASSWORD[] = "UserPassword";

    // Libraries and namespaces, as the type registry names them.
    static constexpr char ASSEMBLY_KERNEL[] = "Orvane.Kernel";
    static constexpr char ASSEMBLY_EDITOR[] = "Orvane.Editor";
    static constexpr char ASSEMBLY_NONHOT[] = "Orvane.NonHot";
    static constexpr char ASSEMBLY_HOTUPDATE[] = "Orvane.HotUpdate";
    static constexpr char NAMESPACE[] = "Orvane";
    static constexpr char NAMESPACE_DATA[] = "Orvane.Data";
    static constexpr char NAMESPACE_EDITOR[] = "Orvane.Editor";

    // The words of the server list.
    static constexpr char SERVER_IP[] = "IP";
    static constexpr char SERVER_PORT[] = "Port";
    static constexpr char SERVER_SEPARATOR[] = ":";

    // Sub-folders.
    static constexpr char APPLICATION_FOLDER[] = "Orvane/";
    static constexpr char ADDRESS_DATA_FOLDER[] = "AddressData/";
    static constexpr char BUNDLE_TEMP_FOLDER[] = "Assets/TempBundle/";
    static constexpr char BUNDLE_SUB_FOLDER[] = "bundles/";
    static constexpr char DLL_SUB_FOLDER[] = "dlls/";
    static constexpr char RES_DLL_FOLDER[] = "AddressData/DLLs/";
    static constexpr char RES_BUNDLE_FOLDER[] = "Bundle/Resources/";
    static constexpr char RES_NOBUNDLE_FOLDER[] = "NoBundle/Resources/";
    static constexpr char RESOURCES_SO_FOLDER[] = "DataAsset/";
    static constexpr char RESOURCES_UI_FOLDER[] = "UI/";
    static constexpr char RESOURCES_CONFIG_FOLDER[] = "Config/";
    static constexpr char RESOURCES_DATA_FOLDER[] = "Data/";
    static constexpr char DATA_XML_FOLDER[] = "Data/Xml/";
    static constexpr char DATA_BEHAVIOR_FOLDER[] = "Data/Behavior/";
    static constexpr char DATA_ENTITYCONFIG_FOLDER[] = "EntityConfig/";

    // Extensions.
    static constexpr char BUNDLE_EXTENSION[] = "";
    static constexpr char BUNDLE_DETAIL_EXTENSION[] = ".manifest";
    static constexpr char DATA_SCENE_EXTENSION[] = ".scene";
    static constexpr char DATA_SO_EXTENSION[] = ".asset";
    static constexpr char DATA_BINARY_EXTENSION[] = ".bytes";
    static constexpr char DATA_TEXT_EXTENSION[] = ".txt";
    static constexpr char DATA_XML_EXTENSION[] = ".xml";
    static constexpr char DATA_JSON_EXTENSION[] = ".json";
    static constexpr char DATA_PREFAB_EXTENSION[] = ".prefab";
    static constexpr char DATA_ZIP_EXTENSION[] = ".zip";
    static constexpr char DATA_TEX_TRANSPARENT_EXTENSION[] = ".png";
    static constexpr char DATA_TEX_OPAQUE_EXTENSION[] = ".jpg";
    static constexpr char DATA_WAV_EXTENSION[] = ".wav";

    /// Fixes the folders from the device as it is now, which brings up the build switches, and loads the
    /// settings. Returns true.
    static bool Initialize();
    /// Saves the settings, which are then the defaults until they are loaded again. The folders are fixed
    /// anew at their next use, from the device as it is then.
    static void Exit();
    static void Log();

    /// The defaults until they are loaded. Main thread only.
    static LocalSetting& Setting();
    static void SetSetting(const std::optional<LocalSetting>& setting);

    /// A missing or empty file gives the defaults and is written; a damaged one is logged and left as it is.
    static void LoadConfig();
    static void SaveConfig();
    static void InitConfig() { SaveConfig(); }

    /// How the settings file is read and written, as XML: the data readers' are installed with the kernel's
    /// hand-ins (`KernelHandIns`). Reading gives nothing for a missing or empty file and throws for one that
    /// cannot be read.
    using LoadSetting = std::optional<LocalSetting> (*)(std::string_view filename);
    using SaveSetting = void (*)(std::string_view filename, const LocalSetting& setting);
    static void SetSettingFile(LoadSetting load, SaveSetting save);

    static const std::string& ApplicationFolder();
    static const std::string& ProjectFolder();
    static const std::string& LogsFolder();

    /// Everything that is downloaded or saved. On a phone it is the application folder.
    static const std::string& CacheFolder();

    /// The streaming assets that ship with the app.
    static const std::string& StreamFolder();

    static const std::string& BundleResFolder();
    static const std::string& NoBundleResFolder();

    /// `BundleResFolder` in release mode, else empty.
    static const std::string& ModeResFolder();

    /// Where a build writes the texts that become built-in resources.
    static const std::string& InfoFolder();
    static std::string EditConfigFolder();
    static std::string EditAddressDataFolder();

    static std::string AddressDLLPath();
    static std::string LocalDLLPath() { return StreamFolder() + DLL_SUB_FOLDER; }
    static std::string LocalBundlePath() { return StreamFolder() + BUNDLE_SUB_FOLDER; }
    static std::string CacheBundlePath() { return CacheFolder() + BUNDLE_SUB_FOLDER; }
    static std::string ManifestBinary();
    static std::string ManifestXml();
    static std::string ConfigFile() { return CacheFolder() + "Config" + DATA_XML_EXTENSION; }
    static std::string ServerFile() { return CacheFolder() + "Server" + DATA_TEXT_EXTENSION; }

    // The folders of the running platform, worked out anew.
    static std::string GetApplicationPath();
    static std::string GetCachePath();
    static std::string GetStreamingAssetsPath();
    static std::string GetResourcePath(bool autoBundle);

    /// Empty: only an editor has a project.
    static std::string GetProjectPath() { return {}; }

    // The folders of each platform.
    static std::string GetPcGamePath();
    static std::string GetOsxGamePath() { return GetPcGamePath(); }
    static std::string GetAndroidGamePath();
    static std::string GetIosGamePath() { return GetAndroidGamePath(); }
    static std::string GetWebGLGamePath() { return GetAndroidGamePath(); }
    static std::string GetPcResourcesPath(bool autoBundle);
    static std::string GetOsxResourcesPath(bool autoBundle) { return GetPcResourcesPath(autoBundle); }
    static std::string GetAndroidResourcesPath(bool autoBundle);
    static std::string GetIosResourcesPath(bool autoBundle) { return GetAndroidResourcesPath(autoBundle); }
    static std::string GetWebGLResourcesPath(bool autoBundle) { return GetAndroidResourcesPath(autoBundle); }
};

} // namespace Orvane
