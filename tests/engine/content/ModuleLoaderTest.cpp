/*
 * Checks how modules are verified, loaded and compared with the running build. Signatures are made
 * with Ed25519 key pairs generated on the spot, while the sample module comes from disk with a
 * signature of its own. The sample goes through the whole path: its interface version is read from
 * the raw bytes, a signature by a strange key is refused, and the right one lets it load and
 * register its types. Metadata images are small texts, tested both as the loader writes them and
 * with faults put in.
 */
#include "engine/content/ModuleLoader.h"
#include "engine/base/Type.h"
#include "engine/content/ModuleInterface.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <memory>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using Bytes = std::vector<std::uint8_t>;

/// A key pair of the test's own.
class SigningKey
{
public:
    SigningKey() : m_Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    Bytes PublicKey() const
    {
        // OpenSSL takes the buffer's capacity in size and writes the length back, so size has to
        // start at the full length.
        Bytes key(ModuleLoader::mc_PublicKeySize);
        std::size_t size = key.size();
        EVP_PKEY_get_raw_public_key(m_Key.get(), key.data(), &size);
        return key;
    }

    Bytes Sign(std::span<const std::uint8_t> bytes) const
    {
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                              &EVP_MD_CTX_free);
        Bytes signature(ModuleLoader::mc_SignatureSize);
        std::size_t size = signature.size();
        // The digest stays null because Ed25519 hashes the message itself. It also signs in one
        // call, so there is no update step between these two.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_Key.get());
        EVP_DigestSign(context.get(), signature.data(), &size, bytes.data(), bytes.size());
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_Key;
};

Bytes ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty result and no error, which is why the sample
    // module is checked for being empty before use.
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

Bytes AsBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// The signature lies beside the module under the same name with .sig added.
const std::string mc_Module =
    std::string(ORVANE_MODULE_CONTENT) + "/bundles/dlls/DLLs/Orvane.HotUpdate.dll.bytes";

TEST(ModuleLoaderTest, SignatureVerifiesOnlyOverTheSameBytesAndKey)
{
    const SigningKey key;
    const SigningKey otherKey;
    const Bytes bytes = AsBytes("module bytes");
    const Bytes signature = key.Sign(bytes);
    Bytes altered = bytes;
    // Flips the lowest bit of the last byte, turning the final s into r with the length unchanged.
    altered.back() ^= 1;
    Bytes longer = bytes;
    longer.push_back(0);
    Bytes badSignature = signature;
    badSignature.front() ^= 1;

    // Each row after the first differs from the intact one in a single argument. Empty or short
    // signatures and keys must give false, not an exception.
    const struct
    {
        const char* name;
        Bytes bytes;
        Bytes signature;
        Bytes publicKey;
        bool verifies;
    } cases[] = {
        {"intact", bytes, signature, key.PublicKey(), true},
        {"altered bytes", altered, signature, key.PublicKey(), false},
        {"appended byte", longer, signature, key.PublicKey(), false},
        {"altered signature", bytes, badSignature, key.PublicKey(), false},
        {"short signature", bytes, Bytes(signature.begin(), signature.end() - 1), key.PublicKey(), false},
        {"no signature", bytes, {}, key.PublicKey(), false},
        {"another key", bytes, signature, otherKey.PublicKey(), false},
        {"no key", bytes, signature, {}, false},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ModuleLoader::Verify(item.bytes, item.signature, item.publicKey), item.verifies)
            << item.name;
}

TEST(ModuleLoaderTest, SampleModuleRecordsThisInterfaceAndOpensOnlyWithItsSignature)
{
    const Bytes module = ReadFile(mc_Module);
    const Bytes signature = ReadFile(mc_Module + ".sig");
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(ModuleLoader::InterfaceVersion(module), mc_ModuleInterfaceVersion);
    EXPECT_EQ(ModuleLoader::InterfaceVersion(AsBytes("not a shared object")), std::nullopt);
    // The first 100 bytes of a real module are not enough to read a version from, and the answer
    // must be nullopt, as for bytes of another kind.
    EXPECT_EQ(ModuleLoader::InterfaceVersion(Bytes(module.begin(), module.begin() + 100)), std::nullopt);

    std::string error;
    const SigningKey stranger;
    // The signature is well formed and covers these very bytes, but its key is a stranger's.
    EXPECT_FALSE(ModuleLoader::Load("Orvane.HotUpdate.dll.bytes", module, stranger.Sign(module), error));
    EXPECT_EQ(error, "The signature of module Orvane.HotUpdate.dll.bytes does not verify");

    // The text of the refusal above would otherwise still be there when the successful load is
    // expected to leave the error empty.
    error.clear();
    const std::optional<LoadedModule> loaded =
        ModuleLoader::Load("Orvane.HotUpdate.dll.bytes", module, signature, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(error, "");
    // The symbol is a variable, not a function, so its address is read as a pointer to the number.
    // It must agree with the version read from the file before loading.
    const auto* version =
        static_cast<const std::uint32_t*>(ModuleLoader::Symbol(*loaded, "orvaneModuleInterfaceVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(*version, mc_ModuleInterfaceVersion);
    // Loading has registered the module's types, under the module's name without .dll.bytes.
    EXPECT_NE(TypeRegistry::FindIn("Orvane.HotUpdate", "Orvane.GameManager"), nullptr);
}

TEST(ModuleLoaderTest, MetadataImagesAreComparedWithTheRunningBuild)
{
    // An image the loader writes for one of its own libraries must be accepted when it is handed
    // back.
    for (const std::string_view library : ModuleLoader::MetadataLibraries())
        EXPECT_EQ(ModuleLoader::RegisterMetadata(AsBytes(ModuleLoader::MetadataImage(library)),
                                                 MetadataMode::SuperSet),
                  MetadataResult::OK)
            << library;

    // An image needs a library line and an interface line with a number. Leaving either out, or
    // writing the number as a word, makes it invalid, which is a different result from a wrong
    // version or an unknown library.
    const struct
    {
        const char* image;
        MetadataResult result;
    } cases[] = {
        {"library:Orvane.Kernel.dll\ninterface:999\n", MetadataResult::InterfaceMismatch},
        {"library:Orvane.Editor.dll\ninterface:1\n", MetadataResult::UnknownLibrary},
        {"library:Orvane.Kernel.dll\n", MetadataResult::InvalidImage},
        {"interface:1\n", MetadataResult::InvalidImage},
        {"library:Orvane.Kernel.dll\ninterface:one\n", MetadataResult::InvalidImage},
        {"", MetadataResult::InvalidImage},
    };
    for (const auto& item : cases)
        EXPECT_EQ(ModuleLoader::RegisterMetadata(AsBytes(item.image), MetadataMode::SuperSet), item.result)
            << item.image;
    // An unknown library gives empty text, which the last row above shows is refused as an image.
    EXPECT_EQ(ModuleLoader::MetadataImage("Orvane.Editor.dll"), "");
}

} // namespace
} // namespace Orvane::Tests
