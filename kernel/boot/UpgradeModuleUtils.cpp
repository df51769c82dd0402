/*
 * Fetches the game-logic module, its signature and the metadata of the ahead-of-time libraries,
 * and loads the module on first use. `FindDLL` stores the files' bytes by name in a shared state,
 * registers the metadata and then calls back. `HotAssembly` later turns the stored bytes into a
 * loaded module and keeps it, and both `FindHotType` and type discovery go through it. Outside
 * hybrid mode nothing is fetched.
 */
#include "kernel/boot/UpgradeModuleUtils.h"

#include "engine/base/Immortal.h"
#include "engine/content/Addresses.h"
#include "engine/content/Catalogs.h"
#include "engine/content/TextAsset.h"
#include "kernel/boot/upgrade/ContentUpgrader.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Libraries.h"
#include "kernel/core/runtime/TypeUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct ModuleState
{
    OrderedMap<std::string, UpgradeModuleUtils::Bytes> datas;
    // Once loaded, the module stays; callers hold pointers into this optional, so it must not be
    // reset while they do.
    std::optional<Engine::LoadedModule> hotAssembly;
    bool sourceSet = false;
};

ModuleState& State()
{
    return Engine::Immortal<ModuleState>();
}

std::string SignatureName(std::string_view name)
{
    return std::string(name) + std::string(UpgradeModuleUtils::mc_SignatureExtension);
}

/// Type discovery reaches the module through this source, which loads it on first use.
void OfferModuleToDiscovery()
{
    ModuleState& state = State();
    if (state.sourceSet)
        return;
    // Set once, so a second `FindDLL` does not hand in the source again. The source runs lazily:
    // asked before the bytes have come, it answers with nothing, and a later call can still load
    // the module.
    state.sourceSet = true;
    Libraries::SetHotAssemblySource([]() -> std::optional<std::string> {
        if (!UpgradeModuleUtils::HotAssembly())
            return std::nullopt;
        return std::string(Libraries::mc_HotUpdate);
    });
}

/// Loads the file at its address; its bytes, or nothing with the error logged. The start cannot go on without
/// a `needed` file that its content holds: one that fails is offered again on the retry panel until it comes.
Routine FetchFile(std::string name, bool logged, bool needed)
{
    const std::string address = UpgradeModuleUtils::GetAddressKey(name);
    if (logged)
        LogManager::Info("Begin find address: " + address);
    for (;;)
    {
        const Engine::AssetHandle<Engine::TextAsset> handle =
            Engine::Addresses::LoadAsset<Engine::TextAsset>(address);
        co_await handle;
        const Ref<Engine::TextAsset> asset = handle.Result();
        if (asset)
        {
            const std::span<const std::uint8_t> bytes = asset->Bytes();
            // The span views the asset's own memory, so the bytes are copied before the handle is
            // released.
            State().datas[name] = UpgradeModuleUtils::Bytes(bytes.begin(), bytes.end());
            if (logged)
                LogManager::Info(fmt::format("Find the address dll( {} ) size: {}", name, bytes.size()));
            handle.Release();
            co_return;
        }
        LogManager::Error("No address dll found: " + handle.Error());
        handle.Release();
        // A file that no catalog lists cannot come by retrying, so even a needed one is given up
        // here.
        if (!needed || Engine::Catalogs::Locate(address).empty())
            co_return;
        // The flag is shared with the retry callback, which may outlive this routine if it is
        // stopped. A fresh flag for each round keeps an earlier press from counting for the next
        // failure.
        const auto retried = std::make_shared<bool>(false);
        ContentUpgrader::OfferRetry(Action<>([retried] { *retried = true; }));
        while (!*retried)
            co_await Engine::NextFrame();
    }
}

} // namespace

std::vector<std::string> UpgradeModuleUtils::AOTMetaFiles()
{
    std::vector<std::string> files;
    files.reserve(AOTMetaDLLs.size());
    for (std::string_view library : AOTMetaDLLs)
        files.push_back(std::string(library) + ".bytes");
    return files;
}

std::vector<std::string> UpgradeModuleUtils::DLLFiles()
{
    // `FindDLL` fetches in this order, the module first. A library named `Core` would appear as
    // `Core.bytes`.
    std::vector<std::string> files{std::string(mc_HotKey)};
    for (std::string& file : AOTMetaFiles())
        files.push_back(std::move(file));
    return files;
}

