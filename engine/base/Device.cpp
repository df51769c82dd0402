/*
 * Answers what the app asks about its machine and installation. A value that was set wins;
 * otherwise the answer is a constant or is looked up in the environment, in system files or in the
 * list of network interfaces. What was looked up is not stored, so the next call looks again.
 * Values are handed out as copies, and each setting has its own lock, so there is no consistent
 * view across several settings.
 */
#include "engine/base/Device.h"

#include "engine/base/Digest.h"
#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include <ifaddrs.h>
#include <net/if.h>

namespace Orvane::Engine
{

namespace
{

template <class T>
class Setting
{
public:
    std::optional<T> Get() const
    {
        const std::scoped_lock lock(m_Mutex);
        return m_Value;
    }

    // The lock is free again before `fallback` runs, so a slow lookup blocks nobody and may read
    // other settings, as `MachineDigest` does.
    T GetOr(T (*fallback)()) const
    {
        const std::optional<T> value = Get();
        return value ? *value : fallback();
    }

    void Set(T value)
    {
        const std::scoped_lock lock(m_Mutex);
        m_Value = std::move(value);
    }

    /// Changes the value in place, starting from an empty one.
    template <class Change>
    void Update(Change change)
    {
        // One lock covers reading and changing, so that two threads adding entries do not lose
        // one. `change` must not use this same setting, since the mutex is not recursive.
        const std::scoped_lock lock(m_Mutex);
        change(m_Value ? *m_Value : m_Value.emplace());
    }

private:
    mutable std::mutex m_Mutex;
    std::optional<T> m_Value;
};

struct State
{
    Setting<Platform> platform;
    Setting<Reachability> reachability;
    Setting<float> batteryLevel;
    Setting<std::string> version;
    Setting<std::string> identifier;
    Setting<std::string> deviceId;
    Setting<std::string> homeFolder;
    Setting<std::string> contentFolder;
    // `std::less<>` allows a lookup by `string_view` without building a string.
    Setting<std::map<std::string, std::string, std::less<>>> launchOptions;
};

// A relative folder is resolved against the working directory at the time of the call. The final
// "/" goes because callers append names such as "/Data".
std::string AsFolder(const std::filesystem::path& folder)
{
    return std::string(TrimEnd(std::filesystem::absolute(folder).lexically_normal().string(), "/"));
}

std::filesystem::path FromEnvironment(const char* name, const std::filesystem::path& fallback)
{
    const char* const value = std::getenv(name);
    // A variable that is set but empty counts as missing.
    return value && *value ? value : fallback;
}

std::string DefaultHomeFolder()
{
    // The inner call supplies the fallback: first `XDG_DATA_HOME`, then ".local/share" under
    // `HOME`, then the same under the working directory.
    return AsFolder(FromEnvironment("XDG_DATA_HOME", FromEnvironment("HOME", ".") / ".local/share") /
                    "orvane");
}

std::string DefaultContentFolder()
{
    std::error_code ignored;
    // If the link cannot be read the path is empty, and "content" is then taken from the working
    // directory.
    return AsFolder(std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "content");
}

std::string MachineDigest()
{
    constexpr std::size_t IdLength = 32;
    for (const char* source : {"/etc/machine-id", "/proc/sys/kernel/hostname"})
    {
        // The application identifier is part of the digest, so two apps on one machine get
        // different ids, and changing the identifier changes the id. The text is hashed as read,
        // including any line break; trimming it would alter existing ids. A missing or blank
        // source passes on to the next.
        if (const std::string id = Files::TryRead(source).value_or(""); !IsBlank(id))
            return Digest::Sha256Hex(Device::ApplicationIdentifier() + id).substr(0, IdLength);
    }
    return {};
}

Reachability ProbeNetwork()
{
    ifaddrs* interfaces = nullptr;
    // Where the interfaces are hidden from us, only trying a connection can tell.
    if (getifaddrs(&interfaces) != 0)
        return Reachability::LocalNetwork;

    // Walks with a second pointer, because `freeifaddrs` needs the head of the list.
    const ifaddrs* entry = interfaces;
    while (entry && !(entry->ifa_flags & IFF_UP))
        entry = entry->ifa_next;
    // `entry` is null when the loop found no interface that is up. `CarrierData` never comes from
    // here, only from `SetReachability`.
    const Reachability reachability = entry ? Reachability::LocalNetwork : Reachability::NotReachable;
    freeifaddrs(interfaces);
    return reachability;
}

/// The first battery that the kernel lists, as a fraction; -1 without one.
float ReadBatteryLevel()
{
    constexpr float Percent = 100.0f;
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty loop, and so -1, instead
    // of an exception.
    for (const auto& supply : std::filesystem::directory_iterator("/sys/class/power_supply", error))
    {
        const std::optional<std::string> type = Files::TryRead(supply.path() / "type");
        const std::optional<std::string> capacity = Files::TryRead(supply.path() / "capacity");
        // The file's text is trimmed before parsing: a capacity of "87" and a line break gives
        // 0.87.
        const std::optional<int> percent = capacity ? ParseNumber<int>(Trim(*capacity)) : std::nullopt;
        if (type && Trim(*type) == "Battery" && percent && *percent >= 0 && *percent <= 100)
            return float(*percent) / Percent;
    }
    return -1.0f;
}

} // namespace

Platform Device::GetPlatform()
{
    return Immortal<State>().platform.Get().value_or(Platform::Desktop);
}

void Device::SetPlatform(Platform platform)
{
    Immortal<State>().platform.Set(platform);
}

std::string Device::ApplicationVersion()
{
    return Immortal<State>().version.Get().value_or("1.0.0");
}

void Device::SetApplicationVersion(std::string_view version)
{
    Immortal<State>().version.Set(std::string(version));
}

std::string Device::ApplicationIdentifier()
{
    return Immortal<State>().identifier.Get().value_or("com.orvane.app");
}

void Device::SetApplicationIdentifier(std::string_view identifier)
{
    Immortal<State>().identifier.Set(std::string(identifier));
}

std::string Device::DeviceId()
{
    return Immortal<State>().deviceId.GetOr(MachineDigest);
}

void Device::SetDeviceId(std::string_view id)
{
    Immortal<State>().deviceId.Set(std::string(id));
}

Reachability Device::GetReachability()
{
    return Immortal<State>().reachability.GetOr(ProbeNetwork);
}

void Device::SetReachability(Reachability reachability)
{
    Immortal<State>().reachability.Set(reachability);
}

float Device::BatteryLevel()
{
    return Immortal<State>().batteryLevel.GetOr(ReadBatteryLevel);
}

void Device::SetBatteryLevel(float level)
{
    Immortal<State>().batteryLevel.Set(level);
}

std::string Device::HomeFolder()
{
    return Immortal<State>().homeFolder.GetOr(DefaultHomeFolder);
}

void Device::SetHomeFolder(std::string_view folder)
{
    Immortal<State>().homeFolder.Set(AsFolder(folder));
}

std::string Device::ContentFolder()
{
    return Immortal<State>().contentFolder.GetOr(DefaultContentFolder);
}

void Device::SetContentFolder(std::string_view folder)
{
    Immortal<State>().contentFolder.Set(AsFolder(folder));
}

std::string Device::LaunchOption(std::string_view name)
{
    // Copies the whole map, so the search needs no lock and a change made meanwhile does not
    // disturb it.
    const auto options = Immortal<State>().launchOptions.Get();
    if (!options)
        return {};
    const auto found = options->find(name);
    return found == options->end() ? std::string() : found->second;
}

// Setting a name again replaces its earlier value.
void Device::SetLaunchOption(std::string_view name, std::string_view value)
{
    Immortal<State>().launchOptions.Update(
        [&](auto& options) { options.insert_or_assign(std::string(name), std::string(value)); });
}

} // namespace Orvane::Engine
