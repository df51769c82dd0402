#include "sample/server/SampleServer.h"
#include "engine/net/Http.h"
#include "engine/net/Tcp.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <regex>
#include <set>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using namespace Engine;

using namespace Sample;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAre;

/// Keeps what reaches it, and answers every frame by sending it back.
struct RecordingService : SocketService
{
    void Connected(int client, Send send, Close) override
    {
        Note(fmt::format("connected {}", client));
        const std::scoped_lock lock(mutex);
        sends[client] = std::move(send);
    }

    void Disconnected(int client) override { Note(fmt::format("disconnected {}", client)); }

    /// A client is taken in with its first frame.
    bool Admits(int client) const override { return heard.contains(client); }

    void Received(int client, std::span<const std::uint8_t> frame) override
    {
        {
            std::unique_lock lock(mutex);
            if (hold)
            {
                holding = true;
                changed.notify_all();
                changed.wait(lock, [this] { return !hold; });
                holding = false;
            }
        }
        heard.insert(client);
        Note(fmt::format("frame {} of {} bytes", client, frame.size()));
        Send send;
        {
            const std::scoped_lock lock(mutex);
            frames.emplace_back(frame.begin(), frame.end());
            send = sends[client];
        }
        send(Bytes(frame.begin(), frame.end()));
    }

    void Tick(double seconds) override
    {
        const std::scoped_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
        ticks.push_back(seconds);
        changed.notify_all();
    }

    /// Holds the service thread inside the next frame until `Release`, as a service that takes long does.
    void Hold()
    {
        const std::scoped_lock lock(mutex);
        hold = true;
    }

    void Release()
    {
        const std::scoped_lock lock(mutex);
        hold = false;
        changed.notify_all();
    }

    void Note(std::string event)
    {
        const std::scoped_lock lock(mutex);
        threads.insert(std::this_thread::get_id());
        events.push_back(std::move(event));
        changed.notify_all();
    }

