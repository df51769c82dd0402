/*
 * Gives the same text to the parsers of switches, channel settings, system parameters and
 * timestamps. Each has its own Feed, so a text that one refuses still reaches the next.
 */
#include "kernel/core/config/ChannelConfig.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    const std::string_view text = Fuzz::Text(data, size);
    Fuzz::Feed([&] { SystemSwitch::FillSwitch(text); });
    Fuzz::Feed([&] { ChannelConfig::FillConfig(text); });
    Fuzz::Feed([&] { SystemParameter::SetParameter(text); });
    return Fuzz::Feed([&] { ClientConfig::ParseTimestamp(text); });
}
