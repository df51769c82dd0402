/*
 * Runs WebSocket connectors through the connector manager against loopback servers and follows
 * their events, log lines and messages on the wire. The fixture registers the text connector and
 * notes its events by name, so a test can compare their whole order; failed attempts are only
 * counted. A server is scripted by a function that turns each message into a reply, which can also
 * close or cut the connection. Run and StepUntil step until a condition holds, and PassTime jumps
 * over the delays. Tests of the bytes connector register it themselves under number 4.
 */
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/net/json/NetSendData.h"
#include "kernel/net/websocket/NetWebSocketBaseConnector.h"
#include "sample/server/CutEnd.h"
#include "sample/server/LoopbackWebSocketServer.h"
#include "tests/kernel/net/ConnectorTestSupport.h"

#include <fmt/format.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::FrameTime;
using Sample::LoopbackWebSocketServer;
using Sample::WebSocketMessage;
using Sample::WebSocketReply;
using testing::ElementsAre;

constexpr int mc_Connector = 2;

class WebSocketConnectorTest : public ConnectorTest
{
protected:
    WebSocketConnectorTest()
    {
        NetConnectorManager::Register(mc_Connector, NetConnectType::WebSocket, 1, 100, "text");
        NetConnectorManager::SetConnectedEvent(mc_Connector, [this] { m_Events.push_back("connected"); });
        NetConnectorManager::AddDisconnectedEvent(mc_Connector,
                                                  [this] { m_Events.push_back("disconnected"); });
        NetConnectorManager::AddReconnectBeginEvent(mc_Connector, [this] { m_Events.push_back("begin"); });
        NetConnectorManager::AddReconnectEndEvent(mc_Connector, [this] { m_Events.push_back("end"); });
        NetConnectorManager::RegisterNetworkNotReachable(mc_Connector,
                                                         [this] { m_Events.push_back("not reachable"); });
        // Each failed attempt is counted and answered with true. The count stays out of m_Events,
        // so the event lists do not depend on the number of attempts.
        NetConnectorManager::AddConnectErrorEvent(mc_Connector, [this](const std::string&, bool& answer) {
            ++m_Errors;
            answer = true;
        });
    }

    // ID 8 makes the server close without a reply; other messages get an array of three messages
    // back. The server is held by pointer so that a test can destroy it while the connector lives
    // on.
    std::unique_ptr<LoopbackWebSocketServer> m_Server =
        std::make_unique<LoopbackWebSocketServer>([](const WebSocketMessage& message) {
            if (message.bytes == R"({"ID":8})")
                return WebSocketReply{{}, true};
            return WebSocketReply{{{R"([{"ID":5},{"ID":10000},{"ID":6}])", true}}};
        });
    std::vector<std::string> m_Events;
    int m_Errors = 0;
};

TEST_F(WebSocketConnectorTest, SendsTextAndReconnectsThreeTimesWhenTheServerIsGone)
{
    NetConnectorManager::Connect(mc_Connector, {m_Server->Address()});
    ASSERT_TRUE(Run([this] { return m_Events.size() == 1; }));
    EXPECT_TRUE(NetConnectorManager::IsConnected(mc_Connector));

    NetConnectorManager::Send(7, NetSendData("a", 1));
    // The reply holds three messages, but only 5 and 6 reach this receiver; 10000 does not.
    ASSERT_TRUE(Run([] { return NoteReceiver::ms_Received.size() == 2; }));
    EXPECT_THAT(NoteReceiver::ms_Received, ElementsAre(5, 6));
    // Send adds the id behind the fields of the data: a = 1 with id 7 becomes {"a":1,"ID":7}.
    EXPECT_THAT(m_Server->Received(), ElementsAre(WebSocketMessage{R"({"a":1,"ID":7})", true}));

    // The server closes in good order, and is gone.
    NetConnectorManager::Send(8, std::string(R"({"ID":8})"));
    // Waiting for the event first keeps the close in good order; destroying the server earlier
    // could end the connection in another way.
    ASSERT_TRUE(Run([this] { return m_Events.size() == 2; }));
    m_Server.reset();
    EXPECT_FALSE(NetConnectorManager::IsConnected(mc_Connector));

    EventDispatcher::TriggerEvent(NetWebSocketBaseConnector::mc_ReconnectEvent);
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        ASSERT_TRUE(Run([&] { return m_Errors == attempt; })) << attempt;
        // Attempts are ten seconds apart: nothing new happens at 9.9 seconds, and 0.2 more brings
        // the next one.
        PassTime(9.9);
        EXPECT_EQ(m_Errors, attempt) << attempt;
        PassTime(0.2);
    }
    // The delay after the third failure has passed as well, so a fourth attempt would show up in
    // these frames. The connector has given up and reported "not reachable" once.
    StepFrames(5);
    EXPECT_EQ(m_Errors, 3);
    EXPECT_THAT(m_Events, ElementsAre("connected", "disconnected", "begin", "end", "not reachable"));
}

