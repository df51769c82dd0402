/*
 * Parses the input as XML and gives the one resulting element to three map loaders, each in its
 * own Feed; an input that yields no element ends there.
 */
#include "kernel/data/xml/XmlParser.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        const std::optional<XmlElement> xml = XmlParser::LoadXmlBySecurity(Fuzz::Text(data, size));
        if (!xml)
            return;
        Fuzz::Feed([&] { XmlParser::LoadStringMap(*xml); });
        Fuzz::Feed([&] { XmlParser::LoadIntMap(*xml, "fuzz"); });
        Fuzz::Feed([&] { XmlParser::LoadBehaviorMap(*xml, "fuzz"); });
    });
}
