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
    void Connected(int client, Send send) override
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
    SocketPortTest()
    {
        auto first = std::make_unique<RecordingService>();
        auto second = std::make_unique<RecordingService>();
        m_First = first.get();
        m_Second = second.get();
        SocketPort::Services services;
        services.push_back(std::move(first));
        services.push_back(std::move(second));
        m_Port = std::make_unique<SocketPort>(0, std::move(services));
    }

    Bytes ReadExactly(TcpStream& stream, std::size_t count)
    {
        Bytes bytes(count);
        for (std::size_t done = 0; done < count;)
        {
            const std::size_t read = stream.Read(std::span(bytes).subspan(done));
            if (read == 0)
                break;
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
    const Bytes lengths[] = {{0xFF, 0xFF, 0xFF, 0xFF}, {0x01, 0x00, 0x00, 0x01}};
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
    const Bytes frame = Frame(10000, "");
    steady.Write(frame);
    EXPECT_EQ(ReadExactly(steady, 2 * frame.size()), Bytes({2, 0, 0, 0, 0x10, 0x27, 2, 0, 0, 0, 0x10, 0x27}));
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

TEST(SampleServer, FolderThatDoesNotExistIsRefused)
{
    EXPECT_THROW(SampleServer({.folder = "/nonexistent/orvane/served"}, {}), std::runtime_error);
}

} // namespace
} // namespace Orvane::Tests
