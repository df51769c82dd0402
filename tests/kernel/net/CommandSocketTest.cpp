#include "kernel/net/NetCmdUtils.h"
#include "kernel/net/cipher/NetEncryptUtils.h"
#include "kernel/net/simple/SimpleSocketManager.h"
#include "sample/server/LoopbackTcpServer.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Bytes = std::vector<std::uint8_t>;
using Sample::LoopbackTcpServer;

/// The frame of a command with `payload` after its command words, as a peer sends it.
Bytes Frame(int main, int sub, const Bytes& payload)
{
    NetCmdBase cmd;
    cmd.SetCmd(main, sub);
    return NetCmdUtils::CmdToByte(SendCmdPack{.data = NetCmdUtils::CmdToByte(cmd, payload)}, 0);
}

/// Cuts what the client has sent into packs.
std::vector<NetCmdPack> Packs(const Bytes& stream)
{
    std::vector<NetCmdPack> packs;
    for (std::size_t offset = 0; offset < stream.size();)
    {
        const std::size_t length = NetCmdUtils::FrameLength(std::span(stream).subspan(offset));
        if (length == 0 || offset + length > stream.size())
            break;
        packs.push_back(NetCmdUtils::ByteToPack(stream, static_cast<int>(offset)));
        offset += length;
    }
    return packs;
}

class CommandSocketTest : public KernelTest
{
protected:
    CommandSocketTest()
    {
        EXPECT_TRUE(NetEncryptUtils::SetKey("0123456789abcdefXY"));
        m_Manager.onStateChanged = [this](NetState state, int) { m_States.push_back(state); };
    }

    bool Connect()
    {
        m_Manager.Connect(
            "127.0.0.1", m_Server.Port(), [this] { ++m_Succeeded; }, [this] { ++m_Failed; });
        return StepUntil([this] { return m_Succeeded == 1 && m_Server.ConnectionCount() == 1; });
    }

    std::vector<NetCmdPack> Sent() const { return Packs(m_Server.Received()); }

    LoopbackTcpServer m_Server;
    SimpleSocketManager& m_Manager = *SimpleSocketManager::Instance();
    std::vector<NetState> m_States;
    int m_Succeeded = 0;
    int m_Failed = 0;
};

TEST_F(CommandSocketTest, RequestsGoOutEncipheredAndRepliesReachTheirCallers)
{
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(m_Manager.IsValid());
    EXPECT_EQ(m_States, std::vector{NetState::Connected});

    std::vector<Bytes> replies;
    NetCmdBase clock;
    clock.SetCmd(NetSubCmd::Sub_C_Clock);
    m_Manager.SendProtocol(static_cast<int>(NetSubCmd::Sub_C_Clock), clock,
                           [&](const NetCmdPack* pack) { replies.push_back(pack ? pack->data : Bytes{}); });
    m_Manager.SendData(100, 2, Bytes{7, 8, 9});
    ASSERT_TRUE(StepUntil([this] { return Sent().size() == 2; }));

    const std::vector<NetCmdPack> sent = Sent();
    EXPECT_EQ(sent[0].cmd.cmdMain, 100); // the top bits stay at home
    EXPECT_EQ(sent[0].cmd.cmdSub, 1);
    EXPECT_TRUE(sent[0].Convert<NetCmdBase>());
    EXPECT_EQ(sent[1].data, (Bytes{100, 0, 2, 0, 7, 8, 9}));
    EXPECT_EQ(static_cast<std::uint32_t>(sent[1].type), 0x80640002u);
    EXPECT_FALSE(sent[1].Convert<NetCmdBase>());

    // The reply, split in two writes, and another command in the same write as its tail.
    Bytes reply = Frame(100, 1, {42});
    const Bytes other = Frame(100, 3, {1});
    m_Server.Send(Bytes(reply.begin(), reply.begin() + 7));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    reply.erase(reply.begin(), reply.begin() + 7);
    reply.insert(reply.end(), other.begin(), other.end());

    std::vector<Bytes> heard;
    const int listener = 0;
    ASSERT_TRUE(m_Manager.AddListener(
        &listener, [&](const void*, const NetCmdPack& pack) { heard.push_back(pack.data); }, 100, 3));
    m_Server.Send(reply);
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 1; }));
    EXPECT_EQ(replies, std::vector<Bytes>{Bytes({100, 0, 1, 0, 42})});
    EXPECT_EQ(heard[0], (Bytes{100, 0, 3, 0, 1}));
    m_Manager.RemoveListenerByTarget(&listener);
}

TEST_F(CommandSocketTest, AHeartbeatIsAnsweredAndABrokenStreamEndsTheConnection)
{
    ASSERT_TRUE(Connect());
    m_Server.Send(Frame(0, 1, {}));
    ASSERT_TRUE(StepUntil([this] { return Sent().size() == 1; }));
    EXPECT_EQ(Sent()[0].cmd.GetCmd(), 1u);

    m_Server.Send({9, 9, 9, 9});
    ASSERT_TRUE(StepUntil([this] { return m_States.size() == 2; }));
    EXPECT_EQ(m_States[1], NetState::Disconnect);
    EXPECT_FALSE(m_Manager.IsConnected());

    // Sends of a lost connection go nowhere, and a waiting caller is answered at once.
    int answers = 0;
    m_Manager.SendProtocol(1, NetCmdBase{}, [&](const NetCmdPack* pack) { answers += pack ? 0 : 1; });
    EXPECT_EQ(answers, 1);
}

TEST_F(CommandSocketTest, ThePeerClosingOrMissingIsReportedButAnOwnDisconnectIsNot)
{
    ASSERT_TRUE(Connect());
    m_Server.Close();
    ASSERT_TRUE(StepUntil([this] { return m_States.size() == 2; }));
    EXPECT_EQ(m_States[1], NetState::Disconnect);

    m_Manager.Connect("127.0.0.1", m_Server.Port(), [this] { ++m_Succeeded; });
    ASSERT_TRUE(StepUntil([this] { return m_Succeeded == 2; }));
    m_Manager.Disconnect();
    StepFrames(3);
    EXPECT_EQ(m_States.back(), NetState::Connected);
    EXPECT_EQ(m_States.size(), 3u);

    const int port = LoopbackTcpServer().Port();
    m_Manager.Connect(
        "127.0.0.1", port, [this] { ++m_Succeeded; }, [this] { ++m_Failed; });
    ASSERT_TRUE(StepUntil([this] { return m_Failed == 1; }));
    EXPECT_EQ(m_States.back(), NetState::Error);
    EXPECT_EQ(m_Succeeded, 2);
    EXPECT_FALSE(m_Manager.IsConnected());
}

} // namespace
} // namespace Orvane::Tests