    /// Waits in real time for what other threads do.
    bool WaitFor(const std::function<bool()>& condition)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, condition);
    }

    /// Waits for the service thread's next tick, which follows whatever it made of the frames it has answered
    /// already, such as taking their clients in.
    bool WaitForTurnsEnd()
    {
        std::unique_lock lock(mutex);
        const std::size_t seen = ticks.size();
        return changed.wait_for(lock, 10s, [&] { return ticks.size() > seen; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, Send> sends;
    std::vector<std::string> events;
    std::vector<Bytes> frames;
    std::vector<double> ticks;
    std::set<std::thread::id> threads;
    bool hold = false;
    /// The service thread waits inside a frame.
    bool holding = false;
    /// Only on the service thread.
    std::set<int> heard;
};

/// Connects, sends a frame and ends the connection with a reset at once; false when it cannot connect.
bool SendAndReset(int port, const Bytes& frame)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool sent =
        socket >= 0 && connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(socket, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    const linger reset{.l_onoff = 1, .l_linger = 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(socket);
    return sent;
}

Bytes Frame(std::uint16_t id, std::string_view body)
{
    const auto length = static_cast<std::uint32_t>(body.size() + 2);
    Bytes frame{static_cast<std::uint8_t>(length),       static_cast<std::uint8_t>(length >> 8),
                static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24),
                static_cast<std::uint8_t>(id),           static_cast<std::uint8_t>(id >> 8)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

class SocketPortTest : public testing::Test
{
protected:
    SocketPortTest() { Open({}); }

    ~SocketPortTest() override
    {
        m_First->Release();
        m_Port.reset();
    }

    /// Waits while other threads work towards `condition`, with a limit that only a port that hangs reaches.
    static bool Eventually(const std::function<bool()>& condition)
    {
        for (const auto end = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < end;)
        {
            if (condition())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return condition();
    }

    /// Opens the port anew, with two recording services, bounded by `settings`; what it logs is kept.
    void Open(SocketPort::Settings settings)
    {
        m_Port.reset();
        auto first = std::make_unique<RecordingService>();
        auto second = std::make_unique<RecordingService>();
        m_First = first.get();
        m_Second = second.get();
        SocketPort::Services services;
        services.push_back(std::move(first));
        services.push_back(std::move(second));
        settings.log = [this](std::string_view line) { m_First->Note(std::string(line)); };
        m_Port = std::make_unique<SocketPort>(0, std::move(services), std::move(settings));
    }

    /// Whether the first service heard the port log a line with `text`, waiting a while for it.
    bool Logged(std::string_view text)
    {
        return m_First->WaitFor([&] {
            return std::ranges::any_of(
                m_First->events, [&](const std::string& event) { return event.find(text) != event.npos; });
        });
    }

    std::unique_ptr<TcpStream> Connected()
    {
        auto stream = std::make_unique<TcpStream>(TcpOptions{.sendTimeout = 10s, .receiveTimeout = 10s});
        stream->Connect("127.0.0.1", m_Port->Port());
        return stream;
    }

    Bytes ReadExactly(TcpStream& stream, std::size_t count)
    {
        Bytes bytes(count);
        for (std::size_t done = 0; done < count;)
        {
            const std::size_t read = stream.Read(std::span(bytes).subspan(done));
            if (read == 0)
            {
                bytes.resize(done);
                break;
            }
            done += read;
        }
        return bytes;
    }

    std::unique_ptr<SocketPort> m_Port;
    RecordingService* m_First = nullptr;
    RecordingService* m_Second = nullptr;
};

TEST_F(SocketPortTest, WholeFramesReachEveryServiceInOrderOnOneThreadHoweverTheStreamIsSplit)
{
    TcpStream client({.receiveTimeout = 10s});
    client.Connect("127.0.0.1", m_Port->Port());
    const Bytes time = Frame(11570, "");
    const Bytes trap = Frame(11793, "\x08\x01\x10\x02");
    const Bytes dropped = {0, 0, 0, 0, 1, 0, 0, 0, 7};

    // The first frame in two writes, then the rest of it with two frames that are dropped unread and the head
    // of the last frame, then its end.
    Bytes stream = time;
    stream.insert(stream.end(), dropped.begin(), dropped.end());
    stream.insert(stream.end(), trap.begin(), trap.end());
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 3}, {3, 12}, {12, stream.size()}})
    {
        client.Write(std::span(stream).subspan(from, to - from));
        std::this_thread::sleep_for(5ms);
    }

    ASSERT_TRUE(m_Second->WaitFor([&] { return m_Second->frames.size() == 2; }));
    EXPECT_THAT(m_First->frames, ElementsAre(time, trap));
    EXPECT_THAT(m_Second->frames, ElementsAre(time, trap));
    // Each service sends every frame back.
    EXPECT_EQ(ReadExactly(client, 2 * (time.size() + trap.size())).size(), 2 * (time.size() + trap.size()));

    ASSERT_TRUE(m_First->WaitFor([&] { return m_First->ticks.size() >= 3; }));
    client.Close();
    ASSERT_TRUE(m_First->WaitFor([&] { return m_First->events.size() == 4; }));
    EXPECT_THAT(m_First->events,
                ElementsAre("connected 1", "frame 1 of 6 bytes", "frame 1 of 10 bytes", "disconnected 1"));
    const std::scoped_lock lock(m_First->mutex, m_Second->mutex);
    EXPECT_TRUE(std::ranges::is_sorted(m_First->ticks));
    EXPECT_LT(m_First->ticks.front(), 5.0);
    std::set<std::thread::id> threads = m_First->threads;
    threads.insert(m_Second->threads.begin(), m_Second->threads.end());
    EXPECT_EQ(threads.size(), 1u);
}

TEST_F(SocketPortTest, LengthOutsideTheFrameRulesEndsOnlyThatConnection)
{
    // Negative, and one past the largest frame.
    const Bytes lengths[] = {{0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x00, 0x01, 0x00}};
    TcpStream steady({.receiveTimeout = 10s});
    steady.Connect("127.0.0.1", m_Port->Port());
    for (const Bytes& length : lengths)
    {
        TcpStream client({.receiveTimeout = 10s});
        client.Connect("127.0.0.1", m_Port->Port());
        client.Write(length);
        Bytes buffer(8);
        EXPECT_EQ(client.Read(buffer), 0u);
    }
    // The services may never hear of a connection that ends before they come to it.
    ASSERT_TRUE(m_First->WaitFor([&] { return m_Port->Held() == 1; }));
    const Bytes frame = Frame(11570, "");
    steady.Write(frame);
    EXPECT_EQ(ReadExactly(steady, 2 * frame.size()), Bytes({2, 0, 0, 0, 0x32, 0x2D, 2, 0, 0, 0, 0x32, 0x2D}));
    EXPECT_TRUE(Logged("SocketPort closed client 3: a frame's length of 65537 is outside 0 to 65536"));
}

TEST_F(SocketPortTest, HeartbeatsAreAnsweredByThePortAndReachNoService)
{
    const auto client = Connected();
    const Bytes heartbeat = Frame(SocketPort::mc_HeartbeatID, "");
    const Bytes time = Frame(11570, "");
    client->Write(heartbeat);
    EXPECT_EQ(ReadExactly(*client, heartbeat.size()), heartbeat) << "once, from the port itself";
    client->Write(time);
    Bytes echoed = time;
    echoed.insert(echoed.end(), time.begin(), time.end());
    EXPECT_EQ(ReadExactly(*client, echoed.size()), echoed);
    const std::scoped_lock lock(m_First->mutex, m_Second->mutex);
    EXPECT_THAT(m_First->frames, ElementsAre(time));
    EXPECT_THAT(m_Second->frames, ElementsAre(time));
}

TEST_F(SocketPortTest, ConnectionsPastTheLimitAreClosedAtOnceUntilOneLeaves)
{
    Open({.connections = 2});
    const auto first = Connected();
    const auto second = Connected();
    const Bytes time = Frame(11570, "");
    for (const auto& joined : {first.get(), second.get()})
    {
        joined->Write(time);
        ASSERT_EQ(ReadExactly(*joined, 2 * time.size()).size(), 2 * time.size());
    }
    // The echo comes back before the port takes its sender in: a newcomer before that would take a place.
    ASSERT_TRUE(m_First->WaitForTurnsEnd());
    const auto third = Connected();
    Bytes buffer(8);
    EXPECT_EQ(third->Read(buffer), 0u) << "the connection past the limit ends";
    EXPECT_TRUE(Logged("SocketPort refused a connection: 2 are open, the most it takes"));

    first->Close();
    ASSERT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "disconnected 1") == 1; }));
    const auto fourth = Connected();
    fourth->Write(time);
    EXPECT_EQ(ReadExactly(*fourth, 2 * time.size()).size(), 2 * time.size());
    EXPECT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "connected 3") == 1; }));
}

