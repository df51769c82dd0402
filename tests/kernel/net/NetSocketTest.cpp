/*
 * Drives the socket and HTTP connectors against loopback servers that live in the same process.
 * The fixture registers one socket connector and counts its callbacks; its Connect returns once
 * both ends know of the connection, so a test can send in either direction right away. Network
 * traffic is awaited with WaitFor and Linger, while heartbeats, time-outs and reconnects are
 * reached by stepping the frame time. Replies travel from the socket through the receive queue to
 * FieldReceiver or ReplyReceiver, whose records are static. Many expectations are whole log lines,
 * so the wording of the connector's messages is part of what is checked.
 */
#include "engine/base/Clock.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/events/Events.h"
#include "kernel/net/NetSocketBaseConnector.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/SynchronizationTimeManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/server/LoopbackHttpServer.h"
#include "sample/server/LoopbackTcpServer.h"
#include "tests/kernel/net/NetTest.h"
#include "tests/support/TestTables.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <future>
#include <memory>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Sample::LoopbackTcpServer;

// This id is the 2 in the expected "Socket( 2 )" log lines.
constexpr int mc_Socket = NetworkConnectors::SOCKET_ID;

/// A socket connector for the ids 11551 up to 12261, and counts of its callbacks.
class NetSocketTest : public NetTest
{
protected:
    NetSocketTest()
    {
        // The upper bound is not part of the range: 11551 belongs to this connector, and a send
        // with 12261 is refused.
        NetConnectorManager::Register(mc_Socket, NetConnectType::Socket, 11551, 12261, "Socket");
        // The callbacks capture the fixture to count into its members, so they must not fire after
        // it is destroyed.
        NetConnectorManager::AddDisconnectedEvent(mc_Socket, [this] { ++m_Disconnected; });
        NetConnectorManager::AddReconnectBeginEvent(mc_Socket, [this] { ++m_ReconnectBegin; });
        NetConnectorManager::AddReconnectEndEvent(mc_Socket, [this] { ++m_ReconnectEnd; });
        NetConnectorManager::AddReconnectErrorEvent(mc_Socket, [this] { ++m_ReconnectError; });
        NetConnectorManager::RegisterNetworkNotReachable(mc_Socket, [this] { ++m_NotReachable; });
    }

    /// Connects and waits for the connected callback.
    void Connect(const LoopbackTcpServer& server, bool heartbeat = false, bool reconnect = false)
    {
        // Both counts are read before connecting, because a test may connect several times and an
        // earlier connection must not satisfy the waits below.
        const int before = m_Connected;
        const int accepted = server.ConnectionCount();
        NetConnectorManager::SetConnectedEvent(mc_Socket, [this] { ++m_Connected; });
        // The parameters are address, port, whether to send heartbeats and whether to reconnect
        // after a loss.
        NetConnectorManager::Connect(mc_Socket,
                                     {std::string("127.0.0.1"), server.Port(), heartbeat, reconnect});
        ASSERT_TRUE(WaitFor([&] { return m_Connected > before; }));
        // The client may hear of its connection before the server has taken it; what the server sends
        // before that goes nowhere.
        ASSERT_TRUE(WaitFor([&] { return server.ConnectionCount() > accepted; }));
    }

    static bool Connected() { return NetConnectorManager::IsConnected(mc_Socket); }

    // Defined at the end, since it clears the records of FieldReceiver, which is declared below.
    ~NetSocketTest() override;

    int m_Connected = 0;
    int m_Disconnected = 0;
    int m_ReconnectBegin = 0;
    int m_ReconnectEnd = 0;
    int m_ReconnectError = 0;
    int m_NotReachable = 0;
};

/// Takes removed traps and removed buildings.
struct FieldReceiver : NetBytesBaseReceiver
{
    void RegisterCallback() override
    {
        AddByteCallback(msg::ID_DestroyTraps_S2C, [](const NetBytes& frame) {
            std::uint16_t netID = 0;
            // The list is copied out of the temporary message; a reference to it would dangle
            // after this statement. A refused header makes value() throw.
            const auto traps = NetDataWrapper::Decode<msg::DestroyTraps_S2C>(*frame, netID).value().traps();
            removed.push_back({traps.begin(), traps.end()});
            // The thread is kept so that tests can check that handlers run on their own thread and
            // not on the one that reads the socket.
            threads.push_back(std::this_thread::get_id());
            return true;
        });
        AddByteCallback(msg::ID_DestroyBuildings_S2C, [](const NetBytes& frame) {
            std::uint16_t netID = 0;
            const auto buildings =
                NetDataWrapper::Decode<msg::DestroyBuildings_S2C>(*frame, netID).value().buildings();
            removed.push_back({buildings.begin(), buildings.end()});
            threads.push_back(std::this_thread::get_id());
            return true;
        });
    }

    static inline std::vector<std::vector<std::uint32_t>> removed;
    static inline std::vector<std::thread::id> threads;
};

int RunningThreads()
{
    // Linux lists one directory per thread of the process here.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<int>(std::distance(begin(tasks), end(tasks)));
}

