/*
 * Writes the input to a file of this process, opens it as a bundle and reads every entry it names.
 */
#include "engine/content/BundleArchive.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <fstream>

namespace
{

std::string g_File;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orvane::Fuzz::Quiet();
    g_File =
        (std::filesystem::temp_directory_path() / ("orvane-fuzz-" + std::to_string(getpid()) + ".bundle"))
            .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the archive opens.
    std::ofstream(g_File, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return Fuzz::Feed([&] {
        const Engine::BundleArchive bundle(g_File);
        // The inner Feed lets the remaining entries be read after one is refused.
        for (const std::string& name : bundle.Names())
            Fuzz::Feed([&] { bundle.Read(name); });
    });
}