TEST_F(SocketPortTest, ConnectionsThatNeverJoinCannotShutOutOneThatDoes)
{
    Open({.connections = 2, .joinTimeout = 600s});
    const auto idle = Connected();
    const auto other = Connected();
    const Bytes heartbeat = Frame(SocketPort::mc_HeartbeatID, "");
    // A heartbeat keeps a connection alive, but joins nothing.
    for (const auto& holder : {idle.get(), other.get()})
    {
        holder->Write(heartbeat);
        ASSERT_EQ(ReadExactly(*holder, heartbeat.size()), heartbeat);
    }

    // Each newcomer takes the place of the longest waiting holder, and keeps it once it has joined.
    const Bytes time = Frame(11570, "");
    const auto joiner = Connected();
    joiner->Write(time);
    EXPECT_EQ(ReadExactly(*joiner, 2 * time.size()).size(), 2 * time.size());
    Bytes buffer(8);
    EXPECT_EQ(idle->Read(buffer), 0u);
    EXPECT_TRUE(Logged("SocketPort closed client 1: its place went to a new connection"));
    const auto second = Connected();
    second->Write(time);
    EXPECT_EQ(ReadExactly(*second, 2 * time.size()).size(), 2 * time.size());
    EXPECT_EQ(other->Read(buffer), 0u);

    // With every place held by a client that joined, a newcomer is refused.
    ASSERT_TRUE(m_First->WaitForTurnsEnd());
    const auto refused = Connected();
    EXPECT_EQ(refused->Read(buffer), 0u);
    EXPECT_TRUE(Logged("SocketPort refused a connection: 2 are open"));
    joiner->Write(time);
    EXPECT_EQ(ReadExactly(*joiner, 2 * time.size()).size(), 2 * time.size());
}

