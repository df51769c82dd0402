/*
 * Runs a WebSocket conversation on each connection's thread of the TCP server, by way of an
 * adapter that lets Beast read and write a `TcpStream`. `Converse` does the handshake, gives the
 * greeting, then reads a message, passes it to `Answer` and sends the reply with `Give`, until the
 * socket closes or a reply is cut short, which `EndCut` finishes. The greeting and the received
 * messages are shared by all connections under `m_Lock`.
 */
#include "sample/server/LoopbackWebSocketServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace Orvane::Sample
{

using namespace Engine;

namespace
{

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using ErrorCode = boost::system::error_code;

/// A `TcpStream` in the shape that Beast asks of a synchronous stream. A `TcpError` passes through Beast.
struct BeastStream
{
    using executor_type = asio::io_context::executor_type;

    // Beast requires an executor, but the calls here are synchronous and nothing runs the context.
    executor_type get_executor() const { return context.get_executor(); }

    template <class Buffers>
    std::size_t read_some(const Buffers& buffers, ErrorCode& error)
    {
        const asio::mutable_buffer first = FirstFilled<asio::mutable_buffer>(buffers);
        const std::size_t count = stream.Read({static_cast<std::uint8_t*>(first.data()), first.size()});
        // Zero bytes mean the end of the stream only if there was room for some; an empty buffer
        // reads nothing without an error.
        error = count == 0 && first.size() > 0 ? ErrorCode(asio::error::eof) : ErrorCode();
        return count;
    }

    template <class Buffers>
    std::size_t write_some(const Buffers& buffers, ErrorCode& error)
    {
        const asio::const_buffer first = FirstFilled<asio::const_buffer>(buffers);
        stream.Write({static_cast<const std::uint8_t*>(first.data()), first.size()});
        error = {};
        return first.size();
    }

    // Beast looks for these two, but calls only the forms above.
    template <class Buffers>
    std::size_t read_some(const Buffers& buffers);
    template <class Buffers>
    std::size_t write_some(const Buffers& buffers);

    // Handling one buffer is enough, as a "some" operation may move less than was asked. For sizes
    // 0, 2 and 100 it picks the 2, and Beast calls again for the rest. If all are empty the result
    // has size 0.
    template <class Buffer, class Buffers>
    static Buffer FirstFilled(const Buffers& buffers)
    {
        const auto end = asio::buffer_sequence_end(buffers);
        const auto isFilled = [](Buffer buffer) { return buffer.size() > 0; };
        const auto found = std::find_if(asio::buffer_sequence_begin(buffers), end, isFilled);
        return found == end ? Buffer() : Buffer(*found);
    }

    // Both are only referred to, so they must outlive the socket that holds this adapter.
    asio::io_context& context;
    Engine::TcpStream& stream;
};

// Beast finds this overload by the type of its argument and calls it to end the transport below a
// WebSocket.
void teardown(boost::beast::role_type, BeastStream& layer, ErrorCode& error)
{
    layer.stream.Close();
    error = {};
}

/// False when the reply was cut short, and the connection is to end as it says.
bool Give(websocket::stream<BeastStream, false>& socket, const WebSocketReply& reply)
{
    if (reply.cutAfter && !reply.messages.empty())
    {
        const WebSocketMessage& message = reply.messages.front();
        socket.text(message.isText);
        // The `false` leaves the message unfinished. With `cutAfter` 3, "Hello" goes out as "Hel";
        // with 10, the minimum keeps it to its 5 bytes.
        socket.write_some(
            false, asio::buffer(message.bytes.data(), std::min(*reply.cutAfter, message.bytes.size())));
        return false;
    }
    for (const WebSocketMessage& message : reply.messages)
    {
        socket.text(message.isText);
        socket.write(asio::buffer(message.bytes));
    }
    // A default reason has no code, so the close frame is sent with an empty payload. The close
    // also waits for the client's own, after which `is_open` is false and the loop in `Converse`
    // ends.
    if (reply.close)
        socket.close(reply.closeWithoutCode
                         ? websocket::close_reason()
                         : websocket::close_reason(websocket::close_code::normal, "Goodbye"));
    return true;
}

/// Ends a connection whose reply was cut short: a close with bytes left unread is a reset, so one byte of
/// what the client sends next is read past the protocol.
void EndCut(websocket::stream<BeastStream, false>& socket, Engine::TcpStream& stream, CutEnd cut)
{
    if (cut == CutEnd::Reset)
    {
        std::array<std::uint8_t, 1> byte{};
        static_cast<void>(stream.Read(byte));
    }
    else if (cut == CutEnd::Hold)
    {
        // Whatever the client sends is dropped. Its close, or the loss of the connection, makes
        // `read` throw, which ends the wait in the handlers of `Converse` or of the TCP server.
        while (socket.is_open())
        {
            boost::beast::flat_buffer ignored;
            socket.read(ignored);
        }
    }
}

} // namespace

LoopbackWebSocketServer::LoopbackWebSocketServer(Handler handler, int port)
    : m_Handler(std::move(handler)), m_Server([this](Engine::TcpStream& stream) { Converse(stream); }, port)
{
}

std::vector<WebSocketMessage> LoopbackWebSocketServer::Received() const
{
    const std::scoped_lock lock(m_Lock);
    return m_Received;
}

void LoopbackWebSocketServer::Converse(Engine::TcpStream& stream)
{
    asio::io_context context;
    websocket::stream<BeastStream, false> socket(BeastStream{context, stream});
    // Beast calls this from within a read and answers pings itself, so a ping is counted only
    // while the socket is being read. The counter is atomic because connections read on different
    // threads.
    socket.control_callback(
        [this](websocket::frame_type kind, auto) { m_PingCount += kind == websocket::frame_type::ping; });
    try
    {
        socket.accept();
        // The copy lets the greeting be sent without the lock; a later `Greet` affects only
        // connections that have not reached this point.
        const WebSocketReply greeting = [this] {
            const std::scoped_lock lock(m_Lock);
            return m_Greeting;
        }();
        if (!Give(socket, greeting))
            return EndCut(socket, stream, greeting.cut);
        while (socket.is_open())
        {
            boost::beast::flat_buffer buffer;
            socket.read(buffer);
            // `got_text` describes the message just read, so it has to be asked before the next
            // read.
            const WebSocketReply reply =
                Answer({boost::beast::buffers_to_string(buffer.data()), socket.got_text()});
            if (!Give(socket, reply))
                return EndCut(socket, stream, reply.cut);
        }
    }
    catch (const boost::system::system_error&)
    {
        // The client has closed, or does not speak the protocol: either way the conversation is over.
    }
}

void LoopbackWebSocketServer::Greet(WebSocketReply greeting)
{
    const std::scoped_lock lock(m_Lock);
    m_Greeting = std::move(greeting);
}

WebSocketReply LoopbackWebSocketServer::Answer(const WebSocketMessage& message)
{
    {
        // The message is stored before the handler runs, so `Received` already includes it there.
        // The lock ends with this block, which lets a handler call `Received` or `Greet` without
        // deadlock.
        const std::scoped_lock lock(m_Lock);
        m_Received.push_back(message);
    }
    // Without a handler the empty reply sends nothing and keeps the conversation open.
    return m_Handler ? m_Handler(message) : WebSocketReply();
}

} // namespace Orvane::Sample