/// The process's open sockets. Other descriptors come and go with the log file.
int OpenSockets()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        std::error_code error;
        // The link of a socket reads "socket:[number]". A descriptor can vanish between listing
        // and reading, so the error goes into a code; the path is then empty and counts as 0.
        count += std::filesystem::read_symlink(entry.path(), error).string().starts_with("socket:");
    }
    return count;
}

TEST_F(NetSocketTest, TrapStateGoesOutWholeAndTheReplyIsCutFromPieces)
{
    LoopbackTcpServer server;
    Connect(server);
    NetBytesReceiveManager::AddReceiver<FieldReceiver>();

    msg::SyncTrapState_C2S state;
    state.set_trapstep(1);
    state.set_trapconfigid(2);
    state.set_trapuniqueid(300);
    state.set_targetuserid(5);
    NetworkConnectors::Send(msg::ID_SyncTrapState_C2S, state);
    // 15 bytes are a length of 4, an id of 2 and a body of 9, so the length field holds 11, or
    // 0x0B.
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 15; }));
    EXPECT_EQ(server.Received(),
              (Bytes{0x0B, 0, 0, 0, 0x11, 0x2E, 0x08, 0x01, 0x10, 0x02, 0x18, 0xAC, 0x02, 0x20, 0x05}));

    // One reply of 12 bytes, cut first inside its length and then inside its body. Nothing may
    // reach the receiver until the last piece is there.
    for (const Bytes& piece :
         {Bytes{0x08, 0x00}, Bytes{0x00, 0x00, 0x10, 0x2E, 0x0A}, Bytes{0x04, 0x01, 0x02, 0xAC, 0x02}})
    {
        EXPECT_TRUE(FieldReceiver::removed.empty());
        server.Send(piece);
        // Gives a piece time to arrive alone, before the next could be read together with it.
        Linger(std::chrono::milliseconds(120));
    }
    ASSERT_TRUE(WaitFor([] { return !FieldReceiver::removed.empty(); }));
    Linger(std::chrono::milliseconds(100));
    // One entry, even after the extra wait: the pieces made a single frame with the numbers 1, 2
    // and 300.
    EXPECT_EQ(FieldReceiver::removed, (std::vector<std::vector<std::uint32_t>>{{1, 2, 300}}));
    EXPECT_EQ(FieldReceiver::threads.front(), std::this_thread::get_id());

    // The length is -4 as a signed number. No frame border can be found after that, so the client
    // closes the connection.
    server.Send({0xFC, 0xFF, 0xFF, 0xFF, 0x02, 0x00});
    ASSERT_TRUE(WaitFor([] { return !Connected(); }));
    ASSERT_TRUE(WaitFor([&] { return server.OpenCount() == 0; }));
    // Leaves time for the connection check to report the end, and for a second report to show if
    // there were one.
    StepTo(FrameTime::NowPrecise() + 6);
    EXPECT_EQ(m_Disconnected, 1);
}

TEST_F(NetSocketTest, ServerTimeIsAskedForAndTheReplyMovesTheClock)
{
    LoopbackTcpServer server;
    Connect(server);
    SynchronizationTimeManager::Initialize();
    int jumps = 0;
    EventDispatcher::AddEventListener(Events::NetworkEvent::SyncServerTime, Action<>([&] { ++jumps; }));

    SynchronizationTimeManager::RequestServerTime();
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 6; }));
    // The request has no body: length 2 and id 0x2D32, which is 11570.
    EXPECT_EQ(server.Received(), (Bytes{0x02, 0x00, 0x00, 0x00, 0x32, 0x2D}));

    // The server is 100 s ahead of the clock, far more than the jump that is announced. Its reply comes in
    // two pieces, the first of them cut inside the id.
    const double serverTime = std::floor(Clock::Seconds()) + 100.0;
    msg::SyncServerTime_S2C reply;
    // The reply carries milliseconds, while the clocks here count seconds.
    reply.set_time(static_cast<std::uint64_t>(serverTime * 1000.0));
    const std::string body = reply.SerializeAsString();
    // One byte is enough for the length, as the body holds a tag and one varint.
    Bytes frame{static_cast<std::uint8_t>(body.size() + 2), 0x00, 0x00, 0x00, 0x33, 0x2D};
    frame.insert(frame.end(), body.begin(), body.end());
    server.Send({frame.begin(), frame.begin() + 5});
    Linger(std::chrono::milliseconds(120));
    server.Send({frame.begin() + 5, frame.end()});
    ASSERT_TRUE(WaitFor([&] { return jumps > 0; }));
    Linger(std::chrono::milliseconds(100));
    // Still one after a further wait, so the reply was applied once.
    EXPECT_EQ(jumps, 1);
    // The tolerance covers the time that passes between building the reply and reading the clock.
    EXPECT_NEAR(SynchronizationTimeManager::GetServerTime(), serverTime, 0.5);
}

