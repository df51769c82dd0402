#include "kernel/net/NetCmdUtils.h"
#include "kernel/net/cipher/NetEncryptUtils.h"
#include "tests/fuzz/targets/Fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orvane::Fuzz::Quiet();
    Orvane::NetEncryptUtils::SetKey("0123456789abcdefgh");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    const std::span<const std::uint8_t> bytes = Fuzz::Bytes(data, size);
    // A received frame, with the offset of its body that a receiver would give.
    Fuzz::Feed([&] { NetCmdUtils::ByteToPack(bytes, size > 0 ? data[0] % (size + 1) : 0); });
    if (size < NetCmdBase::HeadSize)
        return 0;
    Fuzz::Feed([&] { NetCmdUtils::ByteToPack(data[0], data[1], bytes.subspan(NetCmdBase::HeadSize)); });
    // The head and the two command words, as the frame carries them, named; then the rest sent back as a
    // body.
    NetCmdBase head{.dataKind = data[0],
                    .checkCode = data[1],
                    .cmdSize = static_cast<std::uint16_t>(data[2] | data[3] << 8)};
    if (size >= NetCmdBase::HeadSize + 4)
        head.SetCmd(data[4] | data[5] << 8, data[6] | data[7] << 8);
    Fuzz::Feed([&] { head.ToString(); });
    Fuzz::Feed([&] { NetCmdUtils::CmdToByte(head, bytes.subspan(NetCmdBase::HeadSize)); });
    return Fuzz::Feed([&] {
        SendCmdPack pack{.type = static_cast<int>(head.GetCmd()), .cmd = head};
        pack.data.assign(bytes.begin() + NetCmdBase::HeadSize, bytes.end());
        NetCmdUtils::CmdToByte(pack, 0);
    });
}
