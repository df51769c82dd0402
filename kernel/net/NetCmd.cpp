#include "kernel/net/NetCmd.h"

#include "kernel/net/NetCmdUtils.h"

#include <fmt/format.h>

namespace Orvane
{

std::string NetCmdBase::ToString() const
{
    return fmt::format("{}", static_cast<NetSubCmd>(static_cast<std::int32_t>(GetCmd())));
}

std::vector<std::uint8_t> NetCmdUtils::CmdToByte(const NetCmdBase& cmd, std::span<const std::uint8_t> data)
{
    constexpr std::uint16_t commandBits = 0x3FFF;
    const std::uint16_t main = cmd.cmdMain & commandBits;
    std::vector<std::uint8_t> body;
    body.reserve(data.size() + 4);
    for (const std::uint16_t word : {main, cmd.cmdSub})
    {
        body.push_back(static_cast<std::uint8_t>(word));
        body.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

NetCmdPack NetCmdUtils::ByteToPack(std::span<const std::uint8_t>, int)
{
    return {};
}

NetCmdPack NetCmdUtils::ByteToPack(int, int, std::span<const std::uint8_t>)
{
    return {};
}

} // namespace Orvane