TEST_F(WebSocketConnectorTest, AServerThatClosesRightAfterTheHandshakeIsNeverReportedConnectedAfterwards)
{
    for (const bool withoutCode : {false, true})
    {
        m_Events.clear();
        // Set before Connect, so that the server closes as soon as the handshake is done, once
        // with a close code and once without.
        m_Server->Greet({.close = true, .closeWithoutCode = withoutCode});
        NetConnectorManager::Connect(mc_Connector, {m_Server->Address()});
        // Without the timers the open's event, due a moment after the open, waits while the close comes.
        ASSERT_TRUE(StepUntil([this] { return !m_Events.empty(); })) << withoutCode;
        // Makes the delayed event of the open due. The connection is already gone by then, so the
        // event must be dropped and the list must hold the disconnect alone.
        PassTime(0.1);
        EXPECT_THAT(m_Events, ElementsAre("disconnected")) << withoutCode;
        EXPECT_FALSE(NetConnectorManager::IsConnected(mc_Connector));
    }
}

TEST_F(WebSocketConnectorTest, AConnectionThatTheServerEndsIsToldOnceAsItsOutageBeginsAndOnceAsItEnds)
{
    LoopbackWebSocketServer server([](const WebSocketMessage& message) {
        if (message.bytes == R"({"ID":8})")
            return WebSocketReply{{}, true};
        // ID 9 is cut with a reset and the remaining ID 10 with an ordinary close of the socket.
        const Sample::CutEnd cut =
            message.bytes == R"({"ID":9})" ? Sample::CutEnd::Reset : Sample::CutEnd::Close;
        // The reply is a text of 100 characters, but the connection is cut after 10 bytes, so the
        // client is left in the middle of a message.
        return WebSocketReply{.messages = {{std::string(100, 'x'), true}}, .cutAfter = 10, .cut = cut};
    });
    const std::string url = "ws://" + server.Address();
    // For the two cuts, `begins` stops after the colon, so whatever reason follows is left open;
    // the close in good order has to show the server's own "Goodbye".
    const struct
    {
        std::string_view name;
        std::string_view message;
        std::string begins;
        /// The connector tries again at once, since the game answers the failure so.
        bool reconnects;
    } cases[] = {
        {"a close in good order", R"({"ID":8})",
         fmt::format("NetWebSocket( {} ) lost its connection: Goodbye", url), false},
        {"a cut with a reset", R"({"ID":9})", fmt::format("NetWebSocket( {} ) lost its connection: ", url),
         true},
        {"a cut with a FIN", R"({"ID":10})", fmt::format("NetWebSocket( {} ) lost its connection: ", url),
         true},
    };
    // A ping each second: the server resets a connection once it reads what the client sends next.
    const NetArguments arguments = {server.Address(), false, 1};
    NetConnectorManager::Connect(mc_Connector, arguments);
    ASSERT_TRUE(Run([] { return NetConnectorManager::IsConnected(mc_Connector); }));
    // What the app's log keeps: warnings and errors.
    LogManager::LevelHideInfo();
    for (const auto& [name, message, begins, reconnects] : cases)
    {
        // Cleared for each case, because exactly two lines are expected below: one for the loss
        // and one for the return.
        m_Console.Clear();
        // The server ends the connection, and nothing is sent until it is open again.
        NetConnectorManager::Send(8, std::string(message));
        ASSERT_TRUE(Run([] { return !NetConnectorManager::IsConnected(mc_Connector); })) << name;
        // After a close in good order the connector does not come back by itself here, so the test
        // connects again. After a cut it must reopen without help.
        if (!reconnects)
            NetConnectorManager::Connect(mc_Connector, arguments);
        ASSERT_TRUE(Run([] { return NetConnectorManager::IsConnected(mc_Connector); })) << name;
        ASSERT_EQ(m_Console.Lines().size(), 2u) << name << ": " << testing::PrintToString(m_Console.Lines());
        EXPECT_THAT(m_Console.Lines()[0], testing::StartsWith(begins)) << name;
        EXPECT_EQ(m_Console.Lines()[1],
                  fmt::format(
                      "NetWebSocket( {} ) is open again; nothing was left unsent while it was offline", url))
            << name;
    }

    // A disconnect by the game is no outage.
    m_Console.Clear();
    NetConnectorManager::Disconnect(mc_Connector);
    // Lets a late line turn up before the log is checked.
    StepFrames(3);
    EXPECT_THAT(m_Console.Lines(), testing::IsEmpty());
}