TEST_F(NetSocketTest, PausedFramesWaitAndAreHandledInOrderAfterThePause)
{
    LoopbackTcpServer server;
    Connect(server);
    NetBytesReceiveManager::AddReceiver<FieldReceiver>();
    NetBytesReceiveManager::PauseOn();
    // Three frames in one send: the heartbeat id 0x2710, removed buildings 5 and 300, and the
    // unknown id 0x3039, which is 12345.
    server.Send({0x02, 0x00, 0x00, 0x00, 0x10, 0x27, 0x07, 0x00, 0x00, 0x00, 0xBF, 0x2E,
                 0x0A, 0x03, 0x05, 0xAC, 0x02, 0x02, 0x00, 0x00, 0x00, 0x39, 0x30});
    // Two and not three, because the heartbeat does not go into the queue.
    ASSERT_TRUE(WaitFor([&] { return m_Manager->GetReceiver(mc_Socket)->Count() == 2; }));
    StepFrames(3);
    EXPECT_TRUE(FieldReceiver::removed.empty());
    // The unknown frame is not reported either as long as the pause lasts.
    EXPECT_EQ(m_Console.Count("NetUnknown"), 0);

    NetBytesReceiveManager::PauseOff();
    StepFrames();
    ASSERT_EQ(FieldReceiver::removed, (std::vector<std::vector<std::uint32_t>>{{5, 300}}));
    EXPECT_EQ(FieldReceiver::threads.front(), std::this_thread::get_id());
    EXPECT_EQ(m_Console.Count("NetUnknown <<= Bytes( 12345 <=> 6 )"), 1);
}

TEST_F(NetSocketTest, SilentServerGetsHeartbeatsAndIsDroppedAtTheSecondTimeOut)
{
    LoopbackTcpServer server;
    // Taken before connecting, so the connector's own timers begin slightly later than this.
    const double start = FrameTime::NowPrecise();
    Connect(server, true, true);
    const Bytes heartbeat{0x02, 0x00, 0x00, 0x00, 0x10, 0x27};
    // Builds the bytes of so many heartbeats in a row, to compare with all that the server has
    // received.
    const auto heartbeats = [&](std::size_t count) {
        Bytes expected;
        for (std::size_t i = 0; i < count; ++i)
            expected.insert(expected.end(), heartbeat.begin(), heartbeat.end());
        return expected;
    };

    // The first heartbeat is due after 30 s. The checks just before and just after pin that moment
    // down.
    StepTo(start + 29.9);
    Linger(std::chrono::milliseconds(150));
    EXPECT_TRUE(server.Received().empty());
    StepTo(start + 30.05);
    ASSERT_TRUE(WaitFor([&] { return server.Received() == heartbeats(1); }));

    // The second follows 20 s later, and with it comes the first time-out count, since the server
    // has not answered.
    StepTo(start + 49.9);
    Linger(std::chrono::milliseconds(150));
    EXPECT_EQ(server.Received(), heartbeats(1));
    EXPECT_EQ(m_Console.Count("heartbeat timeout: count=1"), 0);
    StepTo(start + 50.05);
    ASSERT_TRUE(WaitFor([&] { return server.Received() == heartbeats(2); }));
    EXPECT_EQ(m_Console.Count("heartbeat timeout: count=1"), 1);

    // A routine's wait ends with the first frame at or after its time, so the checks drift later by up to a
    // frame each: the second time-out falls at the check of 90 s or at the one of 110 s.
    while (m_Disconnected == 0 && FrameTime::NowPrecise() < start + 111)
        StepFrames(1, 0.1);
    const double dropped = FrameTime::NowPrecise() - start;
    EXPECT_TRUE(std::abs(dropped - 90) < 1 || std::abs(dropped - 110) < 1) << dropped;
    // Two time-outs reach the limit of two, and the connector drops the connection itself.
    EXPECT_EQ(m_Console.Count("Socket( 2 ) heartbeat count: 2 >= 2 ar=True"), 1);
    EXPECT_EQ(m_Disconnected, 1);
    EXPECT_EQ(m_ReconnectBegin, 1);
    EXPECT_FALSE(Connected());

    // Reconnecting waits 3 s after the drop: nothing at 2.9 s, a second connection by 3.15 s.
    StepTo(start + dropped + 2.9);
    EXPECT_EQ(server.ConnectionCount(), 1);
    EXPECT_EQ(m_ReconnectEnd, 0);
    StepTo(start + dropped + 3.15);
    ASSERT_TRUE(WaitFor([&] { return server.ConnectionCount() == 2; }));
    EXPECT_EQ(m_ReconnectEnd, 1);
    EXPECT_TRUE(Connected());
}

