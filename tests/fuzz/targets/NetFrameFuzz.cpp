/*
 * Cuts each input into net frames and decodes every frame handed over as three message types: with
 * no error code, with a 16-bit one and with a 32-bit one.
 */
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetFrameCutter.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "tests/fuzz/targets/Fuzz.h"

ORVANE_FUZZ_INITIALIZE

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        constexpr std::int32_t largestFrame = 1 << 16;
        NetFrameCutter cutter(largestFrame);
        cutter.Append(Fuzz::Bytes(data, size), [](NetBytes frame, std::size_t) {
            std::uint16_t netID = 0;
            std::uint16_t shortError = 0;
            std::uint32_t longError = 0;
            // The three decodes run in sequence, so one that throws skips those after it.
            NetDataWrapper::Decode<msg::NetMsgGridPos>(*frame, netID);
            NetDataWrapper::Decode<msg::NetTransform>(*frame, netID, shortError);
            NetDataWrapper::Decode<msg::NetMsgHitHint>(*frame, netID, longError);
        });
    });
}
