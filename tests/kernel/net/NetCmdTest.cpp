#include "kernel/net/NetCmdUtils.h"
#include "kernel/net/NetProtocolManager.h"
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

} // namespace
} // namespace Orvane::Tests
