#include "sample/server/SampleServer.h"
#include "engine/net/Http.h"
#include "engine/net/Tcp.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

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

    void Received(int client, std::span<const std::uint8_t> frame) override
    {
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

    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, Send> sends;
    std::vector<std::string> events;
    std::vector<Bytes> frames;
    std::vector<double> ticks;
    std::set<std::thread::id> threads;
};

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
    ASSERT_TRUE(m_First->WaitFor([&] {
        return std::ranges::count(m_First->events, "disconnected 2") +
                   std::ranges::count(m_First->events, "disconnected 3") ==
               2;
    }));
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
    ASSERT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "connected 2") == 1; }));
    const auto third = Connected();
    Bytes buffer(8);
    EXPECT_EQ(third->Read(buffer), 0u) << "the connection past the limit ends";
    EXPECT_TRUE(Logged("SocketPort refused 1 connection(s): 2 are open, the most it takes"));

    first->Close();
    ASSERT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "disconnected 1") == 1; }));
    const auto fourth = Connected();
    const Bytes time = Frame(11570, "");
    fourth->Write(time);
    EXPECT_EQ(ReadExactly(*fourth, 2 * time.size()).size(), 2 * time.size());
    EXPECT_TRUE(m_First->WaitFor([&] { return std::ranges::count(m_First->events, "connected 3") == 1; }));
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
    const auto exchange = [this](const std::string& request) {
        TcpStream stream({.sendTimeout = 10s, .receiveTimeout = 10s});
        stream.Connect("127.0.0.1", m_Server->HttpPort());
        stream.Write(std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()));
        std::string answer;
        Bytes buffer(4096);
        while (const std::size_t read = stream.Read(buffer))
            answer.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
        return answer;
    };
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

TEST(SampleServer, FolderThatDoesNotExistIsRefused)
{
    EXPECT_THROW(SampleServer({.folder = "/nonexistent/orvane/served"}, {}), std::runtime_error);
}

} // namespace
} // namespace Orvane::Tests
