/*
 * Runs the simple socket sender and the simple receive manager against a loopback TCP server in
 * the same process and compares the bytes at both ends. The fixture connects in its constructor;
 * each test then waits through Run, which moves a frozen clock by hand and ticks the timers until
 * a condition holds. Frames from the server collect in a static list that outlives a test, so the
 * constructor clears it. A test waits for the connection before anything is sent.
 */
#include "engine/base/Clock.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/simple/SimpleReceiveManager.h"
#include "kernel/net/simple/SimpleSocketSender.h"
#include "sample/server/LoopbackTcpServer.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Bytes = std::vector<std::uint8_t>;
using Sample::LoopbackTcpServer;

/// Takes every simple frame of id 7.
class SevenReceiver final : public INetBytesReceiver
{
public:
    static inline std::vector<Bytes> ms_Frames;

    void Initialize() override {}
    void Exit() override {}

    // The size test comes first so that reading byte 4 stays in range. A false return leaves the
    // frame unclaimed, and the frame of id 8 below gets its log line that way.
    bool TryResponse(const NetBytes& netBytes) override
    {
        if (netBytes->size() < 8 || (*netBytes)[4] != 7)
            return false;
        ms_Frames.push_back(*netBytes);
        return true;
    }
};

// The header is a 4-byte length and a 4-byte id, low byte first, and the length counts the body
// alone: id 7 with body {5, 6} gives 2 0 0 0 7 0 0 0 5 6. Just the low byte of the length is
// filled in, so a body may have at most 255 bytes.
Bytes SimpleFrame(std::uint8_t netID, const Bytes& body)
{
    Bytes frame = {static_cast<std::uint8_t>(body.size()), 0, 0, 0, netID, 0, 0, 0};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

class SimpleSocketTest : public KernelTest
{
protected:
    // The clock is frozen first, so from here on time moves only by Run. The receiver is in place
    // before Connect, so no frame can come in ahead of it.
    SimpleSocketTest()
    {
        Clock::Freeze();
        TimerManager::Tick();
        SceneObject::Create("~Driver")->AddComponent<SimpleReceiveManager>();
        SimpleReceiveManager::AddReceiver<SevenReceiver>();
        SevenReceiver::ms_Frames.clear();
        SimpleSocketSender::Initialize();
        SimpleSocketSender::Connect("127.0.0.1", m_Server.Port(), [this] { ++m_Connected; });
    }

    // This body runs before the members are destroyed, so the sender ends while the server and the
    // counter that its callback raises still exist.
    ~SimpleSocketTest() override { SimpleSocketSender::Exit(); }

    bool Run(const std::function<bool()>& done)
    {
        return StepUntil([&] {
            Clock::Advance(0.001);
            TimerManager::Tick();
            return done();
        });
    }

    LoopbackTcpServer m_Server;
    int m_Connected = 0;
};

TEST_F(SimpleSocketTest, FramesThatArriveTogetherOrInPiecesAreCutWhole)
{
    ASSERT_TRUE(Run([this] { return m_Connected == 1 && m_Server.ConnectionCount() == 1; }));
    EXPECT_TRUE(SimpleSocketSender::IsConnected());

    // 11 and 9 bytes go out in one write, so the receiver has to find the frame border by the
    // first length.
    Bytes together = SimpleFrame(7, {1, 2, 3});
    const Bytes second = SimpleFrame(7, {4});
    together.insert(together.end(), second.begin(), second.end());
    m_Server.Send(together);
    ASSERT_TRUE(Run([] { return SevenReceiver::ms_Frames.size() == 2; }));
    EXPECT_EQ(SevenReceiver::ms_Frames[0], SimpleFrame(7, {1, 2, 3}));
    EXPECT_EQ(SevenReceiver::ms_Frames[1], second);

    // The cut after byte 5 falls inside the header, one byte into the id, so the first piece does
    // not even hold a whole header. The pause makes it likely that the two pieces are read
    // separately.
    const Bytes split = SimpleFrame(7, {9, 9, 9, 9});
    m_Server.Send(Bytes(split.begin(), split.begin() + 5));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m_Server.Send(Bytes(split.begin() + 5, split.end()));
    ASSERT_TRUE(Run([] { return SevenReceiver::ms_Frames.size() == 3; }));
    EXPECT_EQ(SevenReceiver::ms_Frames[2], split);

    // Heartbeats are dropped; a frame nobody takes is logged.
    m_Server.Send(SimpleFrame(8, {}));
    ASSERT_TRUE(Run([this] { return m_Console.Count("NetUnknown <<= Bytes( 8 <=> 8 )") == 1; }));
}

TEST_F(SimpleSocketTest, SendsQueuedFramesAndRefusesLongOnes)
{
    ASSERT_TRUE(Run([this] { return m_Connected == 1; }));
    SimpleSocketSender::SendBytes(MakeNetBytes(SimpleFrame(7, {5, 6})));
    // One byte too long: 4096 is refused and 4095 goes through. The exact total of 10 + 4095 bytes
    // shows that nothing of the refused frame was sent between its neighbours.
    SimpleSocketSender::SendBytes(MakeNetBytes(Bytes(4096, 1)));
    SimpleSocketSender::SendBytes(MakeNetBytes(Bytes(4095, 2)));
    ASSERT_TRUE(Run([this] { return m_Server.Received().size() == 10 + 4095; }));
    const Bytes received = m_Server.Received();
    EXPECT_EQ(Bytes(received.begin(), received.begin() + 10), SimpleFrame(7, {5, 6}));
    SimpleSocketSender::Send(0, ProtobufUtils::NullMessage);
    EXPECT_EQ(m_Console.Count("SimpleSocketSender send parameter is invalid: 0"), 1);
    EXPECT_THROW(SimpleSocketSender::Connect("127.0.0.1", m_Server.Port()), std::logic_error);
}

TEST_F(SimpleSocketTest, MessagesGoOutAsSimpleFrames)
{
    ASSERT_TRUE(Run([this] { return m_Connected == 1; }));
    msg::NetVector3 vector;
    vector.set_x(1.0f);
    SimpleSocketSender::Send(7, vector);
    ASSERT_TRUE(Run([this] { return m_Server.Received().size() == 13; }));
    // The body is the Protobuf form of x = 1: the tag 0x0D (field 1, 32-bit value) and the float
    // 0x3F800000, low byte first. That makes 5 bytes behind the 8 of the header.
    EXPECT_EQ(m_Server.Received(), Bytes({5, 0, 0, 0, 7, 0, 0, 0, 0x0D, 0x00, 0x00, 0x80, 0x3F}));
}

TEST_F(SimpleSocketTest, ANegativeLengthClosesTheSocket)
{
    ASSERT_TRUE(Run([this] { return m_Server.ConnectionCount() == 1; }));
    // The length bytes read as -4 when taken as a signed 32-bit number.
    m_Server.Send({0xFC, 0xFF, 0xFF, 0xFF, 7, 0, 0, 0});
    ASSERT_TRUE(Run([] { return !SimpleSocketSender::IsConnected(); }));
    SimpleSocketSender::Disconnect();
    SimpleSocketSender::Connect("127.0.0.1", m_Server.Port());
    // No step runs between Connect and this check, so the socket must count as connected as soon
    // as Connect returns.
    EXPECT_TRUE(SimpleSocketSender::IsConnected());
}

} // namespace
} // namespace Orvane::Tests
