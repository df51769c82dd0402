#include "kernel/core/runtime/Utils.h"
#include "kernel/net/NetCmdUtils.h"
#include "kernel/net/NetProtocolManager.h"
#include "kernel/net/cipher/NetEncryptUtils.h"
#include "tests/support/KernelTest.h"

#include <numeric>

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

TEST_F(NetCmdTest, FramesDecodeToTheBodyThatWasSent)
{
    ASSERT_TRUE(NetEncryptUtils::SetKey("0123456789abcdefXY"));
    NetCmdBase cmd;
    cmd.SetCmd(0x8064, 7);
    // Every plain length of two blocks, and lengths whose check code wraps past 255.
    std::vector<std::size_t> payloads(40);
    std::iota(payloads.begin(), payloads.end(), 0);
    payloads.insert(payloads.end(), {251, 252, 253, 1000});
    for (const std::size_t payload : payloads)
    {
        std::vector<std::uint8_t> data(payload);
        std::iota(data.begin(), data.end(), std::uint8_t{1});
        const SendCmdPack sent{.data = NetCmdUtils::CmdToByte(cmd, data)};
        std::vector<std::uint8_t> stream = {0xAA, 0xBB};
        const std::vector<std::uint8_t> frame = NetCmdUtils::CmdToByte(sent, 0);
        stream.insert(stream.end(), frame.begin(), frame.end());
        ASSERT_EQ(NetCmdUtils::FrameLength(std::span(stream).subspan(2)), frame.size());

        const NetCmdPack pack = NetCmdUtils::ByteToPack(stream, 2);
        ASSERT_TRUE(pack.isFull) << payload;
        EXPECT_EQ(pack.data, sent.data) << payload;
        EXPECT_EQ(pack.cmd.cmdMain, 0x64);
        EXPECT_EQ(pack.cmd.cmdSub, 7);
        EXPECT_EQ(pack.cmd.cmdSize, frame.size());
        EXPECT_EQ(static_cast<std::uint32_t>(pack.type), 0x640007u | (payload > 0 ? 0x80000000u : 0u));
    }
}

TEST_F(NetCmdTest, BrokenFramesGiveNoPack)
{
    ASSERT_TRUE(NetEncryptUtils::SetKey("0123456789abcdefXY"));
    NetCmdBase cmd;
    cmd.SetCmd(100, 1);
    const std::vector<std::uint8_t> good =
        NetCmdUtils::CmdToByte(SendCmdPack{.data = NetCmdUtils::CmdToByte(cmd, {})}, 0);
    ASSERT_TRUE(NetCmdUtils::ByteToPack(good, 0).isFull);

    const auto changed = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct
    {
        std::vector<std::uint8_t> bytes;
        int offset;
    } cases[] = {
        {changed(0, 4), 0},                        // another kind
        {changed(1, 40), 0},                       // a check code that no length fits
        {changed(2, 19), 0},                       // no whole blocks
        {{good.begin(), good.end() - 1}, 0},       // cut short
        {good, 1},                                 // read from the wrong place
        {good, static_cast<int>(good.size()) + 1}, // beyond the end
        {{5, 6, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0}, // a body too short for its words
    };
    for (const auto& [bytes, offset] : cases)
        EXPECT_FALSE(NetCmdUtils::ByteToPack(bytes, offset).isFull) << offset << " " << bytes.size();
    EXPECT_FALSE(NetCmdUtils::ByteToPack(4, good[1], std::span(good).subspan(4)).isFull);
    EXPECT_TRUE(NetCmdUtils::ByteToPack(5, good[1], std::span(good).subspan(4)).isFull);
}

TEST_F(NetCmdTest, ATypedCommandConvertsOnlyToItsOwnType)
{
    ASSERT_TRUE(NetEncryptUtils::SetKey("0123456789abcdefXY"));
    NetCmdBase cmd;
    cmd.SetCmd(NetSubCmd::Sub_C_Test1);
    const std::vector<std::uint8_t> frame = NetCmdUtils::CmdToByte<NetCmdBase>(cmd, 0);
    ASSERT_EQ(frame.size(), 20u);
    EXPECT_EQ(frame[1], 12); // command words and hash

    const NetCmdPack pack = NetCmdUtils::ByteToPack(frame, 0);
    ASSERT_TRUE(pack.isFull);
    const std::optional<NetCmdBase> converted = pack.Convert<NetCmdBase>();
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted.value_or(NetCmdBase{}).GetCmd(), 0x00640002u);
    EXPECT_FALSE(pack.Convert<SendCmdPack>());
    EXPECT_FALSE(NetCmdPack{}.Convert<NetCmdBase>());

    const int hash = NetCmdUtils::TypeHash(Engine::TypeOf<NetCmdBase>());
    EXPECT_EQ(hash, Utils::GetHash("Orvane.NetCmdBase")); // what peers look for
    EXPECT_EQ(NetCmdUtils::CmdToByte(cmd, hash, 0).size(), 20u);
    EXPECT_TRUE(NetCmdUtils::ByteToPack(NetCmdUtils::CmdToByte(cmd, hash, 0), 0).Convert<NetCmdBase>());
    EXPECT_FALSE(NetCmdUtils::ByteToPack(NetCmdUtils::CmdToByte(cmd, hash + 1, 0), 0).Convert<NetCmdBase>());
}

} // namespace
} // namespace Orvane::Tests