TEST_F(WebSocketConnectorTest, DisconnectByTheGameRaisesNothingAndDelayReconnectOpensAgain)
{
    NetConnectorManager::Connect(mc_Connector, {m_Server->Address(), false, 3});
    ASSERT_TRUE(Run([this] { return m_Events.size() == 1; }));
    // The same object is kept across the disconnect below. Its changed frequency after the second
    // Connect shows that the manager goes on using it.
    const auto connector =
        std::dynamic_pointer_cast<NetWebSocketBaseConnector>(NetConnectorManager::GetConnector(mc_Connector));
    ASSERT_TRUE(connector);
    // The argument is in seconds and Frequency in milliseconds: 3 becomes 3000. The second Connect
    // leaves it out and gets 10000.
    EXPECT_EQ(connector->Frequency(), 3000);
    EXPECT_EQ(connector->Url(), "ws://" + m_Server->Address());

    NetConnectorManager::Disconnect(mc_Connector);
    StepFrames(5);
    EXPECT_FALSE(NetConnectorManager::IsConnected(mc_Connector));
    // The disconnected event is for losses; a disconnect that the game asks for does not raise it.
    EXPECT_THAT(m_Events, ElementsAre("connected"));

    // The old client is released before the new one opens.
    NetConnectorManager::Connect(mc_Connector, {m_Server->Address()});
    ASSERT_TRUE(Run([this] { return NetConnectorManager::IsConnected(mc_Connector); }));
    EXPECT_EQ(connector->Frequency(), 10000);
    NetConnectorManager::DelayReconnect(mc_Connector, 500);
    // The delay of 500 is in milliseconds, so 0.6 seconds is enough to make it due.
    PassTime(0.6);
    // IsConnected alone could still mean the connection from before the delay. An open count of 1
    // makes sure that the old one has been released.
    ASSERT_TRUE(
        Run([this] { return NetConnectorManager::IsConnected(mc_Connector) && m_Server->OpenCount() == 1; }));
    // Two calls of Connect and one delayed reconnect.
    EXPECT_EQ(m_Server->ConnectionCount(), 3);
}

TEST_F(WebSocketConnectorTest, TimersOfAGoneConnectorDoNothing)
{
    NetConnectorManager::Connect(mc_Connector, {m_Server->Address()});
    ASSERT_TRUE(Run([this] { return m_Events.size() == 1; }));
    NetConnectorManager::DelayReconnect(mc_Connector, 100);
    // The reconnect is still pending when the manager exits. A second later it is long due, and a
    // connection count of 1 shows that it opened nothing.
    NetConnectorManager::Exit();
    PassTime(1);
    StepFrames(5);
    EXPECT_EQ(m_Server->ConnectionCount(), 1);
}

TEST_F(WebSocketConnectorTest, ATextThatIsNoMessageIsLoggedAndDropped)
{
    using namespace std::string_literals;
    // Text after a whole value is refused, a NUL character among it too.
    LoopbackWebSocketServer server([](const WebSocketMessage&) {
        // Three bad texts and a valid one. The first tries to start a line of its own in the log
        // and is over 5000 characters long; the next two hold a NUL, which the s suffix keeps,
        // where a plain literal would end at it.
        return WebSocketReply{
            {{"not json\n2027-01-01 00:00:00[Info]forged \x1B[2J" + std::string(5000, 'x'), true},
             {"{\"ID\":6}\0"s, true},
             {"[{\"ID\":6}]\0[{\"ID\":6}]"s, true},
             {R"({"ID":5})", true}}};
    });
    NetConnectorManager::Connect(mc_Connector, {server.Address()});
    ASSERT_TRUE(Run([this] { return m_Events.size() == 1; }));
    NetConnectorManager::Send(7, std::string(R"({"ID":7})"));
    // The valid message comes last, so once it is here the three before it have been dealt with.
    ASSERT_TRUE(Run([] { return !NoteReceiver::ms_Received.empty(); }));
    EXPECT_THAT(NoteReceiver::ms_Received, ElementsAre(5));
    // A server that sends such texts sends many: the first of a second has a line, the others are counted.
    EXPECT_EQ(m_Console.Count("invalid literal"), 1);
    EXPECT_EQ(m_Console.Count("a NUL character in the text"), 0);
    // What the server sent is quoted in short, on the line's own line.
    for (const std::string& line : m_Console.Lines())
        if (line.find("invalid literal") != std::string::npos)
        {
            // Neither the line break nor the escape character of the text may reach the log, and
            // the 5000 characters must have been shortened.
            EXPECT_EQ(line.find_first_of("\n\x1B"), std::string::npos) << line;
            EXPECT_LT(line.size(), 1000u);
        }
    // After the interval a line may be written again. It also tells how many texts went without
    // one: the two with a NUL from the first reply.
    PassTime(RepeatedError::mc_LineInterval + 0.01);
    NetConnectorManager::Send(7, std::string(R"({"ID":7})"));
    ASSERT_TRUE(Run([] { return NoteReceiver::ms_Received.size() == 2; }));
    EXPECT_EQ(m_Console.Count("a NUL character in the text"), 1);
    EXPECT_EQ(m_Console.Count("( 2 like it since the last line )"), 1);
    // Texts that cannot be read cost a log line, not the connection.
    EXPECT_TRUE(NetConnectorManager::IsConnected(mc_Connector));
}

