/*
 * Runs the message client and server over loopback and compares what their callbacks report. The
 * callbacks turn each event into text and append it to one list for each end, and they run only
 * inside Tick, so a test decides by its choice of pump which end makes progress. Unless a test
 * clears its data handler, the server echoes what it gets. Some tests write raw bytes through a
 * plain stream to break the framing, one uses the pipes without a socket, and the last looks for
 * leaked threads and connections in /proc.
 */
#include "kernel/net/tcp/NetTCPClient.h"
#include "kernel/net/tcp/NetTCPServer.h"
#include "kernel/net/tcp/NetThreadUtils.h"
#include "tests/support/KernelTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;

// Small enough to test the border exactly: 16 bytes are accepted and 17 are refused.
constexpr int mc_MaxMessageSize = 16;

Bytes Of(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

std::string TextOf(std::span<const std::uint8_t> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Used on /proc/self/task, where Linux keeps one entry for each thread of the process.
int CountEntries(const char* folder)
{
    const auto entries = std::filesystem::directory_iterator(folder);
    return static_cast<int>(std::distance(begin(entries), end(entries)));
}

/// The loopback connections to or from `port` that some descriptor still holds open: established, being set
/// up, or closed by the peer only. Other sockets of the process (the resolver's, the log's) come and go.
int CountOpenConnections(int port)
{
    int count = 0;
    std::ifstream table("/proc/self/net/tcp");
    std::string line;
    // The first line of the table holds the column titles.
    std::getline(table, line);
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        const auto portOf = [](const std::string& address) {
            // An address in the table is written in hex as address:port, such as 0100007F:1F90,
            // where 1F90 is port 8080.
            return std::stoi(address.substr(address.find(':') + 1), nullptr, 16);
        };
        // The listener itself (0A) must stay out, since it has the same port and stays open
        // throughout the test. Time-wait entries (06) stay out too, because the kernel keeps them
        // after the descriptor is gone.
        const bool holdsOpen = state == "01" || state == "02" || state == "03" || state == "08";
        // Both ends of a connection are in this process, so one connection can count twice. The
        // result is therefore good for a comparison with zero, not as a number of connections.
        count += holdsOpen && (portOf(local) == port || portOf(remote) == port);
    }
    return count;
}

class TcpMessageTest : public KernelTest
{
protected:
    TcpMessageTest()
    {
        m_Server.onConnected = [this](int id, const std::string& address) {
            m_ServerEvents.push_back("connected " + std::to_string(id) + " " + address);
        };
        // The event is recorded before the echo goes out, so a reply that the client has seen
        // implies an entry in the server's list.
        m_Server.onData = [this](int id, std::span<const std::uint8_t> data) {
            m_ServerEvents.push_back("data " + std::to_string(id) + " " + TextOf(data));
            m_Server.Send(id, data);
        };
        m_Server.onDisconnected = [this](int id) {
            m_ServerEvents.push_back("disconnected " + std::to_string(id));
        };
        m_Client.onConnected = [this] { m_ClientEvents.push_back("connected"); };
        m_Client.onData = [this](std::span<const std::uint8_t> data) {
            m_ClientEvents.push_back(TextOf(data));
        };
        m_Client.onDisconnected = [this] { m_ClientEvents.push_back("disconnected"); };
        // Port 0 lets the system choose a free port. Start returns before the listener is bound,
        // so the real number has to be waited for before a client can use it.
        EXPECT_TRUE(m_Server.Start(0));
        EXPECT_TRUE(Pump([this] { return m_Server.Port() != 0; }));
    }

    /// Ticks both ends until `done` holds; false after ten seconds.
    bool Pump(const std::function<bool()>& done)
    {
        return Until(done, [this] {
            m_Client.Tick(100);
            m_Server.Tick(100);
        });
    }

    /// Ticks the server alone, so that what reaches the client stays in its pipe.
    bool PumpServer(const std::function<bool()>& done)
    {
        return Until(done, [this] { m_Server.Tick(100); });
    }

    // Ticks first and asks afterwards, so `done` sees what the same round delivered, and it is
    // asked at least once. The tick is a parameter so that a test can drive both ends, the server
    // alone, or neither.
    static bool Until(const std::function<bool()>& done, const std::function<void()>& tick)
    {
        // Generous, because a loaded machine or a sanitizer slows the threads down; a pass never waits this
        // long.
        for (const auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;)
        {
            tick();
            if (done())
                return true;
            std::this_thread::sleep_for(100us);
        }
        return false;
    }

    NetTCPServer m_Server{mc_MaxMessageSize};
    NetTCPClient m_Client{mc_MaxMessageSize};
    std::vector<std::string> m_ServerEvents;
    std::vector<std::string> m_ClientEvents;
};

TEST_F(TcpMessageTest, ClientAndServerDeliverWholeMessagesInOrderThroughTick)
{
    m_Client.Connect("127.0.0.1", m_Server.Port());
    ASSERT_TRUE(Pump([this] { return m_ClientEvents.size() == 1; }));
    const Bytes full(mc_MaxMessageSize, 'x');
    EXPECT_TRUE(m_Client.Send(Of("one")));
    EXPECT_TRUE(m_Client.Send(Of("two two")));
    EXPECT_TRUE(m_Client.Send(full));
    EXPECT_FALSE(m_Client.Send(Bytes(mc_MaxMessageSize + 1, 'x')));
    EXPECT_FALSE(m_Client.Send({}));
    // The connected event and three echoes make four. The two refused sends, one too long and one
    // empty, add nothing.
    ASSERT_TRUE(Pump([this] { return m_ClientEvents.size() == 4; }));

    m_Client.Disconnect();
    ASSERT_TRUE(Pump([this] { return m_ClientEvents.size() == 5 && m_ServerEvents.size() == 5; }));
    const std::string longest(mc_MaxMessageSize, 'x');
    EXPECT_THAT(m_ClientEvents, ElementsAre("connected", "one", "two two", longest, "disconnected"));
    EXPECT_THAT(m_ServerEvents, ElementsAre("connected 1 127.0.0.1", "data 1 one", "data 1 two two",
                                            "data 1 " + longest, "disconnected 1"));

    // The pause and one more tick would bring up a second disconnected event. Tick returns what is
    // left in the pipe, here nothing.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(m_Client.Tick(100), 0);
    EXPECT_EQ(m_ClientEvents.size(), 5u);
    // The id of an ended connection stays harmless: sending to it fails and its address is empty.
    EXPECT_FALSE(m_Server.Send(1, Of("gone")));
    EXPECT_EQ(m_Server.GetClientAddress(1), "");
}

TEST_F(TcpMessageTest, TickDeliversNoMoreThanItIsAllowed)
{
    m_Client.Connect("127.0.0.1", m_Server.Port());
    ASSERT_TRUE(Pump([this] { return m_ClientEvents.size() == 1; }));
    m_Client.Send(Of("a"));
    m_Client.Send(Of("b"));
    // The client is not ticked from here on: its pipe is what the test counts.
    ASSERT_TRUE(PumpServer([this] { return m_ServerEvents.size() == 3; }));
    // Nothing is ticked here. The client's own receiving thread moves the two echoes into the
    // pipe, where they wait.
    ASSERT_TRUE(Until([this] { return m_Client.ReceivePipeCount() == 2; }, [] {}));

    // The return value is the number of messages still waiting. A callback that answers false
    // stops the delivery before the first message although five are allowed, and a limit of 0 does
    // the same; a limit of 1 delivers "a" and leaves "b".
    EXPECT_EQ(m_Client.Tick(5, [] { return false; }), 2);
    EXPECT_EQ(m_Client.Tick(0), 2);
    EXPECT_EQ(m_Client.Tick(1), 1);
    EXPECT_THAT(m_ClientEvents, ElementsAre("connected", "a"));
}

TEST_F(TcpMessageTest, AConnectionThatNeverComesAboutEndsOnce)
{
    // The port is read while the server still runs. After Stop nobody listens on it, so the
    // attempt fails.
    const int port = m_Server.Port();
    m_Server.Stop();
    EXPECT_FALSE(m_Server.Active());
    m_Client.Connect("127.0.0.1", port);
    ASSERT_TRUE(Pump([this] { return !m_ClientEvents.empty() && !m_Client.Connecting(); }));
    std::this_thread::sleep_for(50ms);
    m_Client.Tick(100);
    // The failed attempt is told as an end without a connected event before it, and only once.
    EXPECT_THAT(m_ClientEvents, ElementsAre("disconnected"));
}

TEST_F(TcpMessageTest, ABadLengthEndsTheConnection)
{
    // Zero, one more than the limit of 16, and a value that is -4 as a signed number. The last
    // would pass a check that only compares a signed length with the upper limit.
    const struct
    {
        std::uint32_t length;
    } cases[] = {{0}, {mc_MaxMessageSize + 1}, {0xFFFFFFFC}};
    for (const auto& [length] : cases)
    {
        m_ServerEvents.clear();
        Engine::TcpStream peer;
        peer.Connect("127.0.0.1", m_Server.Port());
        // The length goes out low byte first, so 17 becomes 11 00 00 00 in hex.
        const Bytes header = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                              static_cast<std::uint8_t>(length >> 16),
                              static_cast<std::uint8_t>(length >> 24)};
        peer.Write(header);
        ASSERT_TRUE(Pump([this] { return m_ServerEvents.size() == 2; })) << length;
        // Each round is a new connection with a new id, so only the start of the text is compared.
        EXPECT_THAT(m_ServerEvents[1], testing::StartsWith("disconnected")) << length;
        Bytes buffer(4);
        // A read of 0 bytes means that the server has closed its side, not merely stopped
        // listening to this peer.
        EXPECT_EQ(peer.Read(buffer), 0u) << length;
    }
}