TEST_F(NetSocketTest, ReconnectGivesUpAfterTwoAttemptsWithoutData)
{
    // The server holds a connection for 300 ms and then ends it without having sent a byte.
    LoopbackTcpServer server(
        [](Engine::TcpStream&) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
    Connect(server, false, true);
    // The first run loses the original connection, the next two lose the ones made by the two
    // reconnects.
    for (int run = 1; run <= 3; ++run)
    {
        ASSERT_TRUE(WaitFor([] { return !Connected(); })) << run;
        const double lost = FrameTime::NowPrecise();
        // Long enough for the connection check to find the loss, after which the reconnect begins.
        StepTo(lost + 5.5);
        EXPECT_EQ(m_Disconnected, run);
        EXPECT_EQ(m_ReconnectBegin, run);
        // The 3 s before a reconnect attempt go by here.
        StepTo(FrameTime::NowPrecise() + 3.0);
        StepFrames(2);
        EXPECT_EQ(m_ReconnectEnd, run);
        // After the first loss there are 2 connections and after the second 3. The third loss
        // brings none, since the limit is reached.
        const int connections = run < 3 ? run + 1 : 3;
        EXPECT_TRUE(WaitFor([&] { return server.ConnectionCount() == connections; })) << run;
    }
    Linger(std::chrono::milliseconds(100));
    EXPECT_EQ(server.ConnectionCount(), 3);
    EXPECT_EQ(m_NotReachable, 1);
    EXPECT_EQ(m_ReconnectError, 0);
    // Both attempts did connect, so a connection that brings no data does not set the count back.
    EXPECT_EQ(m_Console.Count("Socket( 2 ) reconnect count to reach limit: 2"), 1);
}

TEST_F(NetSocketTest, OfflineSendsAreDroppedAndLongFramesNeverLeave)
{
    // Nothing is connected yet, so the frame is dropped with a line that gives its id and its 6
    // bytes.
    NetConnectorManager::Send(11793, MakeNetBytes({2, 0, 0, 0, 0x11, 0x2E}));
    EXPECT_EQ(m_Console.Count("Offline( 2 ) SendBytes( 11793 ) =>> 6"), 1);
    // Port 0 leads to no attempt, and neither does a missing port, which is also logged.
    NetConnectorManager::Connect(mc_Socket, {std::string("127.0.0.1"), 0});
    NetConnectorManager::Connect(mc_Socket, {std::string("127.0.0.1")});
    EXPECT_EQ(m_Console.Count("The number of socket connect parameters need to two or more!"), 1);
    EXPECT_EQ(m_Console.Count("connect("), 0);

    NetBytesReceiveManager::AddReceiver<FieldReceiver>();
    // A frame sent to oneself goes into the receive queue and needs no connection.
    NetConnectorManager::SendToSelf(11792, NetDataWrapper::Encode(11792, msg::DestroyTraps_S2C()));
    StepFrames();
    EXPECT_EQ(FieldReceiver::removed.size(), 1u);

    LoopbackTcpServer server;
    Connect(server);
    // Makes a frame of the given total size, with a length that matches it: the size minus the
    // four length bytes.
    const auto frameOf = [](std::size_t size) {
        Bytes frame(size, 0);
        frame[0] = static_cast<std::uint8_t>(size - 4);
        frame[1] = static_cast<std::uint8_t>((size - 4) >> 8);
        return MakeNetBytes(std::move(frame));
    };
    // The limit is exclusive. A frame of 4096 bytes is dropped, while the one of 4095 arrives
    // whole and alone.
    NetConnectorManager::Send(11793, frameOf(4096));
    NetConnectorManager::Send(11793, frameOf(4095));
    ASSERT_TRUE(WaitFor([&] { return server.Received().size() >= 4095; }));
    Linger(std::chrono::milliseconds(100));
    EXPECT_EQ(server.Received().size(), 4095u);

    // Connecting while a connection is still up replaces it, with a line that says so.
    Connect(server);
    EXPECT_EQ(m_Console.Count("The socket was not released: 2"), 1);
    EXPECT_TRUE(WaitFor([&] { return server.ConnectionCount() == 2; })) << server.ConnectionCount();
}

TEST_F(NetSocketTest, ManyConnectionsLeaveNoSocketOrThreadBehind)
{
    LoopbackTcpServer server;
    // One connection is made and ended before counting, so what stays open after a first use is
    // part of the baseline.
    Connect(server);
    NetConnectorManager::Disconnect(mc_Socket);
    LogManager::LevelHideInfo();
    const int before = OpenSockets();
    const int threads = RunningThreads();
    for (int round = 0; round < 1000; ++round)
    {
        // The two calls follow at once, so a connection may be ended while it is still being set
        // up.
        NetConnectorManager::Connect(mc_Socket, {std::string("127.0.0.1"), server.Port()});
        NetConnectorManager::Disconnect(mc_Socket);
    }
    // The server has taken the 1000 connections of the loop and the first one, and none of them is
    // open any more.
    ASSERT_TRUE(WaitFor([&] { return server.OpenCount() == 0 && server.ConnectionCount() == 1001; }));
    // Sockets and threads may end a little after Disconnect has returned, hence the waiting.
    EXPECT_TRUE(WaitFor([&] { return OpenSockets() <= before; })) << OpenSockets() << " > " << before;
    EXPECT_TRUE(WaitFor([&] { return RunningThreads() <= threads; })) << RunningThreads() << " > " << threads;
    // Each Disconnect gives one callback, even when it comes right after the Connect.
    EXPECT_EQ(m_Disconnected, 1001);
}

TEST_F(NetSocketTest, AnOutageIsToldOnceAsItBeginsAndOnceAsTheServerAnswersWithWhatWasNotSent)
{
    // What the app's log keeps: warnings and errors.
    LogManager::LevelHideInfo();
    const auto frame = [] { return MakeNetBytes({2, 0, 0, 0, 0x11, 0x2E}); };
    // Does not wait for success, since the server is gone when this is called.
    const auto connect = [](int port) {
        NetConnectorManager::Connect(mc_Socket, {std::string("127.0.0.1"), port, true, false});
        StepFrames();
    };
    auto server = std::make_unique<LoopbackTcpServer>();
    // Kept so that the later servers can be opened on the same port and the connector finds them
    // there.
    const int port = server->Port();
    const std::string lost = fmt::format("Socket( 2 ) lost its connection to 127.0.0.1:{}", port);
    const struct
    {
        std::string_view name;
        /// The connection was up, and the server goes; else the connector was disconnected on purpose.
        bool lost;
        /// The game sends before the connection check has found the loss.
        bool sendsFirst;
        std::string begins;
        // Each send has 6 bytes. Three attempts give 18, and the case that also sends before the
        // check gives 24. The heartbeats that fall due in between are not counted.
        std::string_view unsent;
    } cases[] = {{"a loss that the check finds", true, false, lost, "3 sends of 18 bytes were"},
                 {"a loss that a send finds first", true, true, lost, "4 sends of 24 bytes were"},
                 {"a refused first connect", false, false,
                  "Socket( 2 ) connect exception: Connection refused", "3 sends of 18 bytes were"}};
    // Inside the loop, lost is the bool of the case and hides the string of the same name, which
    // reaches the loop through begins.
    for (const auto& [name, lost, sendsFirst, begins, unsent] : cases)
    {
        Connect(*server, true);
        if (!lost)
            NetConnectorManager::Disconnect(mc_Socket);
        // Drops the lines of connecting and disconnecting, so what remains belongs to the outage.
        m_Console.Clear();
        server.reset();
        if (lost)
        {
            ASSERT_TRUE(WaitFor([] { return !Connected(); })) << name;
            // This send meets a dead connection that has not been reported yet; it counts as not
            // sent and brings no line of its own.
            if (sendsFirst)
                NetConnectorManager::Send(11793, frame());
            // The connection check finds the loss.
            StepTo(FrameTime::NowPrecise() + NetSocketBaseConnector::mc_ConnectCheckTime + 0.5);
        }
        // The tries of a module that reconnects every few seconds, with the game's reports between them, and
        // the heartbeat's turns.
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            connect(port);
            NetConnectorManager::Send(11793, frame());
            StepTo(FrameTime::NowPrecise() + 30.0);
        }
        // An empty conversation and the old port: the server comes back where the client looks for
        // it.
        server = std::make_unique<LoopbackTcpServer>(LoopbackTcpServer::Conversation{}, port);
        Connect(*server, true);
        StepFrames(3);
        // A connect alone ends no outage: the server has to answer it.
        ASSERT_EQ(m_Console.Lines().size(), 1u) << name << ": " << testing::PrintToString(m_Console.Lines());
        EXPECT_EQ(m_Console.Lines()[0], begins) << name;
        // Any answer would do; the heartbeat frame is one that needs no receiver.
        ASSERT_TRUE(server->Send(*NetConnectorManager::Heartbeat()));
        ASSERT_TRUE(WaitFor([&] { return m_Console.Lines().size() >= 2; })) << name;
        EXPECT_EQ(
            m_Console.Lines()[1],
            fmt::format("Socket( 2 ) is connected again to 127.0.0.1:{}; {} not sent while it was offline",
                        port, unsent))
            << name;
        NetConnectorManager::Disconnect(mc_Socket);
    }
    LogManager::Release();
    const std::string log = ReadLogs();
    EXPECT_EQ(Occurrences(log, "[Error]"), 0);
    EXPECT_EQ(Occurrences(log, "\n  at "), 0) << "no call stack";
    // Three cases with two lines each, one for the begin and one for the end of the outage.
    EXPECT_EQ(Occurrences(log, "[Warning]"), 6);
}

