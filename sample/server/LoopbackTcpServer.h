#pragma once

#include "engine/net/Tcp.h"

#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Orvane::Sample
{

/// A TCP server on 127.0.0.1 that serves from threads of its own. Connections are numbered from 0 in the
/// order of their arrival, and every operation may be called at any time.
class LoopbackTcpServer
{
public:
    using Bytes = std::vector<std::uint8_t>;

    /// Converses on a connection's own thread. When it returns, or throws a `TcpError`, the connection ends.
    using Conversation = std::function<void(Engine::TcpStream&)>;

    /// Without a conversation the server keeps what it reads for `Received`. Port 0 takes any free one.
    explicit LoopbackTcpServer(Conversation conversation = {}, int port = 0);
    ~LoopbackTcpServer();

    int Port() const { return m_Listener.Port(); }

    /// How many clients have connected so far, and how many of them still are.
    int ConnectionCount() const;
    int OpenCount() const;

    Bytes Received(int connection = 0) const;

    /// False when there is no such connection, or it has ended.
    bool Send(const Bytes& bytes, int connection = 0);
    void Close(int connection = 0);

private:
    struct Connection
    {
        std::shared_ptr<Engine::TcpStream> stream; ///< Null once it has ended.
        Bytes received;
        std::jthread thread;
    };

    void Listen();
    void Serve(Connection& connection, Engine::TcpStream& stream);
    void Record(Connection& connection, Engine::TcpStream& stream);
    std::shared_ptr<Engine::TcpStream> StreamOf(int connection) const;

    const Conversation m_Conversation;
    Engine::TcpListener m_Listener;
    mutable std::mutex m_Lock;
    std::deque<Connection> m_Connections;
    std::jthread m_Thread;
};

} // namespace Orvane::Sample
