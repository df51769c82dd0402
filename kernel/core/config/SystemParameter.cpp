/*
 * Keeps numbered on/off parameters and one installation id in process-wide storage. A parameter
 * text is spread over the numbers from 0 on, after which the registered listener is called once; a
 * lookup falls back to the caller's default for a number that was not set. The id is fetched
 * lazily: the first request takes it from a file in the cache folder, or builds it from the device
 * identifier and the current time and writes it there. The parameters themselves are not written
 * to a file.
 */
#include "kernel/core/config/SystemParameter.h"

#include "engine/base/DateTime.h"
#include "engine/base/Device.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/device/NetworkInterface.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/BinaryParser.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct Installation
{
    // Holds just the numbers that were set, so a lookup can tell "off" from "not set".
    OrderedMap<int, bool> parameters;
    // Empty means not loaded yet, which is what makes `Identification` call `Load`.
    std::string uniqueID;
};

/// Outlives `Exit`, which forgets the parameters.
struct Listeners
{
    Action<> refreshed;
};

/// A parameter text comes from the update server, which may send anything: its first positions are logged
/// one by one, and the rest in one line, so that the log stays bounded.
constexpr int mc_LoggedParameters = 64;

} // namespace

void SystemParameter::Exit()
{
    Immortal<Installation>().parameters.clear();
    Immortal<Installation>().uniqueID.clear();
}

void SystemParameter::Log()
{
    LogManager::Debug("-----SystemParameter Log-----");
    LogManager::FormatDebug("--Identification: {0}", Identification());

    const auto& parameters = Immortal<Installation>().parameters;
    if (!parameters.empty())
        LogManager::FormatDebug("--parameter count: {0}", parameters.size());
    for (const auto& [key, value] : parameters)
        LogManager::FormatDebug("----( {0} = {1} )", key, value);
}

// Each UTF-16 unit sets one number: "101" turns 0 and 2 on and 1 off. Numbers past the end of the
// text keep their earlier values.
void SystemParameter::SetParameter(std::string_view text)
{
    if (text.empty())
        return;
    int key = 0;
    for (const char16_t character : ToUtf16(text))
    {
        // With 70 characters, 0 to 63 go through the logging overload, 64 to 69 are stored
        // silently, and the summary below reports 6 more, up to 69.
        if (key < mc_LoggedParameters)
            SetParameter(key, ConvertBool(character));
        else
            Immortal<Installation>().parameters[key] = ConvertBool(character);
        ++key;
    }
    if (key > mc_LoggedParameters)
        LogManager::FormatInfo("Set system parameter: {0} more, up to {1}", key - mc_LoggedParameters,
                               key - 1);
    // Comes after the last number is stored, so the listener sees the whole text applied. The
    // overload for a single key does not call it.
    if (const Action<>& refreshed = Immortal<Listeners>().refreshed)
        refreshed();
}

void SystemParameter::SetRefreshListener(Action<> listener)
{
    Immortal<Listeners>().refreshed = std::move(listener);
}

void SystemParameter::SetParameter(int key, bool value)
{
    Immortal<Installation>().parameters[key] = value;
    LogManager::FormatInfo("Set system parameter: {0}={1}", key, value);
}

bool SystemParameter::GetParameter(int key, bool defaultValue)
{
    const bool* value = Immortal<Installation>().parameters.TryGet(key);
    return value ? *value : defaultValue;
}

std::string SystemParameter::Identification()
{
    // A reference, so the id that `Load` stores shows in the second check and in the result.
    const std::string& uniqueID = Immortal<Installation>().uniqueID;
    if (uniqueID.empty())
        Load();
    if (uniqueID.empty())
        LogManager::Error("SystemParameter identification is null!");
    return uniqueID;
}

void SystemParameter::Load()
{
    const std::string filename = GetCacheFilename();
    if (FileUtils::FileExists(filename))
        Immortal<Installation>().uniqueID = BinaryParser::LoadFile(filename).value_or("");
    if (!Immortal<Installation>().uniqueID.empty())
        return;
    // A copy that holds no id, as one cut short to nothing does, is made anew rather than asked for each
    // time.
    if (FileUtils::FileExists(filename))
        LogManager::Warning(fmt::format(
            "SystemParameter identification file( {0} ) holds no id: a new one is made", filename));
    Save(filename);
}

void SystemParameter::Save(std::string_view filename)
{
    std::string& uniqueID = Immortal<Installation>().uniqueID;
    // The time adds twelve digits, year first and minute last, so ids made on one device differ
    // unless they fall in the same minute. Memory is set before the file is written.
    uniqueID = GetDeviceID() + DateTime::Now().ToString("yyyyMMddHHmm");
    BinaryParser::SaveFile(filename, uniqueID);
}

std::string SystemParameter::GetCacheFilename()
{
    return SystemConfig::CacheFolder() + "SystemID";
}

std::string SystemParameter::GetDeviceID()
{
    std::string identifier = Device::DeviceId();
    LogManager::FormatInfo("Find device identifier: {0}", identifier);
    return identifier;
}

std::string SystemParameter::GetNetworkPhysicalAddress()
{
    for (const auto& [kind, address] : NetworkInterface::All())
    {
        LogManager::FormatInfo("NI( {0} = {1} )", kind, address);
        if (kind == NetworkInterface::Kind::Ethernet)
        {
            LogManager::FormatInfo("Find ethernet address: {0}", address);
            return address;
        }
    }
    return {};
}

} // namespace Orvane
