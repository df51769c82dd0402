#pragma once

#include "sample/server/CutEnd.h"
#include "sample/server/LoopbackTcpServer.h"

#include <atomic>
#include <optional>
#include <string>

namespace Orvane::Sample
{

struct WebSocketMessage
{
    std::string bytes;
    bool isText = true;

    bool operator==(const WebSocketMessage&) const = default;
};

struct WebSocketReply
{
    std::vector<WebSocketMessage> messages{};
    bool close = false;            ///< Closes the connection in good order after the messages.
    bool closeWithoutCode = false; ///< The close frame then carries no status code.
    /// Sends only this many bytes of the first message, as a fragment that is never finished, and then ends
    /// the connection as `cut` says; the rest of the reply is not given.
    std::optional<std::size_t> cutAfter{};
    CutEnd cut = CutEnd::Close;
};

/// A WebSocket server on 127.0.0.1 that answers each message from a thread of its own. Destroying it cuts its
/// connections off.
class LoopbackWebSocketServer
{
public:
    /// Runs on a thread of the server.
    using Handler = std::function<WebSocketReply(const WebSocketMessage&)>;

    /// Without a handler the server is silent. Port 0 takes any free one.
    explicit LoopbackWebSocketServer(Handler handler = {}, int port = 0);

    /// "127.0.0.1:<port>"
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_Server.Port()); }

    int ConnectionCount() const { return m_Server.ConnectionCount(); }
    int OpenCount() const { return m_Server.OpenCount(); }
    int PingCount() const { return m_PingCount; }

    /// Every message so far, in order of arrival.
    std::vector<WebSocketMessage> Received() const;

    /// What each connection is given once its handshake is done, before it is read; by default nothing.
    void Greet(WebSocketReply greeting);

private:
    void Converse(Engine::TcpStream& stream);
    WebSocketReply Answer(const WebSocketMessage& message);

    const Handler m_Handler;
    mutable std::mutex m_Lock;
    WebSocketReply m_Greeting;
    std::vector<WebSocketMessage> m_Received;
    std::atomic<int> m_PingCount = 0;
    LoopbackTcpServer m_Server;
};

} // namespace Orvane::Sample