TEST_F(SocketPortTest, AStormOfConnectionsThatNeverJoinIsCountedIntoALineASecond)
{
    Open({.connections = 2, .joinTimeout = 600s});
    const auto start = std::chrono::steady_clock::now();
    std::deque<std::unique_ptr<TcpStream>> holders;
    holders.push_back(Connected());
    holders.push_back(Connected());
    // Each newcomer evicts the longest waiting holder, whose connection then ends.
    constexpr int evictions = 60;
    Bytes buffer(8);
    for (int newcomer = 0; newcomer < evictions; ++newcomer)
    {
        holders.push_back(Connected());
        ASSERT_EQ(holders.front()->Read(buffer), 0u) << newcomer;
        holders.pop_front();
    }
    // The count of those that no line told yet comes once their second is over.
    ASSERT_TRUE(Logged("like it since the last line"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // A line tells its own eviction and those it says were left out before it; the count at the end tells
    // those left out, the latest among them.
    const std::regex more(R"(\((\d+) more like it since the last line\))");
    const std::regex last(R"(\(the last of (\d+) like it since the last line\))");
    int lines = 0;
    int told = 0;
    {
        const std::scoped_lock lock(m_First->mutex);
        for (const std::string& event : m_First->events)
        {
            if (event.find("its place went to a new connection") == std::string::npos)
                continue;
            ++lines;
            std::smatch match;
            if (std::regex_search(event, match, last))
                told += std::stoi(match[1].str());
            else
                told += std::regex_search(event, match, more) ? 1 + std::stoi(match[1].str()) : 1;
        }
        EXPECT_THAT(m_First->events,
                    testing::Contains(testing::HasSubstr("SocketPort closed client 1: its place")));
    }
    EXPECT_EQ(told, evictions) << "every eviction is told, once";
    EXPECT_LE(lines, static_cast<int>(seconds) + 2) << "at most a line a second, and the count at the end";
}

TEST_F(SocketPortTest, AConnectionThatDoesNotJoinInTimeIsClosedAndOneThatDidStays)
{
    // Long enough that the client that joins at once is taken in before its own time is up, however busy the
    // machine.
    Open({.joinTimeout = 2s});
    const Bytes time = Frame(11570, "");
    const auto joined = Connected();
    joined->Write(time);
    ASSERT_EQ(ReadExactly(*joined, 2 * time.size()).size(), 2 * time.size());
    const auto idle = Connected();
    const Bytes heartbeat = Frame(SocketPort::mc_HeartbeatID, "");
    idle->Write(heartbeat);
    EXPECT_EQ(ReadExactly(*idle, heartbeat.size() + 1), heartbeat) << "answered, then closed";
    EXPECT_TRUE(Logged("SocketPort closed client 2: it did not join within 2000 ms"));
    // The client that joined earlier is served still.
    joined->Write(time);
    EXPECT_EQ(ReadExactly(*joined, 2 * time.size()).size(), 2 * time.size());
}

TEST_F(SocketPortTest, AClientThatFloodsIsReadAtItsRateWhileTheOthersAreServedFirst)
{
    Open({.framesPerSecond = 100.0, .burstFrames = 10.0});
    const auto flood = Connected();
    const auto steady = Connected();
    ASSERT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "connected 2") == 1; }));
    constexpr std::size_t mc_Flood = 150;
    Bytes frames;
    for (std::size_t index = 0; index < mc_Flood; ++index)
    {
        const Bytes frame = Frame(11570, "");
        frames.insert(frames.end(), frame.begin(), frame.end());
    }
    flood->Write(frames);
    const Bytes ask = Frame(11793, "");
    steady->Write(ask);
    ASSERT_TRUE(m_First->WaitFor([&] { return m_First->frames.size() == mc_Flood + 1; }));
    const std::scoped_lock lock(m_First->mutex);
    const auto asked = std::ranges::find(m_First->frames, ask);
    ASSERT_NE(asked, m_First->frames.end());
    EXPECT_LT(asked - m_First->frames.begin(), static_cast<std::ptrdiff_t>(mc_Flood / 2))
        << "the steady client's frame does not wait behind the flood";
    EXPECT_TRUE(std::ranges::any_of(m_First->events, [](const std::string& event) {
        return event.starts_with("SocketPort reads client 1 no faster than 100 frames a second");
    }));
}

TEST_F(SocketPortTest, ConnectionsThatLeaveBeforeTheServicesComeToThemAreNeitherHeldNorServed)
{
    Open({.connections = 8});
    const Bytes time = Frame(11570, "");
    const auto served = Connected();
    served->Write(time);
    ASSERT_EQ(ReadExactly(*served, 2 * time.size()).size(), 2 * time.size());
    // Taken in, so that no newcomer can take its place.
    ASSERT_TRUE(m_First->WaitForTurnsEnd());
    m_First->Hold();
    served->Write(time);
    ASSERT_TRUE(m_First->WaitFor([&] { return m_First->holding; }));

    // While the service thread is busy, a storm of connections that send a frame and leave at once: far more
    // than the port takes at a time.
    constexpr int storm = 300;
    for (int index = 0; index < storm; ++index)
        ASSERT_TRUE(SendAndReset(m_Port->Port(), time)) << index;
    // The port answers a heartbeat by itself, once it has taken every connection that came before.
    const auto last = Connected();
    const Bytes heartbeat = Frame(SocketPort::mc_HeartbeatID, "");
    last->Write(heartbeat);
    ASSERT_EQ(ReadExactly(*last, heartbeat.size()), heartbeat);
    EXPECT_TRUE(Eventually([&] { return m_Port->Held() == 2; }))
        << "it holds " << m_Port->Held() << " connections, not only the two that are open";

    m_First->Release();
    EXPECT_EQ(ReadExactly(*served, 2 * time.size()).size(), 2 * time.size());
    last->Write(time);
    EXPECT_EQ(ReadExactly(*last, 2 * time.size()).size(), 2 * time.size());
    const std::scoped_lock lock(m_First->mutex);
    const auto count = [&](std::string_view start) {
        return std::ranges::count_if(m_First->events,
                                     [&](const std::string& event) { return event.starts_with(start); });
    };
    EXPECT_EQ(count("connected "), 2) << "the services hear nothing of those that left first";
    EXPECT_EQ(count("frame "), 3);
    EXPECT_EQ(count("disconnected "), 0);
}