TEST_F(TcpMessageTest, MutatedStreamsEndTheConnectionOrDeliverWholeMessages)
{
    // Without a handler the server sends nothing back to a peer that writes and closes without
    // reading.
    m_Server.onData = {};
    // The fixed seed gives the same streams in each run, so a failing round can be repeated by its
    // number.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round)
    {
        Bytes stream;
        for (int message = 0; message < 8; ++message)
        {
            const auto size = static_cast<std::uint8_t>(1 + random() % mc_MaxMessageSize);
            stream.insert(stream.end(), {size, 0, 0, 0});
            stream.insert(stream.end(), size, static_cast<std::uint8_t>(message));
        }
        // The value is between 1 and 255, so the XOR always changes the byte; it may hit a length
        // or a payload.
        stream[random() % stream.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        // Keeps between one byte and the whole stream, so the end can fall inside a header or a
        // payload.
        stream.resize(random() % stream.size() + 1);

        m_ServerEvents.clear();
        Engine::TcpStream peer;
        peer.Connect("127.0.0.1", m_Server.Port());
        peer.Write(stream);
        peer.Close();
        ASSERT_TRUE(Pump([this] {
            // However the stream was damaged, the last event has to be the end of the connection.
            return !m_ServerEvents.empty() && m_ServerEvents.back().starts_with("disc");
        })) << round;
        for (std::size_t index = 1; index + 1 < m_ServerEvents.size(); ++index)
            EXPECT_TRUE(m_ServerEvents[index].starts_with("data")) << round;
    }
}

TEST_F(TcpMessageTest, APortInUseEndsTheListener)
{
    NetTCPServer second(mc_MaxMessageSize);
    // Start returns true although the port is taken, because binding happens afterwards on the
    // listener's thread. The failure shows when Active turns false, and the same object can then
    // be started again.
    EXPECT_TRUE(second.Start(m_Server.Port()));
    ASSERT_TRUE(Pump([&] { return !second.Active(); }));
    EXPECT_EQ(second.Port(), 0);
    EXPECT_TRUE(m_Server.Active());
    EXPECT_TRUE(second.Start(0));
    ASSERT_TRUE(Pump([&] { return second.Port() != 0; }));
    second.Stop();
    EXPECT_FALSE(second.Active());
}

TEST_F(TcpMessageTest, AFullSendPipeEndsTheConnection)
{
    // With a limit of 0 not even the first message fits. Send then fails and also ends the
    // connection, which the client hears of through its next ticks.
    m_Client.sendQueueLimit = 0;
    m_Client.Connect("127.0.0.1", m_Server.Port());
    ASSERT_TRUE(Pump([this] { return m_ClientEvents.size() == 1; }));
    EXPECT_FALSE(m_Client.Send(Of("x")));
    ASSERT_TRUE(Pump([this] { return m_ClientEvents.size() == 2; }));
    EXPECT_EQ(m_ClientEvents.back(), "disconnected");
    EXPECT_EQ(m_Console.Count("Client sendPipe reached limit of 0."), 1);
}

TEST_F(TcpMessageTest, TheSendPipeWritesEverythingQueuedInOneBatch)
{
    NetSendPipe pipe(mc_MaxMessageSize);
    EXPECT_TRUE(pipe.Enqueue(Of("12345")));
    EXPECT_TRUE(pipe.Enqueue(Of("abcdefg")));
    EXPECT_FALSE(pipe.Enqueue(Bytes(mc_MaxMessageSize + 1)));
    Bytes payload;
    int size = 0;
    ASSERT_TRUE(pipe.DequeueAndSerializeAll(payload, size));
    // Two 4-byte lengths with 5 and 7 bytes of text: 4 + 5 + 4 + 7 = 20. The refused message has
    // left no trace.
    EXPECT_EQ(size, 20);
    EXPECT_EQ(payload,
              Bytes({5, 0, 0, 0, '1', '2', '3', '4', '5', 7, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}));
    // Both message buffers have gone back to the pool for use by later messages.
    EXPECT_EQ(pipe.PoolCount(), 2);
    EXPECT_FALSE(pipe.DequeueAndSerializeAll(payload, size));
    EXPECT_EQ(size, 0);

    NetReceivePipe received(mc_MaxMessageSize);
    // The variables start with values that an empty pipe must overwrite, so the checks below prove
    // that a failed TryPeek resets its outputs.
    int id = 5;
    NetEventType type = NetEventType::Data;
    std::span<const std::uint8_t> data;
    EXPECT_FALSE(received.TryPeek(id, type, data));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(type, NetEventType::Disconnected);
    received.Enqueue(3, NetEventType::Connected);
    received.Enqueue(3, NetEventType::Data, Of("xy"));
    received.Enqueue(4, NetEventType::Connected);
    // Count is kept for each connection: two entries belong to id 3 and one to id 4.
    EXPECT_EQ(received.Count(3), 2);
    received.TryDequeue();
    // Peeking removes nothing: after the one dequeue, the data entry of id 3 still counts, and so
    // does the entry of id 4.
    ASSERT_TRUE(received.TryPeek(id, type, data));
    EXPECT_EQ(TextOf(data), "xy");
    EXPECT_EQ(received.Count(3), 1);
    EXPECT_EQ(received.TotalCount(), 2);
}

TEST_F(TcpMessageTest, AThousandConnectionsLeaveNoThreadOrDescriptor)
{
    m_Server.onData = {};
    // A callback that connects anew gets the next connection's events from the next tick on.
    int rounds = 0;
    // The two callbacks form a chain: each connection is closed as soon as it opens, and its end
    // opens the next until 1000 rounds are done. Tick thus has to allow Connect and Disconnect
    // from inside a callback.
    m_Client.onConnected = [this] { m_Client.Disconnect(); };
    m_Client.onDisconnected = [this, &rounds] {
        if (++rounds < 1000)
            m_Client.Connect("127.0.0.1", m_Server.Port());
    };
    m_Client.Connect("127.0.0.1", m_Server.Port());
    ASSERT_TRUE(Pump([&] { return rounds == 1; }));
    // Measured after a full round, so the threads that stay for the whole test are part of the
    // base value.
    const int threads = CountEntries("/proc/self/task");

    ASSERT_TRUE(Pump(
        [&] { return rounds == 1000 && m_Server.ReceivePipeCount() == 0 && m_ServerEvents.size() == 2000; }));
    // The last threads end and close their sockets a little after their events; a leak never does.
    EXPECT_TRUE(Pump([&] { return CountOpenConnections(m_Server.Port()) == 0; }))
        << CountOpenConnections(m_Server.Port()) << " connections stay open";
    // The comparison is with the count after one round, so a single thread left behind by each
    // connection would show up as hundreds.
    EXPECT_TRUE(Pump([&] { return CountEntries("/proc/self/task") <= threads; }))
        << CountEntries("/proc/self/task") << " > " << threads;
    // Each connection has its own thread, so the server may hear of one end after the next connection.
    EXPECT_EQ(std::ranges::count(m_ServerEvents, std::string("disconnected 1000")), 1);
    EXPECT_EQ(
        std::ranges::count_if(m_ServerEvents,
                              [](const std::string& event) { return event.starts_with("disconnected "); }),
        1000);
}

} // namespace
} // namespace Orvane::Tests
