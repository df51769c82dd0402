#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Type.h"
#include "engine/content/ModuleLoader.h"
#include "engine/scene/Routine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane
{

/// The game-logic module `Orvane.HotUpdate`: fetches its bytes and the metadata images of the libraries from
/// the addressable content, registers the metadata, loads the module the first time it is needed, and finds
/// its types by name. The module loads only when its signature, at its address + ".sig", verifies against the
/// key of the build; bytes that fail the check count as missing.
class UpgradeModuleUtils
{
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::array<std::string_view, 5> AOTMetaDLLs = {
        "Orvane.Engine.dll", "Orvane.Kernel.dll", "Orvane.NonHot.dll", "libc.dll", "libstdc++.dll"};
    static constexpr std::array<std::string_view, 1> HotUpdateDLLs = {"Orvane.HotUpdate.dll"};

    static constexpr std::string_view mc_Head = "://";
    static constexpr std::string_view mc_Prefix = "DLLs/";
    static constexpr std::string_view mc_HotKey = "Orvane.HotUpdate.dll.bytes";
    static constexpr std::string_view mc_SignatureExtension = ".sig";

    UpgradeModuleUtils() = delete;

    /// Fetches the module and the metadata images one a frame, registers the metadata, then calls `finished`.
    /// Outside hybrid mode it calls `finished` at once.
    static Engine::Routine FindDLL(Engine::Action<> finished);

    static void LoadMetaForAOTAssemblies();

    /// The module, loaded on first use; nothing outside hybrid mode or while its verified bytes are missing.
    static const Engine::LoadedModule* HotAssembly();

    /// The type of that full name in the game-logic module, or null.
    static const Engine::Type* FindHotType(std::string_view name);

    static bool TryGetData(std::string_view name, Bytes& bytes);
    static std::string GetAddressKey(std::string_view name)
    {
        return std::string(mc_Prefix) + std::string(name);
    }
    static std::string GetStreamDLL(std::string_view name);

    /// The metadata image files, each library's name + ".bytes", in the order of `AOTMetaDLLs`.
    static std::vector<std::string> AOTMetaFiles();
    /// The module's file and then the metadata image files: the order of the fetch.
    static std::vector<std::string> DLLFiles();

    /// Forgets the fetched files; the module, once loaded, stays.
    static void Clear();
};

} // namespace Orvane
