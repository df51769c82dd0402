/*
 * Hands each input to both manifest loaders, first as text and then as bytes, and returns only
 * what the second feed gives.
 */
#include "kernel/boot/upgrade/ManifestUtils.h"
#include "kernel/core/io/BinaryParser.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    Fuzz::Feed([&] { ManifestUtils::LoadManifestByMemory(Fuzz::Text(data, size)); });
    return Fuzz::Feed([&] { BinaryParser::LoadManifestByMemory(Fuzz::Bytes(data, size)); });
}