TEST_F(SocketPortTest, AClientThatTakesNothingOfWhatItIsSentIsClosed)
{
    Open({.outboundBytes = std::size_t{256} * 1024});
    const auto client = Connected();
    // Each frame comes back twice, and the client reads none of it.
    const Bytes frame = Frame(11570, std::string(60'000, 'x'));
    try
    {
        for (int sent = 0; sent < 1000; ++sent)
            client->Write(frame);
    }
    catch (const TcpError&)
    {
        // The port has closed it.
    }
    EXPECT_TRUE(Logged("SocketPort closed client 1: it takes what it is sent too slowly"));
    EXPECT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "disconnected 1") == 1; }));
}

TEST_F(SocketPortTest, AClientThatSendsNothingForTheIdleTimeIsClosed)
{
    Open({.idleTimeout = 200ms});
    const auto silent = Connected();
    EXPECT_TRUE(Logged("SocketPort closed client 1: it sent nothing for 0 s"));
    EXPECT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "disconnected 1") == 1; }));
    Bytes buffer(8);
    EXPECT_EQ(silent->Read(buffer), 0u);
}

class SampleServerTest : public testing::Test
{
protected:
    SampleServerTest()
    {
        m_Folder.Write("served/up/Android_Version.txt",
                       "-url:@HTTP_ROOT@\n-serverip:@SOCKET_HOST@\n-serverport:@SOCKET_PORT@\n");
        m_Folder.Write("served/a/b.bundle", "@HTTP_ROOT@");
        m_Folder.Write("secret.txt", "not served");
        m_Server = std::make_unique<SampleServer>(SampleServer::Settings{.folder = m_Folder.Path("served")},
                                                  SocketPort::Services(), [this](const std::string& line) {
                                                      const std::scoped_lock lock(m_Lock);
                                                      m_Log.push_back(line);
                                                  });
    }

    HttpResult Get(const std::string& path, HttpMethod method = HttpMethod::Get) const
    {
        return Http::Perform({.url = m_Server->HttpRoot() + path, .method = method});
    }

    /// The status line of a request that is sent as it stands, which no client would tidy up.
    std::string RawStatus(const std::string& target) const
    {
        TcpStream stream({.receiveTimeout = 10s});
        stream.Connect("127.0.0.1", m_Server->HttpPort());
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n";
        stream.Write(std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()));
        Bytes buffer(12);
        std::size_t done = 0;
        while (done < buffer.size())
        {
            const std::size_t read = stream.Read(std::span(buffer).subspan(done));
            if (read == 0)
                break;
            done += read;
        }
        return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done));
    }

    /// Sends a request as it stands and reads until the server closes the connection.
    std::string Exchange(const std::string& request) const
    {
        TcpStream stream({.sendTimeout = 10s, .receiveTimeout = 10s});
        stream.Connect("127.0.0.1", m_Server->HttpPort());
        stream.Write(std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()));
        std::string answer;
        Bytes buffer(4096);
        while (const std::size_t read = stream.Read(buffer))
            answer.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
        return answer;
    }

    TemporaryFolder m_Folder;
    std::mutex m_Lock;
    std::vector<std::string> m_Log;
    std::unique_ptr<SampleServer> m_Server;
};

