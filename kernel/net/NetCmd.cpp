/*
 * Turns commands into enciphered frames and received frames back into packs. Sending builds a
 * plain body from the command words and a payload, runs it through the cipher and puts a four-byte
 * head in front. Receiving checks the head and its lengths, works out how long the plain body was,
 * deciphers it and fills a pack that is marked full only at the very end. A typed command carries
 * nothing but the hash of its type's name, which the conversion compares with the type asked for.
 */
#include "kernel/net/NetCmd.h"

#include "kernel/net/NetCmdUtils.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/net/cipher/NetEncryptUtils.h"

#include <fmt/format.h>

#include <array>
#include <limits>

namespace Orvane
{

std::string NetCmdBase::ToString() const
{
    return fmt::format("{}", static_cast<NetSubCmd>(static_cast<std::int32_t>(GetCmd())));
}

std::vector<std::uint8_t> NetCmdUtils::CmdToByte(const NetCmdBase& cmd, std::span<const std::uint8_t> data)
{
    constexpr std::uint16_t commandBits = 0x3FFF;
    // The mask drops the two top bits for the wire: Sub_C_Clock, 0x80640001, has the main command
    // 0x8064, which leaves as 0x0064, so its body opens with the bytes 64 00 01 00.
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
    // The body grows to the next whole block, and by a full block when it is whole already: 8
    // bytes become 16, and 16 become 32. With 65519 bytes the frame is 65524 long and fits; with
    // 65520 it would be 65540, more than 16 bits can hold.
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
    // The check byte wraps at 256: a plain length of 300 gives 304, which is stored as 48.
    std::vector<std::uint8_t> frame{mc_FrameKind, static_cast<std::uint8_t>(length + NetCmdBase::HeadSize),
                                    static_cast<std::uint8_t>(frameSize),
                                    static_cast<std::uint8_t>(frameSize >> 8)};
    frame.insert(frame.end(), enciphered.begin(), enciphered.end());
    return frame;
}

std::vector<std::uint8_t> NetCmdUtils::CmdToByte(const NetCmdBase& cmd, int hash, int prefixLength)
{
    std::array<std::uint8_t, 4> hashBytes{};
    // Shifting the unsigned value takes a negative hash by its bit pattern. With these four bytes
    // the plain body is 8 long, so the frame's head reads 5, 12, 20, 0.
    for (std::size_t i = 0; i < hashBytes.size(); ++i)
        hashBytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(hash) >> (8 * i));
    const SendCmdPack pack{
        .type = static_cast<int>(cmd.GetCmd()), .hash = hash, .cmd = cmd, .data = CmdToByte(cmd, hashBytes)};
    return CmdToByte(pack, prefixLength);
}

int NetCmdUtils::TypeHash(const Engine::Type& type)
{
    return Utils::GetHash(type.fullName);
}

std::size_t NetCmdUtils::FrameLength(std::span<const std::uint8_t> head)
{
    if (head.size() < NetCmdBase::HeadSize || head[0] != mc_FrameKind)
        return 0;
    const std::size_t length = head[2] | static_cast<std::size_t>(head[3]) << 8;
    // A length below 4 wraps around here, but the first test below rejects it before the remainder
    // is looked at.
    const std::size_t body = length - NetCmdBase::HeadSize;
    constexpr auto block = static_cast<std::size_t>(NetEncryptUtils::mc_BlockSize);
    if (length < NetCmdBase::HeadSize + block || body % block != 0)
        return 0;
    return length;
}

NetCmdPack NetCmdUtils::ByteToPack(std::span<const std::uint8_t> data, int offset)
{
    if (offset < 0 || static_cast<std::size_t>(offset) > data.size())
    {
        LogManager::Error("NetCmdUtils command frame offset is out of range: " + std::to_string(offset));
        return {};
    }
    const std::span<const std::uint8_t> frame = data.subspan(static_cast<std::size_t>(offset));
    const std::size_t length = FrameLength(frame);
    // FrameLength judges the head alone, so whether the whole frame has arrived is tested here.
    if (length == 0 || length > frame.size())
    {
        LogManager::Error(
            "NetCmdUtils command frame is broken or incomplete: " + std::to_string(frame.size()) + " bytes");
        return {};
    }
    return ByteToPack(frame[0], frame[1], frame.subspan(NetCmdBase::HeadSize, length - NetCmdBase::HeadSize));
}

NetCmdPack NetCmdUtils::ByteToPack(int version, int checkCode, std::span<const std::uint8_t> body)
{
    constexpr std::size_t block = NetEncryptUtils::mc_BlockSize;
    constexpr std::size_t words = 4;
    const std::size_t size = body.size();
    if (version != mc_FrameKind || size < block || size % block != 0 ||
        size + NetCmdBase::HeadSize > std::numeric_limits<std::uint16_t>::max())
    {
        LogManager::Error("NetCmdUtils command frame is no enciphered frame: kind " +
                          std::to_string(version) + ", " + std::to_string(size) + " bytes");
        return {};
    }

    // The cipher adds 1 to 16 zero bytes, so the plain length is one of the 16 below the body's, and the low
    // byte of that length + 4 tells which.
    std::size_t plain = size - block;
    // Sixteen successive lengths have sixteen different low bytes, so at most one fits. For a
    // 16-byte body and check code 12 the search starts at 0 and stops at 8, since 8 + 4 = 12.
    while (plain < size &&
           ((plain + NetCmdBase::HeadSize) & 0xFF) != static_cast<std::size_t>(checkCode & 0xFF))
        ++plain;
    // Reaching `size` means that no length fitted; fewer than 4 plain bytes could not hold the two
    // command words read below.
    if (plain == size || plain < words)
    {
        LogManager::Error("NetCmdUtils command frame check code does not fit its length: " +
                          std::to_string(checkCode) + ", " + std::to_string(size) + " bytes");
        return {};
    }

    std::vector<std::uint8_t> deciphered;
    if (NetEncryptUtils::BM53InvCipher(body, static_cast<int>(size), deciphered) <= 0)
        return {};

    NetCmdPack pack;
    pack.cmd.dataKind = static_cast<std::uint8_t>(version);
    pack.cmd.checkCode = static_cast<std::uint8_t>(checkCode);
    pack.cmd.cmdSize = static_cast<std::uint16_t>(size + NetCmdBase::HeadSize);
    pack.cmd.cmdMain = static_cast<std::uint16_t>(deciphered[0] | deciphered[1] << 8);
    pack.cmd.cmdSub = static_cast<std::uint16_t>(deciphered[2] | deciphered[3] << 8);
    deciphered.resize(plain);
    pack.data = std::move(deciphered);
    // The flag restores the top bit that sending masks off: 0x00640001 with a payload becomes
    // 0x80640001, the value of Sub_C_Clock. A body of just the two words adds no flag, and
    // `pack.cmd` keeps the words as received.
    pack.type = static_cast<int>(pack.cmd.GetCmd() | (plain > words ? NetCmdPack::mc_DataFlag : 0));
    pack.isFull = true;
    return pack;
}

std::optional<NetCmdBase> NetCmdPack::Convert(const Engine::Type& type) const
{
    constexpr std::size_t words = 4;
    if (!isFull || data.size() != words + 4)
        return std::nullopt;
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < 4; ++i)
        hash |= static_cast<std::uint32_t>(data[words + i]) << (8 * i);
    // The bytes were joined as an unsigned number; the cast makes it comparable with a hash that
    // may be negative.
    if (static_cast<int>(hash) != NetCmdUtils::TypeHash(type))
        return std::nullopt;
    return cmd;
}

} // namespace Orvane
