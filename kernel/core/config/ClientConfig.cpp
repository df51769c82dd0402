#include "kernel/core/config/ClientConfig.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char TimestampFile[] = "ClientTimestamp";

struct Client
{
    int major = 1;
    int minor = 0;
    int patch = 0;
    std::string version;
    std::uint64_t timestamp = 0;
    std::map<int, std::string> ips;
    std::map<int, int> ports;
    Action<> versionListener;
};

int ParseVersionPart(std::string_view name, std::string_view part, std::string_view version)
{
    const std::optional<int> number = ParseNumber<int>(part);
    if (!number)
        LogManager::FormatError("Could not parse {0} part '{1}' of version '{2}'", name, part, version);
    return number.value_or(0);
}

void StoreVersion(std::string_view version)
{
    const std::vector<std::string> parts = Split(version, '.');
    if (parts.size() < 3)
    {
        LogManager::FormatError("Could not parse client version '{0}' not enough version elements.", version);
        return;
    }

    Client& client = Immortal<Client>();
    client.version = version;
    client.major = ParseVersionPart("major", parts[0], version);
    client.minor = ParseVersionPart("minor", parts[1], version);
    client.patch = ParseVersionPart("patch", parts[2], version);
}

template <class T>
void Add(std::map<int, T>& table, std::string_view what, int key, const T& value)
{
    // The values come from the version file that the update server sends.
    const std::string quoted = Engine::Excerpt(fmt::format("{}", value));
    if (table.try_emplace(key, value).second)
        LogManager::FormatInfo("ClientConfig add {0}: {1} <=> {2}", what, key, quoted);
    else
        LogManager::FormatError("ClientConfig '{0}' add duplicate {1}: {2}", key, what, quoted);
}

template <class T>
T Find(const std::map<int, T>& table, std::string_view what, int key)
{
    if (const auto found = table.find(key); found != table.end())
        return found->second;
    LogManager::FormatError("ClientConfig cannot found the {0}: {1}", what, key);
    return {};
}

} // namespace

void ClientConfig::InitVersion(std::string_view version)
{
    StoreVersion(version);
    if (const Action<>& listener = Immortal<Client>().versionListener)
        listener();
}

void ClientConfig::SetVersionListener(Action<> listener)
{
    Immortal<Client>().versionListener = std::move(listener);
}

int ClientConfig::Major()
{
    return Immortal<Client>().major;
}

int ClientConfig::Minor()
{
    return Immortal<Client>().minor;
}

int ClientConfig::Patch()
{
    return Immortal<Client>().patch;
}

std::string ClientConfig::Version()
{
    return Immortal<Client>().version;
}

std::string ClientConfig::UIVersion()
{
    return (SystemSwitch::LocalMode() ? "loc_" : "v_") + Version();
}

std::uint64_t ClientConfig::Timestamp()
{
    FillTimestamp();
    return Immortal<Client>().timestamp;
}

void ClientConfig::FillTimestamp()
{
    if (Immortal<Client>().timestamp == 0)
        ParseTimestamp(FileUtils::LoadResourceText(
            fmt::format("{}{}", SystemConfig::RESOURCES_CONFIG_FOLDER, TimestampFile)));
}

void ClientConfig::ParseTimestamp(std::string_view text)
{
    if (const auto timestamp = ParseNumber<std::uint64_t>(text))
        Immortal<Client>().timestamp = *timestamp;
    else if (!text.empty())
        LogManager::FormatError("Could not parse client timestamp '{0}'", Trim(text));
}

std::string ClientConfig::GetConfigFilename()
{
    return std::string(TimestampFile) + SystemConfig::DATA_TEXT_EXTENSION;
}

void ClientConfig::InitServerInfo(const std::vector<std::string>& ipList,
                                  const std::vector<std::string>& portList)
{
    if (!ipList.empty())
        Immortal<Client>().ips.clear();
    for (int i = 0; i < std::ssize(ipList); ++i)
        AddIP(i + 1, ipList[i]);

    if (!portList.empty())
        Immortal<Client>().ports.clear();
    for (int i = 0; i < std::ssize(portList); ++i)
    {
        if (const auto port = ParseNumber<int>(portList[i]))
            AddPort(i + 1, *port);
    }
}

void ClientConfig::AddIP(int key, std::string_view ip)
{
    if (!ip.empty())
        Add(Immortal<Client>().ips, "ip", key, std::string(ip));
}

void ClientConfig::AddPort(int key, int port)
{
    Add(Immortal<Client>().ports, "port", key, port);
}

std::string ClientConfig::GetIP(int key)
{
    return Find(Immortal<Client>().ips, "ip address", key);
}

int ClientConfig::GetPort(int key)
{
    return Find(Immortal<Client>().ports, "port number", key);
}

std::string ClientConfig::GetURL(int ipKey, int portKey, std::string_view prefix, std::string_view postfix)
{
    std::string host = ipKey > 0 ? GetIP(ipKey) : "";
    if (host.empty())
        return {};
    if (const int port = portKey > 0 ? GetPort(portKey) : 0; port > 0)
        host += fmt::format(":{}", port);
    return fmt::format("{}{}{}", prefix, host, postfix);
}

} // namespace Orvane
