/*
 * Parses each input as settings XML into a LocalSetting of its own, so no input starts from
 * another's object.
 */
#include "kernel/core/config/LocalSetting.h"
#include "kernel/data/xml/XmlAddressParser.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        LocalSetting setting;
        XmlAddressParser::LoadXml(Fuzz::Text(data, size), setting);
    });
}
