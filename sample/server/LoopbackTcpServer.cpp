/*
 * Accepts loopback connections on one thread and gives each a thread of its own, which either runs
 * the conversation or stores the bytes it reads. The list of connections is shared under `m_Lock`
 * and only grows, so a number still fits its connection after that has ended. A null stream marks
 * the end: `Serve` clears it last, and `Listen` and the calls by number go by it.
 */
#include "sample/server/LoopbackTcpServer.h"

#include <algorithm>
#include <array>

namespace Orvane::Sample
{

using namespace Engine;

using namespace Engine;

LoopbackTcpServer::LoopbackTcpServer(Conversation conversation, int port)
    : m_Conversation(std::move(conversation)), m_Listener(port, TcpListener::Scope::Loopback),
      m_Thread([this] { Listen(); })
{
}

LoopbackTcpServer::~LoopbackTcpServer()
{
    m_Listener.Close();
    // Once the accepting thread is joined no connection can be added, so the loops below miss
    // none.
    m_Thread.join();
    for (int connection = 0; connection < ConnectionCount(); ++connection)
        Close(connection);
    // Assigning an empty thread joins the old one. `m_Lock` must not be held here, as a live
    // `Serve` still takes it on its way out.
    for (Connection& connection : m_Connections)
        connection.thread = {};
}

int LoopbackTcpServer::ConnectionCount() const
{
    const std::scoped_lock lock(m_Lock);
    return static_cast<int>(m_Connections.size());
}

int LoopbackTcpServer::OpenCount() const
{
    const std::scoped_lock lock(m_Lock);
    const auto isOpen = [](const Connection& connection) { return connection.stream != nullptr; };
    return static_cast<int>(std::ranges::count_if(m_Connections, isOpen));
}

LoopbackTcpServer::Bytes LoopbackTcpServer::Received(int connection) const
{
    const std::scoped_lock lock(m_Lock);
    // A negative number becomes a huge index, so -1 fails the range test and gives an empty
    // result.
    const auto index = static_cast<std::size_t>(connection);
    return index < m_Connections.size() ? m_Connections[index].received : Bytes();
}

bool LoopbackTcpServer::Send(const Bytes& bytes, int connection)
{
    // The shared pointer keeps the stream alive while it is written to outside the lock, so a slow
    // write holds up no other call.
    const auto stream = StreamOf(connection);
    try
    {
        if (stream)
            stream->Write(bytes);
        return stream != nullptr;
    }
    catch (const TcpError&)
    {
        return false;
    }
}

void LoopbackTcpServer::Close(int connection)
{
    if (const auto stream = StreamOf(connection))
        stream->Close();
}

std::shared_ptr<TcpStream> LoopbackTcpServer::StreamOf(int connection) const
{
    const std::scoped_lock lock(m_Lock);
    const auto index = static_cast<std::size_t>(connection);
    return index < m_Connections.size() ? m_Connections[index].stream : nullptr;
}

void LoopbackTcpServer::Listen()
{
    try
    {
        while (const auto stream = m_Listener.Accept())
        {
            const std::scoped_lock lock(m_Lock);
            for (Connection& earlier : m_Connections)
            {
                // This join is made under the lock, yet cannot deadlock: a null stream means that
                // `Serve` has already made its last use of the lock.
                if (!earlier.stream)
                    earlier.thread = {};
            }
            // A deque leaves references to its elements valid as it grows at the end, so the
            // thread can keep this one.
            Connection& connection = m_Connections.emplace_back(stream);
            connection.thread = std::jthread([this, &connection, stream] { Serve(connection, *stream); });
        }
    }
    catch (const TcpError&)
    {
        // The listener has been closed.
    }
}

void LoopbackTcpServer::Serve(Connection& connection, TcpStream& stream)
{
    try
    {
        if (m_Conversation)
            m_Conversation(stream);
        else
            Record(connection, stream);
    }
    catch (const TcpError&)
    {
        // The client has gone, or the server is stopping.
    }
    const std::scoped_lock lock(m_Lock);
    connection.stream.reset();
}

void LoopbackTcpServer::Record(Connection& connection, TcpStream& stream)
{
    std::array<std::uint8_t, 4096> buffer;
    while (const std::size_t count = stream.Read(buffer))
    {
        const std::scoped_lock lock(m_Lock);
        connection.received.insert(connection.received.end(), buffer.data(), buffer.data() + count);
    }
}

} // namespace Orvane::Sample
