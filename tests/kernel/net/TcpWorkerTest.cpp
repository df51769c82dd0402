/*
 * Drives the TCP worker against loopback servers: it checks how bodies are packed and cut, and how
 * a lost connection is reported. Two kinds of time are in play. The sockets run on their own in
 * real time, so WaitFor sleeps and asks again, while loss reports are timers on a frozen clock
 * that only PassTime moves. The fixture connects in its constructor and counts the reports. The
 * worker refuses a Connect while it is connected, so a test that needs another server first closes
 * or loses the current connection.
 */
#include "engine/base/Clock.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/tcp/NetTCPWorker.h"
#include "sample/server/LoopbackTcpServer.h"
#include "tests/support/KernelTest.h"

#include <random>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Sample::LoopbackTcpServer;

// The length counts its own 4 bytes and the two zero bytes as well as the body, so "abc" has
// length 9 and an empty body has length 6.
Bytes Packet(const Bytes& body)
{
    const auto total = static_cast<std::uint32_t>(body.size() + 6);
    Bytes packet = {static_cast<std::uint8_t>(total),
                    static_cast<std::uint8_t>(total >> 8),
                    static_cast<std::uint8_t>(total >> 16),
                    static_cast<std::uint8_t>(total >> 24),
                    0,
                    0};
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// Moves neither the clock nor the timers, so a condition that waits for a report has to pass time
// itself.
bool WaitFor(const std::function<bool()>& done)
{
    for (const auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;)
    {
        if (done())
            return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

class TcpWorkerTest : public KernelTest
{
protected:
    TcpWorkerTest()
    {
        Clock::Freeze();
        TimerManager::Tick();
        // Registered once for the worker, so later connections made with it report here too.
        m_Worker.RegisterNetworkDisconnected([this] { ++m_Disconnects; });
        m_Worker.Connect("127.0.0.1", m_Server.Port());
        EXPECT_TRUE(m_Worker.Connected());
        // The client can be connected before the server has accepted it. Without this wait, a Send
        // or Close on the server could come before it has a connection to act on.
        EXPECT_TRUE(WaitFor([this] { return m_Server.ConnectionCount() == 1; }));
    }

    /// Runs the timers that are due after `seconds` more of real time.
    void PassTime(double seconds)
    {
        // Advancing alone runs nothing; the tick fires the timers that have become due.
        Clock::Advance(seconds);
        TimerManager::Tick();
    }

    /// Lets time pass until `count` losses have been reported. The receive loop times its report only after
    /// the socket reads as closed, so a lost connection's report is not certain to be timed yet when
    /// `Connected` turns false.
    bool ReportsArrive(int count)
    {
        return WaitFor([&] {
            // Each round adds a tenth of a second of frozen time, so a report is reached about ten
            // rounds after it has been timed.
            PassTime(0.1);
            return m_Disconnects >= count;
        });
    }

    // Empties the queue in each round. When the time runs out it returns what has come so far, so
    // the caller's comparison shows what is missing; it may also return more than `count`.
    std::vector<Bytes> ReceiveAll(std::size_t count)
    {
        std::vector<Bytes> bodies;
        WaitFor([&] {
            while (auto body = m_Worker.Receive())
                bodies.push_back(std::move(*body));
            return bodies.size() >= count;
        });
        return bodies;
    }

    LoopbackTcpServer m_Server;
    NetTCPWorker m_Worker;
    int m_Disconnects = 0;
};

TEST_F(TcpWorkerTest, SendsEachBodyBehindItsLengthAndTwoReservedBytes)
{
    m_Worker.Send({'a', 'b', 'c'});
    m_Worker.Send({});
    // 9 bytes for the first packet and 6 for the empty body, which is sent like the others.
    ASSERT_TRUE(WaitFor([this] { return m_Server.Received().size() == 15; }));
    EXPECT_EQ(m_Server.Received(), Bytes({9, 0, 0, 0, 0, 0, 'a', 'b', 'c', 6, 0, 0, 0, 0, 0}));
}

TEST_F(TcpWorkerTest, BatchesThatDoNotFitGoOutInLaterPassesInOrder)
{
    // The packets take 40006 and 30006 bytes, 70012 together. The third body is one byte over the
    // limit, so it is logged and adds nothing to the stream.
    const Bytes first(40000, 1);
    const Bytes second(30000, 2);
    m_Worker.Send(first);
    m_Worker.Send(second);
    m_Worker.Send(Bytes(NetTCPWorker::mc_MaxBodySize + 1, 3));
    ASSERT_TRUE(WaitFor([this] { return m_Server.Received().size() == 70012; }));
    Bytes expected = Packet(first);
    const Bytes tail = Packet(second);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(m_Server.Received(), expected);
    EXPECT_EQ(m_Console.Count("NetTCPWorker send data is longer than a packet"), 1);
}

TEST_F(TcpWorkerTest, CutsPacketsHoweverTheStreamIsSplit)
{
    // The packets are 9 and 7 bytes long, so the cut at 13 leaves the second with its full length
    // but without its reserved bytes and its body.
    Bytes stream = Packet({1, 2, 3});
    const Bytes second = Packet({4});
    stream.insert(stream.end(), second.begin(), second.end());
    // The second packet arrives in two pieces, the first of them exactly 4 bytes long.
    m_Server.Send(Bytes(stream.begin(), stream.begin() + 13));
    // Gives the worker time to read the first piece before the rest arrives.
    std::this_thread::sleep_for(20ms);
    m_Server.Send(Bytes(stream.begin() + 13, stream.end()));
    EXPECT_EQ(ReceiveAll(2), std::vector<Bytes>({{1, 2, 3}, {4}}));
    EXPECT_FALSE(m_Worker.Receive());
}

TEST_F(TcpWorkerTest, APeerThatClosesIsReportedOnTheMainThreadASecondLater)
{
    m_Server.Close();
    ASSERT_TRUE(WaitFor([this] { return !m_Worker.Connected(); }));
    // A new connection first waits for the receive loop of the lost one to end, and so for its report to be
    // timed.
    LoopbackTcpServer other;
    m_Worker.Connect("127.0.0.1", other.Port());
    ASSERT_TRUE(m_Worker.Connected());
    // Together the two steps take the clock from 0.99 to 1.01 seconds after the loss, on either
    // side of the report's due time. The new connection does not cancel the report for the old
    // one.
    PassTime(0.99);
    EXPECT_EQ(m_Disconnects, 0);
    PassTime(0.02);
    EXPECT_EQ(m_Disconnects, 1);

    // The connection made again is watched again; its own close is expected and silent.
    m_Worker.Close();
    m_Worker.Close();
    std::this_thread::sleep_for(50ms);
    // Well past the delay of a report, so one caused by either Close would have been counted.
    PassTime(2);
    EXPECT_EQ(m_Disconnects, 1);

    // Closes without a running loop did not count: the next loss is reported.
    LoopbackTcpServer third;
    m_Worker.Connect("127.0.0.1", third.Port());
    ASSERT_TRUE(WaitFor([&] { return third.ConnectionCount() == 1; }));
    third.Close();
    ASSERT_TRUE(WaitFor([this] { return !m_Worker.Connected(); }));
    ASSERT_TRUE(ReportsArrive(2));
    // Two more seconds would bring up a second report for the same loss.
    PassTime(2);
    EXPECT_EQ(m_Disconnects, 2);
}

TEST_F(TcpWorkerTest, APacketThatCanNeverBeTakenEndsTheConnection)
{
    // The first length, 5, is less than the 6 header bytes it has to include. The second is
    // 0x10000, or 65536, more than the worker takes in one packet.
    const struct
    {
        Bytes head;
    } cases[] = {{{5, 0, 0, 0, 0, 0, 0}}, {{0, 0, 1, 0, 0, 0}}};
    for (const auto& [head] : cases)
    {
        LoopbackTcpServer server;
        // The first round still has the fixture's connection, which must be closed before Connect.
        // In the next round the bad length has already ended it.
        if (m_Worker.Connected())
            m_Worker.Close();
        m_Worker.Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(WaitFor([&] { return server.ConnectionCount() == 1; }));
        // The counter runs on through all rounds, so each round compares with its own start.
        const int before = m_Disconnects;
        server.Send(head);
        ASSERT_TRUE(WaitFor([this] { return !m_Worker.Connected(); })) << head[0];
        ASSERT_TRUE(ReportsArrive(before + 1)) << head[0];
        PassTime(2);
        EXPECT_EQ(m_Disconnects, before + 1) << head[0] << ": one report for one loss";
    }
}

TEST_F(TcpWorkerTest, MutatedStreamsEndTheConnectionOrQueueWholeBodies)
{
    std::mt19937 random(11);
    for (int round = 0; round < 10; ++round)
    {
        Bytes stream;
        for (int packet = 0; packet < 6; ++packet)
        {
            // Bodies have 0 to 49 bytes, so empty ones can occur and a packet has 6 to 55 bytes.
            const Bytes body(random() % 50, static_cast<std::uint8_t>(packet));
            const Bytes whole = Packet(body);
            stream.insert(stream.end(), whole.begin(), whole.end());
        }
        // The XOR value is 1 to 255, so exactly one byte really changes, be it in a length, a
        // reserved byte or a body.
        stream[random() % stream.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);

        LoopbackTcpServer server;
        if (m_Worker.Connected())
            m_Worker.Close();
        m_Worker.Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(WaitFor([&] { return server.ConnectionCount() == 1; }));
        server.Send(stream);
        server.Close();
        ASSERT_TRUE(WaitFor([this] { return !m_Worker.Connected(); })) << round;
        std::this_thread::sleep_for(20ms);
        std::size_t total = 0;
        while (const auto body = m_Worker.Receive())
            total += body->size() + 6;
        // Each body is counted with its 6 header bytes. A sum above the stream's size would mean
        // that bytes were invented or delivered twice. The damaged byte may lie in a body, so the
        // contents are not compared.
        EXPECT_LE(total, stream.size()) << round;
    }
}

TEST_F(TcpWorkerTest, ConnectingWhileConnectedIsRefused)
{
    EXPECT_THROW(
        {
            try
            {
                m_Worker.Connect("127.0.0.1", m_Server.Port());
            }
            catch (const std::logic_error& error)
            {
                // The inner handler checks the text and throws on, so that EXPECT_THROW can still
                // check the type.
                EXPECT_STREQ(error.what(), "NetTCPWorker the socket has Connected.");
                throw;
            }
        },
        std::logic_error);
}

} // namespace
} // namespace Orvane::Tests
