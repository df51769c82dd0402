#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Type.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane
{

/// The main commands of the command protocol.
enum class NetMainCmd
{
    General_Logon = 1,
    General_ServerList = 2,
    General_UserService = 3,
    Main_Game = 100,
};
ORVANE_ENUM(NetMainCmd, General_Logon, General_ServerList, General_UserService, Main_Game)

/// Combined command values, main × 65536 + sub, as signed numbers: the top bit of a main command is kept in
/// memory and dropped on the wire.
enum class NetSubCmd : std::int32_t
{
    Sub_C_Clock = -2140930047, ///< 0x80640001
    Sub_C_Test1 = -2140930046, ///< 0x80640002
};
ORVANE_ENUM(NetSubCmd, Sub_C_Clock, Sub_C_Test1)

/// The header of a command: `dataKind`, `checkCode` and `cmdSize` make the frame's head, and the two command
/// words open the body.
struct NetCmdBase
{
    /// The bytes of `dataKind`, `checkCode` and `cmdSize`.
    static constexpr int HeadSize = 4;

    std::uint8_t dataKind = 0;
    std::uint8_t checkCode = 0; ///< The low 8 bits of the plain body's length + 4.
    std::uint16_t cmdSize = 0;  ///< The whole frame, header included.
    std::uint16_t cmdMain = 0;
    std::uint16_t cmdSub = 0;

    std::uint32_t GetCmd() const { return static_cast<std::uint32_t>(cmdMain) << 16 | cmdSub; }

    /// Keeps the low 16 bits of each.
    void SetCmd(int main, int sub)
    {
        cmdMain = static_cast<std::uint16_t>(main);
        cmdSub = static_cast<std::uint16_t>(sub);
    }

    /// Splits a combined value.
    void SetCmd(std::uint32_t cmd)
    {
        cmdMain = static_cast<std::uint16_t>(cmd >> 16);
        cmdSub = static_cast<std::uint16_t>(cmd);
    }

    void SetCmd(NetSubCmd cmd) { SetCmd(static_cast<std::uint32_t>(cmd)); }

    /// The name of the combined value, or its number.
    std::string ToString() const;

    ORVANE_TYPE(NetCmdBase, void, dataKind, checkCode, cmdSize, cmdMain, cmdSub)
};

/// A received command.
struct NetCmdPack
{
    /// The top bit of `type`, which marks a command that carries data.
    static constexpr std::uint32_t mc_DataFlag = 0x80000000u;

    bool isFull = false;         ///< Complete, and ready to be dispatched.
    int type = 0;                ///< The combined command value, with the top bit set when it carries data.
    std::uint32_t localTime = 0; ///< Milliseconds of the process clock when it was queued.
    std::uint32_t span = 0;      ///< Milliseconds from queueing to dispatch, at most 1000.
    NetCmdBase cmd;
    std::vector<std::uint8_t> data; ///< The plain body: the two command words, then what follows them.

    /// The command, when this is a complete pack of a typed command of `type`: one whose body holds nothing
    /// after the command words but the hash of that type's full name.
    std::optional<NetCmdBase> Convert(const Engine::Type& type) const;

    template <class T>
    std::optional<NetCmdBase> Convert() const
    {
        return Convert(Engine::TypeOf<T>());
    }
};

/// A command to send.
struct SendCmdPack
{
    int type = 0; ///< The combined command value.
    int hash = 0;
    NetCmdBase cmd;
    std::vector<std::uint8_t> data; ///< The plain body.
};

} // namespace Orvane