TEST_F(WebSocketConnectorTest, TheBytesConnectorCarriesOneFrameInEachBinaryMessage)
{
    // Four bytes of length, which count the two id bytes behind them, and the id with its low byte
    // first: F9 51 is 0x51F9, or 20985.
    const std::string reply = {2, 0, 0, 0, static_cast<char>(0xF9), 0x51};
    LoopbackWebSocketServer server([&](const WebSocketMessage&) { return WebSocketReply{{{reply, false}}}; });
    NetConnectorManager::Register(4, NetConnectType::WebSocketBytes, 20000, 21000, "bytes");
    NetConnectorManager::Connect(4, {server.Address()});
    ASSERT_TRUE(Run([] { return NetConnectorManager::IsConnected(4); }));

    // F8 51 is 0x51F8, or 20984, the same id that is passed to Send.
    const NetBytes frame = MakeNetBytes({2, 0, 0, 0, 0xF8, 0x51});
    NetConnectorManager::Send(20984, frame);
    ASSERT_TRUE(Run([] { return FrameReceiver::ms_Frames.size() == 1; }));
    EXPECT_EQ(FrameReceiver::ms_Frames[0], std::vector<std::uint8_t>(reply.begin(), reply.end()));
    // The false marks a binary message. The frame arrives exactly as it was given, with no header
    // added by the connector.
    EXPECT_THAT(server.Received(),
                ElementsAre(WebSocketMessage{std::string(frame->begin(), frame->end()), false}));
}

TEST_F(WebSocketConnectorTest, ASilentServerGetsHeartbeatsAndIsLeftAfterThreeTimeOuts)
{
    RoutineHost::SetHost(NetDataReceiveManager::Instance());
    // No script is given, and the test relies on this server leaving the heartbeats unanswered.
    LoopbackWebSocketServer server;
    NetConnectorManager::Register(4, NetConnectType::WebSocketBytes, 20000, 21000, "bytes");
    NetConnectorManager::AddReconnectBeginEvent(4, [this] { m_Events.push_back("begin"); });
    NetConnectorManager::AddReconnectEndEvent(4, [this] { m_Events.push_back("end"); });
    NetConnectorManager::Connect(4, {server.Address(), true});
    ASSERT_TRUE(Run([] { return NetConnectorManager::IsConnected(4); }));

    const double start = FrameTime::NowPrecise();
    ASSERT_TRUE(StepUntil([&] { return FrameTime::NowPrecise() - start > 25.0; }, 0.5));
    // A frame without a body whose id bytes 10 27 are 0x2710, or 10000.
    const std::string heartbeat = {2, 0, 0, 0, 0x10, 0x27};
    ASSERT_GE(server.Received().size(), 2u);
    EXPECT_EQ(server.Received()[0], (WebSocketMessage{heartbeat, false}));
    // At least two heartbeats are out by now, yet the connector has not begun to reconnect.
    EXPECT_TRUE(m_Events.empty());

    // A second connection on the server means that the client left the silent one and opened
    // another by itself.
    ASSERT_TRUE(
        StepUntil([&] { return server.ConnectionCount() == 2 && NetConnectorManager::IsConnected(4); }, 0.5));
    EXPECT_THAT(m_Events, ElementsAre("begin", "end"));
    // Keeps the connector from giving up too soon: leaving the silent server has to take more than
    // 40 seconds in all.
    EXPECT_GT(FrameTime::NowPrecise() - start, 40.0);
}

} // namespace
} // namespace Orvane::Tests
