#pragma once

#include "engine/base/Enum.h"

#include <string>
#include <string_view>

namespace Orvane::Engine
{

enum class Platform
{
    Desktop,
    Android,
    IPhone,
};
ORVANE_ENUM(Platform, Desktop, Android, IPhone)

enum class Reachability
{
    NotReachable,
    CarrierData,
    LocalNetwork,
};
ORVANE_ENUM(Reachability, NotReachable, CarrierData, LocalNetwork)

/// What the app knows about the machine and its own installation. The program or a test sets what differs
/// from the defaults before anything reads it. Any thread may use it.
class Device
{
public:
    /// The platform whose rules the app follows; `Desktop` by default.
    static Platform GetPlatform();
    static void SetPlatform(Platform platform);
    static bool IsPhone() { return GetPlatform() != Platform::Desktop; }

    static std::string ApplicationVersion();
    static void SetApplicationVersion(std::string_view version);
    static std::string ApplicationIdentifier();
    static void SetApplicationIdentifier(std::string_view identifier);

    /// By default a digest of the machine's id, which does not give that id away.
    static std::string DeviceId();
    static void SetDeviceId(std::string_view id);

    /// By default `LocalNetwork` while any network interface is up. The loopback interface counts, since a
    /// desktop may run its own servers.
    static Reachability GetReachability();
    static void SetReachability(Reachability reachability);

    /// The charge of the battery from 0 to 1, or -1 when the machine gives no reading.
    static float BatteryLevel();
    static void SetBatteryLevel(float level);

    // Folders are absolute and have no final "/". They are not created here.

    /// Holds all that the app writes; by default "orvane" in the user's data folder.
    static std::string HomeFolder();
    static void SetHomeFolder(std::string_view folder);
    static std::string DataFolder() { return HomeFolder() + "/Data"; }
    static std::string PersistentDataFolder() { return HomeFolder() + "/Persistent"; }
    static std::string TemporaryFolder() { return HomeFolder() + "/Temporary"; }

    /// Holds what is installed with the app; by default "content" beside the program.
    static std::string ContentFolder();
    static void SetContentFolder(std::string_view folder);
    static std::string StreamingAssetsFolder() { return ContentFolder() + "/streaming"; }

    /// The options that the app was launched with for the game flow: a phone's launch extras, the desktop
    /// program's command line. Empty for one that was not given.
    static std::string LaunchOption(std::string_view name);
    static void SetLaunchOption(std::string_view name, std::string_view value);
};

} // namespace Orvane::Engine