TEST_F(SampleServerTest, TextFilesNameTheServersOwnAddressesAndOtherFilesAreServedAsTheyAre)
{
    const HttpResult version = Get("up/Android_Version.txt");
    ASSERT_TRUE(version.IsSuccess()) << version.Summary();
    EXPECT_EQ(version.response->body, fmt::format("-url:{}\n-serverip:127.0.0.1\n-serverport:{}\n",
                                                  m_Server->HttpRoot(), m_Server->SocketPort()));
    EXPECT_THAT(m_Server->HttpRoot(), testing::MatchesRegex("http://127\\.0\\.0\\.1:[0-9]+/"));
    const HttpResult bundle = Get("a/b.bundle");
    ASSERT_TRUE(bundle.IsSuccess());
    EXPECT_EQ(bundle.response->body, "@HTTP_ROOT@");

    const std::scoped_lock lock(m_Lock);
    EXPECT_THAT(m_Log,
                ElementsAre(fmt::format("GET /up/Android_Version.txt 200 {}", version.response->body.size()),
                            "GET /a/b.bundle 200 11"));
}

TEST_F(SampleServerTest, MissingFilesPathsOutOfTheFolderAndOtherMethodsAreRefused)
{
    EXPECT_EQ(Get("up/Missing.txt").response->status, 404);
    EXPECT_EQ(Get("up").response->status, 404);
    EXPECT_EQ(Get("up/Android_Version.txt", HttpMethod::Post).response->status, 405);
    for (const std::string target :
         {"/../secret.txt", "/up/../../secret.txt", "/../served/up/Android_Version.txt"})
        EXPECT_EQ(RawStatus(target), "HTTP/1.1 404") << target;
    EXPECT_EQ(RawStatus("/up/Android_Version.txt"), "HTTP/1.1 200");
}