TEST_F(NetSocketTest, EveryFrameOfABurstThatALostConnectionDidNotWriteCountsAsNotSent)
{
    // The server takes the connection, reads nothing, and goes when it is told to, in the middle of the
    // burst: what it had not read is lost with it.
    std::unique_ptr<LoopbackTcpServer> server;
    // Ends the server's wait however the test ends, before the server goes.
    std::promise<void> release;
    // The promise is declared after the server and so destroyed before it. A promise that goes
    // without a value makes its future ready with an error, and wait() then returns, so the
    // server's thread is not stuck when a failed assertion leaves the test early.
    const std::shared_future<void> released = release.get_future().share();
    server = std::make_unique<LoopbackTcpServer>([released](Engine::TcpStream&) { released.wait(); });
    Connect(*server);
    // 4000 frames of 1000 bytes are 4 MB, far more than fits into the buffers of a connection that
    // nobody reads.
    constexpr int mc_Frames = 4000;
    constexpr std::size_t mc_Size = 1000;
    Bytes body(mc_Size, 0);
    // The length is 996, or 0x03E4, written low byte first.
    body[0] = static_cast<std::uint8_t>(mc_Size - 4);
    body[1] = static_cast<std::uint8_t>((mc_Size - 4) >> 8);
    for (int frame = 0; frame < mc_Frames; ++frame)
        NetConnectorManager::Send(11793, MakeNetBytes(Bytes(body)));
    // Lets the server go while frames are still waiting to be written.
    release.set_value();
    ASSERT_TRUE(WaitFor([] { return !Connected(); }));
    StepTo(FrameTime::NowPrecise() + NetSocketBaseConnector::mc_ConnectCheckTime + 0.5);
    ASSERT_EQ(m_Console.Count("lost its connection to 127.0.0.1:"), 1);

    LoopbackTcpServer back;
    Connect(back);
    ASSERT_TRUE(back.Send(*NetConnectorManager::Heartbeat()));
    ASSERT_TRUE(WaitFor([&] { return m_Console.Count("is connected again") == 1; }));
    // What the connection took is what it wrote whole; the rest, also the frames that it never tried, were
    // not sent.
    // The send thread's lines are the file's alone.
    LogManager::Release();
    // One such line is written for a frame that went out whole, so their number is what the
    // connection took.
    const int written = Occurrences(ReadLogs(), fmt::format("Network socket send data finish: {}", mc_Size));
    const int unsent = mc_Frames - written;
    // More than one also matters for the wording below, since a single send would be told as "1
    // send ... was".
    ASSERT_GT(unsent, 1) << "the server read nothing, and its buffers hold far less than the burst";
    // If 300 frames were written, the line must tell of 3700 sends and 3700000 bytes.
    EXPECT_EQ(
        m_Console.Count(fmt::format("Socket( 2 ) is connected again to 127.0.0.1:{}; {} sends of {} bytes "
                                    "were not sent while it was offline",
                                    back.Port(), unsent, unsent * mc_Size)),
        1)
        << written << " written";
}

