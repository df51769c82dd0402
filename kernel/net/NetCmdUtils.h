#pragma once

#include "kernel/net/NetCmd.h"

#include <span>

namespace Orvane
{

/// The codec of the command protocol.
class NetCmdUtils
{
public:
    /// The plain body: `cmdMain` without its two top bits and `cmdSub`, both 16-bit little-endian, then
    /// `data`.
    static std::vector<std::uint8_t> CmdToByte(const NetCmdBase& cmd, std::span<const std::uint8_t> data);

    /// The enciphered frame of `pack.data`: kind 5, the low byte of its length + 4, the frame's length as 16
    /// bits, then the enciphered body. Empty for an empty body, and, logged, for one of 65520 bytes or more,
    /// whose frame length would not fit its field, or when the cipher refuses. `prefixLength` is not used.
    static std::vector<std::uint8_t> CmdToByte(const SendCmdPack& pack, int prefixLength);

    /// Received commands are not decoded: both give an empty pack that is not full, which no dispatcher
    /// queues.
    static NetCmdPack ByteToPack(std::span<const std::uint8_t> data, int offset);
    static NetCmdPack ByteToPack(int version, int checkCode, std::span<const std::uint8_t> body);
};

} // namespace Orvane