TEST_F(SampleServerTest, APostIsAnsweredBeforeItsBodyAndAClosingRequestClosesTheConnection)
{
    const auto exchange = [this](const std::string& request) { return Exchange(request); };
    // A body of 200 MiB is announced and never sent: the answer comes, and the connection ends.
    const std::string post = exchange("POST /up/Android_Version.txt HTTP/1.1\r\nHost: x\r\n"
                                      "Content-Length: 209715200\r\n\r\n");
    EXPECT_THAT(post, testing::StartsWith("HTTP/1.1 405"));
    EXPECT_THAT(post, testing::HasSubstr("Allow: GET"));
    EXPECT_THAT(post, testing::HasSubstr("Connection: close"));

    const std::string get = exchange("GET /a/b.bundle HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(get, testing::StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(get, testing::HasSubstr("Connection: close"));
    EXPECT_THAT(get, testing::EndsWith("@HTTP_ROOT@"));
}

TEST_F(SampleServerTest, AGetIsAnsweredBeforeABodyItDoesNotNeed)
{
    // Announced and never sent: the answer does not wait for it.
    const std::string get =
        Exchange("GET /a/b.bundle HTTP/1.1\r\nHost: x\r\nContent-Length: 209715200\r\n\r\n");
    EXPECT_THAT(get, testing::StartsWith("HTTP/1.1 200"));
    EXPECT_THAT(get, testing::HasSubstr("Connection: close"));
    EXPECT_THAT(get, testing::EndsWith("@HTTP_ROOT@"));
    // Sent in part: the rest is not waited for either.
    const std::string chunked =
        Exchange("GET /a/b.bundle HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "10000\r\nxxxx");
    EXPECT_THAT(chunked, testing::StartsWith("HTTP/1.1 200"));

    // Requests without a body keep their connection, and a range is honoured.
    const std::string both = Exchange("GET /a/b.bundle HTTP/1.1\r\nHost: x\r\nRange: bytes=1-4\r\n\r\n"
                                      "GET /a/b.bundle HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(both, testing::StartsWith("HTTP/1.1 206"));
    EXPECT_THAT(both, testing::HasSubstr("\r\n\r\nHTTPHTTP/1.1 200"));
    EXPECT_THAT(both, testing::EndsWith("@HTTP_ROOT@"));
}

/// A sample server with no game and bounds of its own on its HTTP port, and what it logs.
class BoundedHttpTest : public testing::Test
{
protected:
    void Open(HttpBounds bounds)
    {
        m_Folder.Write("served/a.txt", "a");
        m_Server = std::make_unique<SampleServer>(
            SampleServer::Settings{.folder = m_Folder.Path("served"), .http = std::move(bounds)},
            SocketPort::Services(), [this](const std::string& line) {
                const std::scoped_lock lock(m_Lock);
                m_Log.push_back(line);
            });
    }

    std::unique_ptr<TcpStream> Connected() const
    {
        auto stream = std::make_unique<TcpStream>(TcpOptions{.sendTimeout = 10s, .receiveTimeout = 10s});
        stream->Connect("127.0.0.1", m_Server->HttpPort());
        return stream;
    }

    static void Send(TcpStream& stream, std::string_view text)
    {
        stream.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    /// Whether the server ends the connection, whatever it sends first; a wait of 10 s says it does not.
    static bool Ends(TcpStream& stream)
    {
        Bytes buffer(4096);
        try
        {
            while (stream.Read(buffer) > 0)
            {
            }
            return true;
        }
        catch (const TcpError& error)
        {
            return error.code() != std::errc::timed_out;
        }
    }

    TemporaryFolder m_Folder;
    std::mutex m_Lock;
    std::vector<std::string> m_Log;
    std::unique_ptr<SampleServer> m_Server;
};

TEST_F(BoundedHttpTest, AHeaderThatDoesNotArriveInTimeEndsItsConnection)
{
    // Long enough that a whole header is read before its time is up, however busy the machine.
    Open({.headerTimeout = 2s});
    // One that trickles in, a byte at a time, and never ends is cut off when its time is up.
    const auto slow = Connected();
    try
    {
        for (const char byte : std::string_view("GET /a.txt HTTP/1.1\r\nHost: x\r\n"))
        {
            Send(*slow, std::string_view(&byte, 1));
            std::this_thread::sleep_for(30ms);
        }
    }
    catch (const TcpError&)
    {
        // It has been closed already.
    }
    EXPECT_TRUE(Ends(*slow));
    // A header that comes whole is answered.
    const auto steady = Connected();
    Send(*steady, "GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    Bytes status(12);
    ASSERT_EQ(steady->Read(status), status.size());
    EXPECT_EQ(std::string(status.begin(), status.end()), "HTTP/1.1 200");
    // One that says nothing at all is closed too.
    EXPECT_TRUE(Ends(*Connected()));
}

TEST_F(BoundedHttpTest, ConnectionsPastTheBoundAreClosedAtOnce)
{
    Open({.connections = 2, .headerTimeout = 600s});
    const auto first = Connected();
    const auto second = Connected();
    Send(*first, "GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    Bytes status(12);
    ASSERT_EQ(first->Read(status), status.size());
    const auto third = Connected();
    EXPECT_TRUE(Ends(*third));
    const std::scoped_lock lock(m_Lock);
    EXPECT_THAT(m_Log,
                testing::Contains("LoopbackHttpServer refused a connection: 2 are open, the most it takes"));
}

/// Lowers the process's limit of open files to what it holds now and a little more, and back when it goes.
class FileLimit
{
public:
    FileLimit()
    {
        getrlimit(RLIMIT_NOFILE, &m_Before);
        rlimit lowered = m_Before;
        lowered.rlim_cur = std::min<rlim_t>(m_Before.rlim_cur, 1024);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    FileLimit(const FileLimit&) = delete;
    FileLimit& operator=(const FileLimit&) = delete;
    ~FileLimit()
    {
        Release();
        setrlimit(RLIMIT_NOFILE, &m_Before);
    }

    /// Opens files until none can be opened.
    void Exhaust()
    {
        for (int file = ::open("/dev/null", O_RDONLY); file >= 0; file = ::open("/dev/null", O_RDONLY))
            m_Held.push_back(file);
    }

    void Release()
    {
        for (const int file : m_Held)
            ::close(file);
        m_Held.clear();
    }

private:
    rlimit m_Before{};
    std::vector<int> m_Held;
};

/// A blocking socket of its own, which the test makes before the files run out.
class RawClient
{
public:
    RawClient() : m_Socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        const timeval wait{.tv_sec = 10, .tv_usec = 0};
        ::setsockopt(m_Socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() { ::close(m_Socket); }

    bool Connect(int port) const
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(m_Socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    void Send(std::span<const std::uint8_t> bytes) const
    {
        ::send(m_Socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    void Send(std::string_view text) const { ::send(m_Socket, text.data(), text.size(), MSG_NOSIGNAL); }

    /// Up to `count` bytes, or fewer once the peer closes or 10 s pass without a byte.
    Bytes Receive(std::size_t count) const
    {
        Bytes bytes(count);
        std::size_t done = 0;
        while (done < count)
        {
            const ssize_t read = ::recv(m_Socket, bytes.data() + done, count - done, 0);
            if (read <= 0)
                break;
            done += static_cast<std::size_t>(read);
        }
        bytes.resize(done);
        return bytes;
    }

    /// An answer's status line and its body, one space apart, read as far as its length says.
    std::string ReceiveReply() const
    {
        std::string head;
        while (!head.ends_with("\r\n\r\n"))
        {
            const Bytes byte = Receive(1);
            if (byte.empty())
                return head;
            head += static_cast<char>(byte.front());
        }
        std::size_t length = 0;
        constexpr std::string_view field = "\r\nContent-Length: ";
        if (const std::size_t at = head.find(field); at != head.npos)
            length = std::stoul(head.substr(at + field.size()));
        const Bytes body = Receive(length);
        return fmt::format("{} {}", head.substr(0, head.find("\r\n")), std::string(body.begin(), body.end()));
    }

private:
    int m_Socket = -1;
};

TEST(SampleServerBounds, BothPortsServeAgainOnceFilesAreFreeAfterTheyRanOut)
{
#ifdef __SANITIZE_ADDRESS__
    // That build's checker of undefined behaviour opens a pipe to read each type that it has not met yet,
    // finds no descriptor for it here, and takes the type for a wrong one.
    GTEST_SKIP() << "the checker of the sanitized build needs descriptors of its own";
#endif
    TemporaryFolder folder;
    folder.Write("served/a.txt", "a");
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> log;
    const auto note = [&](std::string_view line) {
        const std::scoped_lock hold(lock);
        log.emplace_back(line);
        changed.notify_all();
    };
    const auto count = [&](std::string_view text) {
        return std::ranges::count_if(log,
                                     [&](const std::string& line) { return line.find(text) != line.npos; });
    };
    const auto waitFor = [&](std::string_view text) {
        std::unique_lock hold(lock);
        return changed.wait_for(hold, 10s, [&] { return count(text) > 0; });
    };
    SocketPort::Services services;
    services.push_back(std::make_unique<RecordingService>());
    const SampleServer server({.folder = folder.Path("served"), .socket = {.log = note}}, std::move(services),
                              [&](const std::string& line) { note(line); });

    const Bytes time = Frame(11570, "");
    const std::string get = "GET /a.txt HTTP/1.1\r\nHost: x\r\n\r\n";
    // A player and a download that are under way when the files run out: the player is still answered, and
    // what the download asks then cannot be read.
    const RawClient playing;
    ASSERT_TRUE(playing.Connect(server.SocketPort()));
    playing.Send(time);
    EXPECT_EQ(playing.Receive(time.size()), time);
    const RawClient early;
    ASSERT_TRUE(early.Connect(server.HttpPort()));
    early.Send(get);
    EXPECT_EQ(early.ReceiveReply(), "HTTP/1.1 200 OK a");
    {
        // A listener that waits for a connection has a file set aside for it already: the second client of
        // each port is the one that finds none. Nothing that the test asks before the files are free again
        // gives one back, so that each port is short of them until then.
        FileLimit limit;
        const std::array<RawClient, 2> players;
        const std::array<RawClient, 2> downloads;
        limit.Exhaust();
        playing.Send(time);
        EXPECT_EQ(playing.Receive(time.size()), time);
        early.Send(get);
        EXPECT_EQ(early.ReceiveReply(), "HTTP/1.1 503 Service Unavailable ");
        for (const RawClient& player : players)
        {
            ASSERT_TRUE(player.Connect(server.SocketPort()));
            player.Send(time);
        }
        for (const RawClient& download : downloads)
            ASSERT_TRUE(download.Connect(server.HttpPort()));
        ASSERT_TRUE(waitFor("SocketPort cannot take a connection"));
        ASSERT_TRUE(waitFor("LoopbackHttpServer cannot take a connection"));

        // The pressure ends, and every client is served.
        limit.Release();
        for (const RawClient& player : players)
            EXPECT_EQ(player.Receive(time.size()), time);
        for (const RawClient* download : {&early, &downloads[0], &downloads[1]})
        {
            download->Send(get);
            EXPECT_EQ(download->ReceiveReply(), "HTTP/1.1 200 OK a");
        }
        EXPECT_TRUE(waitFor("SocketPort takes connections again"));
        EXPECT_TRUE(waitFor("LoopbackHttpServer takes connections again"));
    }
    const std::scoped_lock hold(lock);
    EXPECT_EQ(count("cannot take a connection"), 2) << "each port says so once";
}

TEST(SampleServer, FolderThatDoesNotExistIsRefused)
{
    EXPECT_THROW(SampleServer({.folder = "/nonexistent/orvane/served"}, {}), std::runtime_error);
}

} // namespace
} // namespace Orvane::Tests
