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

    /// Received commands are not decoded: both give an empty pack that is not full, which no dispatcher
    /// queues.
    static NetCmdPack ByteToPack(std::span<const std::uint8_t> data, int offset);
    static NetCmdPack ByteToPack(int version, int checkCode, std::span<const std::uint8_t> body);
};

} // namespace Orvane
