#include "engine/net/Tcp.h"
#include "engine/net/WebSocket.h"
#include "sample/server/LoopbackHttpServer.h"
#include "sample/server/LoopbackWebSocketServer.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;
using namespace Sample;
using namespace std::chrono_literals;
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

std::error_code FailureOf(const std::function<void()>& operation)
{
    try
    {
        operation();
        return {};
    }
    catch (const TcpError& error)
    {
        return error.code();
    }
}

class TcpTest : public testing::Test
{
protected:
    TcpTest()
    {
        m_Client.Connect("localhost", m_Listener.Port());
        m_Accepted = m_Listener.Accept({.sendTimeout = 20ms, .receiveTimeout = 20ms});
    }

    TcpListener m_Listener{0, TcpListener::Scope::Loopback};
    TcpStream m_Client;
    std::shared_ptr<TcpStream> m_Accepted;
    Bytes m_Buffer = Bytes(8);
};

TEST_F(TcpTest, CarriesBytesUntilThePeerCloses)
{
    EXPECT_EQ(m_Accepted->RemoteAddress(), "127.0.0.1");
    m_Accepted->Write(Bytes{1, 2, 3});
    m_Accepted->Close();
    ASSERT_EQ(m_Client.Read(m_Buffer), 3u);
    EXPECT_EQ(m_Buffer[2], 3);
    EXPECT_TRUE(m_Client.IsConnected());
    EXPECT_EQ(m_Client.Read(m_Buffer), 0u);
    EXPECT_FALSE(m_Client.IsConnected());
}

TEST_F(TcpTest, FailuresCarryTheirReason)
{
    const int port = m_Listener.Port();
    EXPECT_EQ(FailureOf([&] { m_Accepted->Read(m_Buffer); }), std::errc::timed_out);
    EXPECT_EQ(FailureOf([&] { m_Accepted->Write(Bytes(32 << 20)); }), std::errc::timed_out);
    EXPECT_EQ(FailureOf([&] { TcpListener(port, TcpListener::Scope::Loopback); }), std::errc::address_in_use);
    EXPECT_EQ(FailureOf([] { TcpStream().Connect("127.0.0.1", 70'000); }), std::errc::invalid_argument);
    m_Listener.Close();
    EXPECT_EQ(FailureOf([&] { TcpStream().Connect("127.0.0.1", port); }), std::errc::connection_refused);
}

TEST_F(TcpTest, CloseEndsWhatIsBlocked)
{
    const std::jthread closer([&] {
        std::this_thread::sleep_for(10ms);
        m_Client.Close();
        std::this_thread::sleep_for(10ms);
        m_Listener.Close();
    });
    EXPECT_EQ(FailureOf([&] { m_Client.Read(m_Buffer); }), std::errc::operation_canceled);
    EXPECT_EQ(FailureOf([&] { m_Listener.Accept(); }), std::errc::operation_canceled);
}

class WebSocketTest : public SceneTest
{
protected:
    void Open(const std::string& address, WebSocketOptions options = {})
    {
        options.opened = [this] { m_Events.push_back("open"); };
        options.closed = [this](std::uint16_t, const std::string& text) { m_Events.push_back(text); };
        options.failed = [this](const WebSocketError& error) {
            m_Events.push_back(std::to_string(error.status));
        };
        options.text = [this](std::string_view text) { m_Events.emplace_back(text); };
        options.binary = [this](auto bytes) { m_Events.push_back(std::to_string(bytes.size()) + " bytes"); };
        m_Socket.emplace("ws://" + address, std::move(options));
        ASSERT_TRUE(StepUntil([&] { return !m_Events.empty(); }));
    }

    LoopbackWebSocketServer m_Echo{[](const WebSocketMessage& message) {
        return WebSocketReply{{message}, message.bytes == "last"};
    }};
    std::optional<WebSocket> m_Socket;
    std::vector<std::string> m_Events;
};

TEST_F(WebSocketTest, PingsAndCarriesBothKindsOfMessageUntilTheServerCloses)
{
    Open(m_Echo.Address() + "/room?id=1", {.pingInterval = 1ms});
    ASSERT_TRUE(StepUntil([&] { return m_Echo.PingCount() > 1; }));
    m_Socket->SendBinary(Bytes(70'000));
    m_Socket->SendText("last");
    ASSERT_TRUE(StepUntil([&] { return !m_Socket->IsOpen(); }));
    EXPECT_THAT(m_Events, ElementsAre("open", "70000 bytes", "last", "Goodbye"));
}

TEST_F(WebSocketTest, AServersCloseReachesTheOwnerWithItsCodeOr1005WithoutOne)
{
    const struct
    {
        bool withoutCode;
        std::uint16_t code;
        std::string text;
    } cases[] = {{false, 1000, "Goodbye"}, {true, 1005, ""}};
    for (const auto& [withoutCode, code, text] : cases)
    {
        LoopbackWebSocketServer server;
        server.Greet({.close = true, .closeWithoutCode = withoutCode});
        std::optional<std::pair<std::uint16_t, std::string>> closed;
        m_Socket.emplace("ws://" + server.Address(),
                         WebSocketOptions{.closed = [&](std::uint16_t given, const std::string& reason) {
                             closed.emplace(given, reason);
                         }});
        ASSERT_TRUE(StepUntil([&] { return closed.has_value(); })) << code;
        EXPECT_EQ(closed, std::make_pair(code, text));
        EXPECT_FALSE(m_Socket->IsOpen());
    }
}

TEST_F(WebSocketTest, DestructionSendsWhatIsQueuedAndSilencesTheHandlers)
{
    Open(m_Echo.Address());
    m_Socket->SendText("a");
    m_Socket->SendText("b");
    m_Socket.reset();
    ASSERT_TRUE(StepUntil([&] { return m_Echo.OpenCount() == 0; }));
    EXPECT_EQ(m_Echo.Received().size(), 2u);
    EXPECT_THAT(m_Events, ElementsAre("open"));
}

TEST_F(WebSocketTest, NothingIsReadWhileTheOwnerIsCongested)
{
    const auto congested = std::make_shared<std::atomic<bool>>(true);
    Open(m_Echo.Address(), {.isCongested = [congested] { return congested->load(); }});
    m_Socket->SendText("a");
    m_Socket->SendText("b");
    ASSERT_TRUE(StepUntil([&] { return m_Echo.Received().size() == 2; }));
    StepFrames();
    EXPECT_THAT(m_Events, ElementsAre("open"));
    *congested = false;
    EXPECT_TRUE(StepUntil([&] { return m_Events.size() == 3; }));
}

TEST_F(WebSocketTest, RefusedUpgradeReportsItsStatusAndABadUrlThrows)
{
    const LoopbackHttpServer plain;
    Open("127.0.0.1:" + std::to_string(plain.Port()));
    EXPECT_THAT(m_Events, ElementsAre("404"));
    for (const char* url : {"http://a", "ws://", "ws://a:b", "ws://a:70000", "ws://a/\r\nHost: b"})
        EXPECT_THROW(WebSocket(url, {}), std::invalid_argument) << url;
}

} // namespace
} // namespace Orvane::Tests