TEST_F(NetSocketTest, AConnectThatFindsTheLossTellsItAndAnExpectedCloseIsNoOutage)
{
    LogManager::LevelHideInfo();
    LoopbackTcpServer server;
    const std::string lost = fmt::format("Socket( 2 ) lost its connection to 127.0.0.1:{}", server.Port());
    // Singular wording, because one frame of 6 bytes is sent into the dead connection in each
    // case.
    const std::string back = fmt::format(
        "Socket( 2 ) is connected again to 127.0.0.1:{}; 1 send of 6 bytes was not sent while it was offline",
        server.Port());
    const struct
    {
        std::string_view name;
        /// The game was told that the server ends the connection on purpose.
        bool expected;
        /// A connect of the game comes before the connection check has found the end.
        bool connectFirst;
        // The complete console output of a case; an expected close writes nothing, not even for
        // the frame that was dropped.
        std::vector<std::string> lines;
    } cases[] = {
        {"a loss that a connect finds", false, true, {lost, back}},
        {"a loss that the check finds", false, false, {lost, back}},
        {"an expected close that a connect finds", true, true, {}},
        {"an expected close that the check finds", true, false, {}},
    };
    for (const auto& [name, expected, connectFirst, lines] : cases)
    {
        Connect(server, true);
        // The server numbers its connections from 0, so the newest has the count minus one.
        const int connection = server.ConnectionCount() - 1;
        const int disconnected = m_Disconnected;
        // ExpectClose belongs to the base connector and not to the type that GetConnector returns,
        // hence the cast.
        if (expected)
            std::dynamic_pointer_cast<NetBaseConnector>(NetConnectorManager::GetConnector(mc_Socket))
                ->ExpectClose();
        m_Console.Clear();
        // Ends this one connection from the server's side while the server keeps listening.
        server.Close(connection);
        ASSERT_TRUE(WaitFor([] { return !Connected(); })) << name;
        NetConnectorManager::Send(11793, MakeNetBytes({2, 0, 0, 0, 0x11, 0x2E}));
        if (!connectFirst)
            StepTo(FrameTime::NowPrecise() + NetSocketBaseConnector::mc_ConnectCheckTime + 0.5);
        // The game hears of the end that the check finds; its own connect takes the place of the connection.
        Connect(server, true);
        // The disconnected callback belongs to the check. A connect that comes first replaces the
        // dead connection without it.
        EXPECT_EQ(m_Disconnected, disconnected + (connectFirst ? 0 : 1)) << name;
        // The answer has to go to the new connection, which has the next number.
        ASSERT_TRUE(server.Send(*NetConnectorManager::Heartbeat(), connection + 1)) << name;
        if (!lines.empty())
        {
            ASSERT_TRUE(WaitFor([&] { return m_Console.Lines().size() >= lines.size(); })) << name;
        }
        // A few more frames, so that a line that should not be there has time to appear.
        StepFrames(3);
        EXPECT_EQ(m_Console.Lines(), lines) << name;
        NetConnectorManager::Disconnect(mc_Socket);
    }
    LogManager::Release();
    const std::string log = ReadLogs();
    EXPECT_EQ(Occurrences(log, "[Error]"), 0);
    EXPECT_EQ(Occurrences(log, "\n  at "), 0) << "no call stack";
}

