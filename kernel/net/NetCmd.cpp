#include "kernel/net/NetCmd.h"

#include "kernel/net/NetCmdUtils.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/net/cipher/NetEncryptUtils.h"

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

std::vector<std::uint8_t> NetCmdUtils::CmdToByte(const SendCmdPack& pack, int)
{
    constexpr std::size_t block = NetEncryptUtils::mc_BlockSize;
    const std::size_t length = pack.data.size();
    if (length == 0)
        return {};
    if (length / block * block + block + NetCmdBase::HeadSize > 0xFFFF)
    {
        LogManager::Error("NetCmdUtils command body is too long for its frame: " + std::to_string(length));
        return {};
    }
    std::vector<std::uint8_t> enciphered;
    const int size = NetEncryptUtils::BM53Cipher(pack.data, static_cast<int>(length), enciphered);
    if (size <= 0)
        return {};
    const auto frameSize = static_cast<std::uint16_t>(size + NetCmdBase::HeadSize);
    std::vector<std::uint8_t> frame{5, static_cast<std::uint8_t>(length + NetCmdBase::HeadSize),
                                    static_cast<std::uint8_t>(frameSize),
                                    static_cast<std::uint8_t>(frameSize >> 8)};
    frame.insert(frame.end(), enciphered.begin(), enciphered.end());
    return frame;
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
