#pragma once

#include "kernel/net/NetCmd.h"

#include <span>

namespace Orvane
{

/// The codec of the command protocol.
class NetCmdUtils
{
public:
    /// The `dataKind` of an enciphered frame.
    static constexpr std::uint8_t mc_FrameKind = 5;

    /// The plain body: `cmdMain` without its two top bits and `cmdSub`, both 16-bit little-endian, then
    /// `data`.
    static std::vector<std::uint8_t> CmdToByte(const NetCmdBase& cmd, std::span<const std::uint8_t> data);

    /// The enciphered frame of `pack.data`: kind 5, the low byte of its length + 4, the frame's length as 16
    /// bits, then the enciphered body. Empty for an empty body, and, logged, for one of 65520 bytes or more,
    /// whose frame length would not fit its field, or when the cipher refuses. `prefixLength` is not used.
    static std::vector<std::uint8_t> CmdToByte(const SendCmdPack& pack, int prefixLength);

    /// The enciphered frame of a typed command: the command words, then the 32-bit little-endian `hash` of
    /// the command's type. `prefixLength` is not used.
    static std::vector<std::uint8_t> CmdToByte(const NetCmdBase& cmd, int hash, int prefixLength);

    template <class T>
    static std::vector<std::uint8_t> CmdToByte(const NetCmdBase& cmd, int prefixLength)
    {
        return CmdToByte(cmd, TypeHash(Engine::TypeOf<T>()), prefixLength);
    }

    /// The hash by which a typed command names its type.
    static int TypeHash(const Engine::Type& type);

    /// The length of the frame that begins with this head, or 0 when the head is incomplete or no head of an
    /// enciphered frame: kind 5 and a length that holds whole cipher blocks.
    static std::size_t FrameLength(std::span<const std::uint8_t> head);

    /// Decodes the enciphered frame at `offset`. The plain body's length is told by `checkCode` among the 16
    /// that the body's blocks allow, so that the cipher's zero bytes are cut off. A frame that is cut short,
    /// of another kind, or whose lengths disagree is logged and gives a pack that is not full.
    static NetCmdPack ByteToPack(std::span<const std::uint8_t> data, int offset);

    /// The same from a head that has been read already (`version` the kind) and the enciphered body.
    static NetCmdPack ByteToPack(int version, int checkCode, std::span<const std::uint8_t> body);
};

} // namespace Orvane