Routine UpgradeModuleUtils::FindDLL(Action<> finished)
{
    // The callback runs at once, with no frame in between, so callers must be ready for it before
    // they start the routine.
    if (!SystemSwitch::HybridMode())
    {
        if (finished)
            finished();
        co_return;
    }
    OfferModuleToDiscovery();
    for (const std::string& name : DLLFiles())
    {
        const bool module = name == mc_HotKey;
        // Only the module and its signature are fetched as needed. A metadata file that fails is
        // logged and passed over.
        co_await FetchFile(name, true, module);
        // The module's signature travels beside it and is fetched without lines of its own, but for a
        // failure.
        if (module)
            co_await FetchFile(SignatureName(name), false, true);
        co_await Engine::NextFrame();
    }
    // Metadata is registered before `finished` runs, because from there the start-up goes on to
    // enter the module.
    LoadMetaForAOTAssemblies();
    co_await Engine::NextFrame();
    if (finished)
        finished();
}

void UpgradeModuleUtils::LoadMetaForAOTAssemblies()
{
    constexpr Engine::MetadataMode mode = Engine::MetadataMode::SuperSet;
    for (const std::string& name : AOTMetaFiles())
    {
        Bytes bytes;
        // The failed fetch has already logged the missing file.
        if (!TryGetData(name, bytes))
            continue;
        const Engine::MetadataResult result = Engine::ModuleLoader::RegisterMetadata(bytes, mode);
        LogManager::Info(fmt::format("Load metadata aot assembly: {} mode={} info={}", name,
                                     Engine::EnumName(mode), Engine::EnumName(result)));
    }
}

const Engine::LoadedModule* UpgradeModuleUtils::HotAssembly()
{
    ModuleState& state = State();
    // A module that is already loaded is returned whatever the mode is now. Without one, and
    // outside hybrid mode, the answer is null.
    if (state.hotAssembly || !SystemSwitch::HybridMode())
        return state.hotAssembly ? &*state.hotAssembly : nullptr;
    Bytes module;
    if (!TryGetData(mc_HotKey, module))
        return nullptr;
    Bytes signature;
    // When the signature is absent, `TryGetData` leaves the buffer empty and the loader receives
    // it that way.
    TryGetData(SignatureName(mc_HotKey), signature);
    std::string error;
    state.hotAssembly = Engine::ModuleLoader::Load(mc_HotKey, module, signature, error);
    if (!state.hotAssembly)
    {
        LogManager::Error(error);
        // Bytes that failed the check count as missing, so they are not tried again.
        state.datas.erase(std::string(mc_HotKey));
        return nullptr;
    }
    LogManager::Info(fmt::format("Load hot assembly: {} size={}", mc_HotKey, module.size()));
    return &*state.hotAssembly;
}

const Type* UpgradeModuleUtils::FindHotType(std::string_view name)
{
    if (name.empty())
        return nullptr;
    // In hybrid mode the module has to be loaded before the lookup, and this call loads it if
    // needed. Outside that mode the lookup goes straight to `TypeUtils`.
    if (SystemSwitch::HybridMode() && !HotAssembly())
        return nullptr;
    return TypeUtils::FindHotType(name);
}

// Copies the bytes out, so the result stays valid after `Clear`. On a miss, `bytes` is emptied and
// does not keep old content.
bool UpgradeModuleUtils::TryGetData(std::string_view name, Bytes& bytes)
{
    const auto found = State().datas.find(std::string(name));
    if (found == State().datas.end())
    {
        bytes.clear();
        return false;
    }
    bytes = found->second;
    return true;
}

std::string UpgradeModuleUtils::GetStreamDLL(std::string_view name)
{
    std::string path = SystemConfig::LocalDLLPath() + std::string(name);
    // The prefix is added only when `mc_Head` occurs nowhere in the path, which avoids a doubled
    // one.
    return path.find(mc_Head) == std::string::npos ? SystemConfig::FILE_HEAD + path : path;
}

void UpgradeModuleUtils::Clear()
{
    // Only the stored bytes go. A loaded module stays usable, but one not yet loaded must be
    // fetched again first.
    State().datas.clear();
}

} // namespace Orvane
