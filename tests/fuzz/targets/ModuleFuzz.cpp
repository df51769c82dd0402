/*
 * Runs the module loader's entry points over each input: the first byte modulo 4 selects the case,
 * and two of the cases cut a signature off the end of the rest.
 */
#include "engine/content/ModuleLoader.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <algorithm>
#include <cstdlib>

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    using Engine::ModuleLoader;
    if (size == 0)
        return 0;
    // The first byte picks the reader: a module as downloaded, with its detached signature at the end; a
    // metadata image; or bytes, a signature and a key of the caller's.
    const std::span<const std::uint8_t> bytes = Fuzz::Bytes(data + 1, size - 1);
    // The min keeps the subtraction from wrapping: input shorter than a signature gives 0, so the
    // module part is empty and the signature part holds everything.
    const std::size_t signatureAt = bytes.size() - std::min(bytes.size(), ModuleLoader::mc_SignatureSize);
    return Fuzz::Feed([&] {
        switch (data[0] % 4)
        {
        case 0:
            ModuleLoader::InterfaceVersion(bytes);
            break;
        case 1:
        {
            std::string error;
            // No input is expected to load as a signed module, so a load that succeeds aborts the
            // run.
            if (ModuleLoader::Load("Fuzz.dll.bytes", bytes.first(signatureAt), bytes.subspan(signatureAt),
                                   error))
                std::abort();
            ModuleLoader::InterfaceVersion(bytes.first(signatureAt));
            break;
        }
        case 2:
            ModuleLoader::RegisterMetadata(bytes, Engine::MetadataMode::SuperSet);
            ModuleLoader::RegisterMetadata(bytes, Engine::MetadataMode::Consistent);
            break;
        default:
        {
            // The key lies just before the signature; if fewer bytes than a key remain there,
            // keyAt is 0 and the message is empty.
            const std::size_t keyAt = signatureAt - std::min(signatureAt, ModuleLoader::mc_PublicKeySize);
            ModuleLoader::Verify(bytes.first(keyAt), bytes.subspan(signatureAt),
                                 bytes.subspan(keyAt, signatureAt - keyAt));
            break;
        }
        }
    });
}
