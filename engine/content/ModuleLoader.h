#pragma once

#include "engine/base/Enum.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// What registering a metadata image gives.
enum class MetadataResult
{
    OK = 0,
    InvalidImage = 1,      ///< not a metadata image
    UnknownLibrary = 2,    ///< names a library that this build does not have
    InterfaceMismatch = 3, ///< the library was built with another interface version
};
ORVANE_ENUM(MetadataResult, OK, InvalidImage, UnknownLibrary, InterfaceMismatch)

/// How a metadata image may relate to the library it describes.
enum class MetadataMode
{
    Consistent = 1,
    SuperSet = 2, ///< the image may describe more than the running library holds
};
ORVANE_ENUM(MetadataMode, Consistent, SuperSet)

/// A game-logic module that has been opened; it stays open for the rest of the run.
struct LoadedModule
{
    void* handle = nullptr;
    std::string name;
};

/// Loads game-logic modules from bytes, but only bytes whose detached Ed25519 signature verifies against the
/// public key that the build was configured with, and only modules built against this build's interface
/// version. The verified bytes go into a sealed memory file, and that file is what is opened, so nothing can
/// change them between the check and the load.
class ModuleLoader
{
public:
    static constexpr std::size_t mc_PublicKeySize = 32;
    static constexpr std::size_t mc_SignatureSize = 64;

    ModuleLoader() = delete;

    /// The build's public key.
    static std::span<const std::uint8_t> PublicKey();

    /// Whether `signature` is a signature of exactly `bytes` by the holder of `publicKey`.
    static bool Verify(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature,
                       std::span<const std::uint8_t> publicKey = PublicKey());

    /// The interface version that a shared object records, or nothing if it is no module of ours.
    static std::optional<std::uint32_t> InterfaceVersion(std::span<const std::uint8_t> bytes);

    /// Verifies and opens a module; the module's types enter the registry as it opens. Nothing and an error
    /// text in `error` when the signature, the interface version or the shared object itself is unusable.
    static std::optional<LoadedModule> Load(std::string_view name, std::span<const std::uint8_t> bytes,
                                            std::span<const std::uint8_t> signature, std::string& error);

    /// Compares a metadata image with the running build.
    static MetadataResult RegisterMetadata(std::span<const std::uint8_t> image, MetadataMode mode);

    /// The image of a library of this build; empty for a library it does not have.
    static std::string MetadataImage(std::string_view library);

    /// The libraries that metadata images describe, in the order in which start-up fetches them.
    static std::span<const std::string_view> MetadataLibraries();

    /// The symbol of a loaded module, or null.
    static void* Symbol(const LoadedModule& module, const char* name);
};

} // namespace Orvane::Engine