TEST_F(NetSocketTest, DelayedReconnectComesAfterItsDelayAndNotAfterTheEnd)
{
    LoopbackTcpServer server;
    Connect(server);
    NetConnectorManager::Disconnect(mc_Socket);
    // The delay is given in milliseconds: not connected after 0.9 s, connected after 1.1 s.
    NetConnectorManager::DelayReconnect(mc_Socket, 1000);
    StepTo(FrameTime::NowPrecise() + 0.9);
    EXPECT_FALSE(Connected());
    StepTo(FrameTime::NowPrecise() + 0.2);
    EXPECT_TRUE(Connected());
    ASSERT_TRUE(WaitFor([&] { return server.ConnectionCount() == 2; }));

    NetConnectorManager::DelayReconnect(mc_Socket, 500);
    // Leaving the manager also cancels the reconnect that was to come after half a second.
    NetConnectorManager::Exit();
    StepTo(FrameTime::NowPrecise() + 1.0);
    Linger(std::chrono::milliseconds(100));
    EXPECT_EQ(server.ConnectionCount(), 2);
}

TEST_F(NetSocketTest, JsonMessagesGoToTheHttpConnectorWithTheirID)
{
    Sample::LoopbackHttpServer server;
    server.Serve("/api_auth/p", {});
    // The range from 500 up to 501 holds the single id 500.
    NetConnectorManager::Register(NetworkConnectors::HTTP_ID, NetConnectType::Http, 500, 501, "Http");
    const std::string url = server.Url("/api_auth/p");
    NetConnectorManager::Connect(NetworkConnectors::HTTP_ID, {url, url});
    NetworkConnectors::SendJson(500, NetSendData("a", 1));
    // An id of 0 is refused with a log line and sends nothing.
    NetworkConnectors::SendJson(0, NetSendData("a", 1));
    EXPECT_EQ(m_Console.Count("Network send json parameter is invalid: 0"), 1);
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    const Sample::ServedRequest request = server.Requests().front();
    // The id is appended to the address without a separator, and it is also added to the JSON body
    // as "ID".
    EXPECT_EQ(request.target, "/api_auth/p500");
    EXPECT_EQ(request.body, R"({"a":1,"ID":500})");
}

TEST_F(NetSocketTest, TextSocketConnectorRefusesText)
{
    // Made directly, without the manager: the refusals need neither a registration nor a
    // connection.
    SocketTextConnector connector(9);
    connector.Send({std::string("{}"), 1});
    connector.SendToSelf({std::string("{}"), 1});
    EXPECT_EQ(m_Console.Count("Socket send text is not supported for the time being!"), 1);
    EXPECT_EQ(m_Console.Count("Socket send text to self is not supported for the time being!"), 1);
}

TEST_F(NetSocketTest, StartUpRegistersTheTableAndConnectsTheHttpConnector)
{
    // Drops the connector that the fixture registered, so the ids found below come from the table.
    NetConnectorManager::Exit();
    // The socket row has its bounds reversed, 12261 to 11551, and the lookup of 11570 still has to
    // find it.
    TestTables()
        .Table<NetConnectorsSOConfig>(R"([
            {"id": 1, "connectType": "HttpBytes", "minProtocol": 20984, "maxProtocol": 21000, "connectName": "Http"},
            {"id": 2, "connectType": "Socket", "minProtocol": 12261, "maxProtocol": 11551, "connectName": "Socket"}])")
        .Table<SwitchDataSOConfig>(R"([{"id": 0, "useLink": false, "httpIP": "10.1.1.1"}])")
        .Install(m_Content.Path());
    ClientConfig::AddPort(1, 2100);
    NetworkConnectors::Initialize();
    // The connection is made over the following frames, so the test pumps until its line appears.
    PumpUntil([&] { return m_Console.Count("NetHttp Connect:") > 0; }, [] { StepFrames(); });

    int uniqueID = 0;
    NetConnectType type{};
    EXPECT_TRUE(NetConnectorManager::FindElement(11570, uniqueID, type));
    EXPECT_EQ(uniqueID, 2);
    EXPECT_EQ(type, NetConnectType::Socket);
    EXPECT_TRUE(NetConnectorManager::FindElement(20999, uniqueID, type));
    EXPECT_EQ(uniqueID, 1);
    // The address joins the IP of the switch table with the port stored under key 1.
    EXPECT_EQ(m_Console.Count("UrlInt( http://10.1.1.1:2100/api_auth/p )"), 1);
}

