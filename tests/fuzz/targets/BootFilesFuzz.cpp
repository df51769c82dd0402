/*
 * Fuzzes five readers of start-up files with one target. The first byte of the input selects a
 * reader from g_Files and the rest is its text. Three readers load from disk, so their text is
 * first written to the path they read; the other two take it from memory.
 */
#include "kernel/assets/ResourceManager.h"
#include "kernel/boot/upgrade/UpgradeConfigUtils.h"
#include "kernel/boot/upgrade/UpgradeParameterManager.h"
#include "kernel/boot/upgrade/UpgradeUrlManager.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemConfig.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <array>

// Sets a home folder named after the process id and silences the logs before the first input.
ORVANE_FUZZ_INITIALIZE

namespace
{

using namespace Orvane;

/// The cache file of server addresses, which the login reads.
void ServerFile(std::string_view text)
{
    Fuzz::WriteFile(SystemConfig::ServerFile(), reinterpret_cast<const std::uint8_t*>(text.data()),
                    text.size());
    UpgradeConfigUtils::LoadServerInfoFile();
    ClientConfig::GetIP(1);
    ClientConfig::GetPort(1);
}

// The file name comes from the reader's own class, so the text lands under the name it uses.
void ClientVersionFile(std::string_view text)
{
    Fuzz::WriteFile(SystemConfig::CacheFolder() + UpgradeConfigUtils::GetClientVersionFilename(),
                    reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    UpgradeConfigUtils::LoadClientVersionFile();
}

/// The cached resource path map, and a look-up in what it gave.
void ResourcePathMap(std::string_view text)
{
    Fuzz::WriteFile(SystemConfig::CacheFolder() + ResourceManager::mc_NoPathName +
                        ResourceManager::mc_Extension,
                    reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ResourceManager::LoadPathFile();
    for (const auto& [key, path] : ResourceManager::ResourcePath())
        ResourceManager::GetRelativePath(key, false);
}

/// The control file's list of update servers.
void ControlFile(std::string_view text)
{
    UpgradeUrlManager::FillControlUrl(text);
    UpgradeUrlManager::GetControlUrl();
    UpgradeUrlManager::GetUpgradeUrl();
}

// Takes the text directly, with no file written.
void ParameterFile(std::string_view text)
{
    UpgradeParameterManager::FillSystemParameters(std::string(text));
}

/// The first byte of an input picks the file.
constexpr std::array<void (*)(std::string_view), 5> g_Files = {
    &ServerFile, &ClientVersionFile, &ResourcePathMap, &ControlFile, &ParameterFile};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Without a first byte there is nothing to select by.
    if (size == 0)
        return 0;
    // A first byte of 7 gives 7 % 5 = 2, the resource path map. An input of one byte passes an
    // empty text.
    return Fuzz::Feed([&] { g_Files[data[0] % g_Files.size()](Fuzz::Text(data + 1, size - 1)); });
}
