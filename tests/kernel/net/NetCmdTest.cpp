#include "kernel/net/NetCmdUtils.h"
#include "kernel/net/NetProtocolManager.h"
#include "kernel/net/cipher/NetEncryptUtils.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{
namespace
{

using NetCmdTest = KernelTest;

TEST_F(NetCmdTest, FilterReadsOneIdALineAndSkipsWhatIsNoId)
{
    m_Content.Write("resources/Config/ProtocolFilter.txt", "10000\r\n\n0\n-5\n10000\n 11570 \nabc\n12000");
    NetProtocolManager::Initialize();
    for (const int netID : {10000, 11570, 12000})
        EXPECT_TRUE(NetProtocolManager::IgnoreProtocolLog(netID)) << netID;
    for (const int netID : {0, -5, 11571})
        EXPECT_FALSE(NetProtocolManager::IgnoreProtocolLog(netID)) << netID;
    EXPECT_EQ(m_Console.Count("NetProtocolManager add filter protocol: 10000"), 1);
    EXPECT_EQ(m_Console.Count("NetProtocolManager filter line is not a protocol id: abc"), 1);
    EXPECT_EQ(NetProtocolManager::GetFilterFilename(), "ProtocolFilter.txt");

    NetProtocolManager::Exit();
    EXPECT_FALSE(NetProtocolManager::IgnoreProtocolLog(10000));
}

TEST_F(NetCmdTest, PlainBodyDropsTheTopBitsOfTheMainCommand)
{
    NetCmdBase cmd;
    cmd.SetCmd(NetSubCmd::Sub_C_Clock);
    EXPECT_EQ(cmd.cmdMain, 0x8064);
    EXPECT_EQ(cmd.cmdSub, 1);
    EXPECT_EQ(cmd.GetCmd(), 0x80640001u);
    EXPECT_EQ(cmd.ToString(), "Sub_C_Clock");
    const std::uint8_t data[] = {'a', 'b', 'c'};
    EXPECT_EQ(NetCmdUtils::CmdToByte(cmd, data),
              (std::vector<std::uint8_t>{0x64, 0x00, 0x01, 0x00, 'a', 'b', 'c'}));

    cmd.SetCmd(0x12345, 0x10007);
    EXPECT_EQ(cmd.GetCmd(), 0x23450007u);
    EXPECT_EQ(cmd.ToString(), std::to_string(0x23450007));
}

TEST_F(NetCmdTest, EncipheredFrameCarriesKindCheckCodeAndSize)
{
    ASSERT_TRUE(NetEncryptUtils::SetKey("0123456789abcdefXY"));
    SendCmdPack pack;
    pack.cmd.SetCmd(0x8064, 1);
    const std::uint8_t data[] = {'a', 'b', 'c'};
    pack.data = NetCmdUtils::CmdToByte(pack.cmd, data);
    EXPECT_EQ(NetCmdUtils::CmdToByte(pack, 0),
              (std::vector<std::uint8_t>{0x05, 0x0B, 0x14, 0x00, 0x3A, 0x49, 0x27, 0x8D, 0x9D, 0x19,
                                         0x15, 0x7B, 0x70, 0x1D, 0x89, 0xB5, 0x93, 0xF4, 0x8A, 0x2F}));

    const struct
    {
        std::size_t body, frame;
        int checkCode;
    } cases[] = {{5, 20, 9}, {16, 36, 20}, {65519, 65524, 243}, {65520, 0, 0}, {0, 0, 0}};
    for (const auto& [body, frame, checkCode] : cases)
    {
        pack.data.assign(body, 7);
        const std::vector<std::uint8_t> bytes = NetCmdUtils::CmdToByte(pack, 0);
        ASSERT_EQ(bytes.size(), frame) << body;
        if (frame == 0)
            continue;
        EXPECT_EQ(bytes[1], checkCode) << body;
        EXPECT_EQ(bytes[2] | bytes[3] << 8, static_cast<int>(frame)) << body;
    }
    EXPECT_EQ(m_Console.Count("NetCmdUtils command body is too long for its frame: 65520"), 1);
}

} // namespace
} // namespace Orvane::Tests
