/*
 * Opens game-logic modules from memory and compares the interface versions of libraries with those
 * of the running build. A module passes through a fixed order of checks: signature, recorded
 * interface version, copy into a sealed memory file, and only then the dynamic loader, which runs
 * the module's initialisers. The version is read straight from the ELF section table, so an
 * unsuitable module is turned away before any of its code runs. Metadata images are short texts
 * that are written and parsed here with the same two line prefixes.
 */
#include "engine/content/ModuleLoader.h"

#include "engine/base/Text.h"
#include "engine/content/ModuleInterface.h"
#include "engine/content/ModuleKey.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <memory>

namespace Orvane::Engine
{
namespace
{

constexpr std::string_view mc_LibraryKey = "library:";
constexpr std::string_view mc_InterfaceKey = "interface:";

// The list is also the test for a known library: a name added here is accepted and, unless
// RunningInterface treats it apart, counts with the module interface version.
constexpr std::array<std::string_view, 5> mc_MetadataLibraries = {
    "Orvane.Engine.dll", "Orvane.Kernel.dll", "Orvane.NonHot.dll", "libc.dll", "libstdc++.dll"};

std::array<std::uint8_t, ModuleLoader::mc_PublicKeySize> DecodeKey(std::string_view hex)
{
    std::array<std::uint8_t, ModuleLoader::mc_PublicKeySize> key{};
    if (hex.size() != key.size() * 2)
        return key;
    for (std::size_t index = 0; index < key.size(); ++index)
    {
        const auto digit = [&](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return 0;
        };
        // Two digits make one byte, the high one first: "3f" gives 3 * 16 + 15 = 63.
        key[index] = static_cast<std::uint8_t>(digit(hex[index * 2]) * 16 + digit(hex[index * 2 + 1]));
    }
    return key;
}

/// The interface version of a library of this build; a system library counts by its own release.
std::optional<std::uint32_t> RunningInterface(std::string_view library)
{
    // The system libraries have to be handled before the loop, since they are in the list too and
    // would otherwise get the engine's version. The macros are fixed when this file is compiled;
    // glibc 2.35 gives 2 * 100 + 35 = 235.
    if (library == "libc.dll")
        return static_cast<std::uint32_t>(__GLIBC__ * 100 + __GLIBC_MINOR__);
    if (library == "libstdc++.dll")
        return static_cast<std::uint32_t>(_GLIBCXX_RELEASE);
    for (std::string_view known : mc_MetadataLibraries)
        if (known == library)
            return mc_ModuleInterfaceVersion;
    return std::nullopt;
}

template <class T>
bool ReadAt(std::span<const std::uint8_t> bytes, std::uint64_t offset, T& value)
{
    // The first test keeps the subtraction from wrapping, and subtracting avoids a sum that could
    // overflow with an offset taken from the file. With 100 bytes and offset 98, 2 bytes remain,
    // too few for a 4-byte value.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        return false;
    // Copied rather than read through a cast pointer, because an offset in the file need not be
    // aligned for T.
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
}

bool IsElf64(const Elf64_Ehdr& header)
{
    // The entry size has to match because the section table is stepped through in units of
    // Elf64_Shdr.
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
           header.e_type == ET_DYN && header.e_shentsize == sizeof(Elf64_Shdr);
}

/// Closes the memory file when the load is over; the mapping that the loader made outlives it.
struct FileCloser
{
    int fd;
    ~FileCloser()
    {
        if (fd >= 0)
            close(fd);
    }
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    // One write may take only part of the bytes, so the rest is offered again until none is left.
    while (!bytes.empty())
    {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::span<const std::uint8_t> ModuleLoader::PublicKey()
{
    // Decoded on first use and kept for the rest of the run, so the returned span stays valid.
    static const auto key = DecodeKey(ORVANE_MODULE_KEY_HEX);
    return key;
}

bool ModuleLoader::Verify(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> signature,
                          std::span<const std::uint8_t> publicKey)
{
    if (signature.size() != mc_SignatureSize || publicKey.size() != mc_PublicKeySize)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named, and it takes the whole message in one
    // call.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A mismatch gives 0 and other errors can give a negative number, which a plain truth test
    // would take for success; hence the comparison with 1.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), bytes.data(), bytes.size()) ==
           1;
}

std::optional<std::uint32_t> ModuleLoader::InterfaceVersion(std::span<const std::uint8_t> bytes)
{
    Elf64_Ehdr header;
    // The index test also turns away a file without sections, since any index is at least 0.
    if (!ReadAt(bytes, 0, header) || !IsElf64(header) || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    const auto sectionAt = [&](std::uint64_t index, Elf64_Shdr& section) {
        return ReadAt(bytes, header.e_shoff + index * sizeof(Elf64_Shdr), section);
    };
    Elf64_Shdr names;
    // The whole name table has to lie within the bytes before a view of it is made, as lookups in
    // the view are checked only against its own size.
    if (!sectionAt(header.e_shstrndx, names) || names.sh_offset > bytes.size() ||
        bytes.size() - names.sh_offset < names.sh_size)
        return std::nullopt;
    const std::string_view nameTable(reinterpret_cast<const char*>(bytes.data() + names.sh_offset),
                                     names.sh_size);
    for (std::uint64_t index = 0; index < header.e_shnum; ++index)
    {
        Elf64_Shdr section;
        if (!sectionAt(index, section) || section.sh_name >= nameTable.size())
            return std::nullopt;
        const std::string_view name = nameTable.substr(section.sh_name);
        // Names lie end to end in the table, so each is cut at its terminating zero before the
        // comparison.
        if (name.substr(0, name.find('\0')) != mc_ModuleInterfaceSection)
            continue;
        std::uint32_t version = 0;
        // A section of another type may occupy no bytes in the file, as SHT_NOBITS does, and its
        // offset would then point at unrelated data.
        if (section.sh_type != SHT_PROGBITS || section.sh_size != sizeof(version) ||
            !ReadAt(bytes, section.sh_offset, version))
            return std::nullopt;
        return version;
    }
    return std::nullopt;
}

std::optional<LoadedModule> ModuleLoader::Load(std::string_view name, std::span<const std::uint8_t> bytes,
                                               std::span<const std::uint8_t> signature, std::string& error)
{
    // The signature comes first, so that the ELF parsing below sees only bytes that have verified.
    if (!Verify(bytes, signature))
    {
        error = fmt::format("The signature of module {} does not verify", name);
        return std::nullopt;
    }
    const std::optional<std::uint32_t> version = InterfaceVersion(bytes);
    if (!version)
    {
        error = fmt::format("Module {} records no interface version", name);
        return std::nullopt;
    }
    if (*version != mc_ModuleInterfaceVersion)
    {
        error = fmt::format("Module {} was built for interface {}, this build has {}", name, *version,
                            mc_ModuleInterfaceVersion);
        return std::nullopt;
    }

    const std::string fileName(name);
    // Sealing has to be allowed at creation, or adding seals fails. The seals follow the write
    // because they forbid further writing and resizing; F_SEAL_SEAL then fixes the set of seals
    // itself.
    const FileCloser file{memfd_create(fileName.c_str(), MFD_CLOEXEC | MFD_ALLOW_SEALING)};
    if (file.fd < 0 || !WriteAll(file.fd, bytes) ||
        fcntl(file.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
    {
        error = fmt::format("Module {} could not be placed in a sealed memory file: {}", name,
                            std::strerror(errno));
        return std::nullopt;
    }
    const std::string path = fmt::format("/proc/self/fd/{}", file.fd);
    // RTLD_NOW makes a missing symbol fail here instead of at the first call of it. RTLD_LOCAL
    // keeps the module's symbols out of the lookup for libraries opened later, so they are reached
    // through the handle.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
    {
        const char* reason = dlerror();
        error = fmt::format("Module {} could not be opened: {}", name, reason ? reason : "unknown");
        return std::nullopt;
    }
    return LoadedModule{.handle = handle, .name = fileName};
}

MetadataResult ModuleLoader::RegisterMetadata(std::span<const std::uint8_t> image, MetadataMode /*mode*/)
{
    std::string library;
    std::optional<std::uint32_t> version;
    const std::string_view text(reinterpret_cast<const char*>(image.data()), image.size());
    for (const std::string& raw : Split(text, '\n'))
    {
        const std::string_view line = Trim(raw);
        // Lines with neither prefix are passed over, and of repeated ones the last counts.
        if (line.starts_with(mc_LibraryKey))
            library = std::string(Trim(line.substr(mc_LibraryKey.size())));
        else if (line.starts_with(mc_InterfaceKey))
            version = ParseNumber<std::uint32_t>(Trim(line.substr(mc_InterfaceKey.size())));
    }
    if (library.empty() || !version)
        return MetadataResult::InvalidImage;
    const std::optional<std::uint32_t> running = RunningInterface(library);
    if (!running)
        return MetadataResult::UnknownLibrary;
    return *running == *version ? MetadataResult::OK : MetadataResult::InterfaceMismatch;
}

std::string ModuleLoader::MetadataImage(std::string_view library)
{
    const std::optional<std::uint32_t> running = RunningInterface(library);
    if (!running)
        return {};
    // For libc.dll on glibc 2.35 this gives the lines "library:libc.dll" and "interface:235",
    // which RegisterMetadata of the same build answers with OK.
    return fmt::format("{}{}\n{}{}\n", mc_LibraryKey, library, mc_InterfaceKey, *running);
}

std::span<const std::string_view> ModuleLoader::MetadataLibraries()
{
    return mc_MetadataLibraries;
}

void* ModuleLoader::Symbol(const LoadedModule& module, const char* name)
{
    // With glibc a null handle means RTLD_DEFAULT, so dlsym would search the whole program instead
    // of finding nothing.
    return module.handle ? dlsym(module.handle, name) : nullptr;
}

} // namespace Orvane::Engine