TEST_F(NetSocketTest, ByteFramesTravelOverHttpWithTheTokenAndTheirRepliesComeBack)
{
    Sample::LoopbackHttpServer server;
    msg::DestroyBuildings_S2C buildings;
    buildings.add_buildings(5);
    const NetBytes reply = NetDataWrapper::Encode(msg::ID_DestroyBuildings_S2C, buildings);
    // The body of the HTTP reply is a complete frame, with its length and id, and takes the same
    // way to the receivers as one from a socket.
    server.Serve("/api_auth/p20984", {.body = std::string(reply->begin(), reply->end())});
    server.Serve("/api_auth/p20985", {.status = 500, .body = "no"});
    NetBytesReceiveManager::AddReceiver<FieldReceiver>();

    constexpr int http = NetworkConnectors::HTTP_ID;
    NetConnectorManager::Register(http, NetConnectType::HttpBytes, 20984, 21000, "Http");
    const std::string url = server.Url("/api_auth/p");
    NetConnectorManager::Connect(http, {url, url});
    // The token travels in the Authorization header and, as the end of this test checks, is not
    // written to the console.
    NetConnectorManager::SetSpecial("tok");
    std::vector<std::string> errors;
    NetConnectorManager::AddConnectErrorEvent(
        http, [&](const std::string& message, bool&) { errors.push_back(message); });

    const NetBytes frame = NetDataWrapper::Encode(20984, msg::SyncServerTime_C2S());
    NetConnectorManager::Send(20984, frame);
    ASSERT_TRUE(WaitFor([] { return !FieldReceiver::removed.empty(); }));
    EXPECT_EQ(FieldReceiver::removed, (std::vector<std::vector<std::uint32_t>>{{5}}));

    const Sample::ServedRequest request = server.Requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api_auth/p20984");
    // The frame is posted unchanged, with its length prefix.
    EXPECT_EQ(request.body, std::string(frame->begin(), frame->end()));
    EXPECT_EQ(request.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(request.Header("Authorization"), "tok");

    NetConnectorManager::Send(20985, NetDataWrapper::Encode(20985, msg::SyncServerTime_C2S()));
    ASSERT_TRUE(WaitFor([&] { return !errors.empty(); }));
    // A reply with status 500 reaches the error event with its body as the message.
    EXPECT_EQ(errors, std::vector<std::string>{"no"});
    for (const std::string& line : m_Console.Lines())
        EXPECT_EQ(line.find("tok"), std::string::npos) << line;
}

/// Keeps the error id of the server-time replies.
struct ReplyReceiver : NetBytesBaseReceiver
{
    void RegisterCallback() override
    {
        AddByteCallback(11571, [](const NetBytes& frame) {
            std::uint16_t netID = 0;
            // The decoded message is not used. The call is made for the error id, which this
            // overload writes into the static member, and value() throws if the frame is refused.
            NetDataWrapper::Decode<msg::SyncServerTime_S2C>(*frame, netID, errorID).value();
            return true;
        });
    }
    static inline std::uint16_t errorID = 0;
};

TEST_F(NetSocketTest, FacadeRefusesIdZeroAndInjectsRepliesWithTheirErrorID)
{
    NetworkConnectors::Send(0, msg::SyncServerTime_C2S());
    EXPECT_EQ(m_Console.Count("Network send parameter is invalid: 0"), 1);
    NetworkConnectors::ServerHttpSendToSelf(0, msg::SyncServerTime_C2S(), 3);
    EXPECT_EQ(m_Console.Count("Network http send to self parameter is invalid: 0"), 1);
    // 12261 is the upper bound of the fixture's registration and already lies outside it.
    NetworkConnectors::Send(12261, msg::SyncServerTime_C2S());
    EXPECT_EQ(m_Console.Count("NetConnectorManager send data is outside the range of registration: 12261"),
              1);

    NetBytesReceiveManager::AddReceiver<ReplyReceiver>();
    // Injects a reply as if it had come from the server, with error id 3 between the message id
    // and the empty body.
    NetworkConnectors::ServerHttpSendToSelf(11571, msg::SyncServerTime_S2C(), 3);
    StepFrames();
    EXPECT_EQ(ReplyReceiver::errorID, 3);
}

TEST_F(NetSocketTest, LoginModesPickTheirAddresses)
{
    for (int key = 1; key <= 9; ++key)
    {
        ClientConfig::AddIP(key, "10.0.0." + std::to_string(key));
        ClientConfig::AddPort(key, 1000 + key);
    }
    NetworkConnectors::ChangeLoginMode(NetworkConnectors::LoginServerMode::Online);
    EXPECT_EQ(NetworkConnectors::HttpURL(), "https://10.0.0.5:1001/api_auth/p");
    EXPECT_EQ(NetworkConnectors::ChargeURL(), "https://10.0.0.5:1001/api_auth/ReqPay");
    // Socket and web socket share the address of key 6 and differ in the port, 1002 and 1003.
    EXPECT_EQ(NetworkConnectors::WebSocketURL(), "10.0.0.6:1003");
    EXPECT_EQ(NetworkConnectors::SocketIP(), "10.0.0.6");
    EXPECT_EQ(NetworkConnectors::SocketPort(), 1002);
    EXPECT_EQ(NetworkConnectors::OldHttpURL(), "https://10.0.0.9:1005");
    NetworkConnectors::ChangeLoginMode(NetworkConnectors::LoginServerMode::Intranet);
    EXPECT_EQ(NetworkConnectors::HttpURL(), "http://10.0.0.1:1001/api_auth/p");
    // 5000 lies outside the ports stored above, so this value does not come from the
    // configuration.
    EXPECT_EQ(NetworkConnectors::OldSocketPort(), 5000);
    // One line for each of the two mode changes, as no HTTP connector is registered in this test.
    EXPECT_EQ(m_Console.Count("NetConnectorManager no registration connector id: 1"), 2);
}

/// The receivers' records and the server clock are the process's; each test starts without the others'.
NetSocketTest::~NetSocketTest()
{
    FieldReceiver::removed.clear();
    FieldReceiver::threads.clear();
    // The server clock is the local one again.
    SynchronizationTimeManager::SyncServerTime(static_cast<float>(Clock::Seconds()));
}

} // namespace
} // namespace Orvane::Tests
