/*
 * Loads each input as a package into a FileData made anew, so none starts from another's result.
 */
#include "kernel/core/io/PackageUtils.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        PackageUtils::FileData file;
        PackageUtils::Load(Fuzz::Bytes(data, size), file);
    });
}
