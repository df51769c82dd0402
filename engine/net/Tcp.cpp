/*
 * Gives blocking TCP streams and listeners with time-outs and cancellation, on top of Asio
 * sockets. The streams are non-blocking underneath: a transfer tries the socket first, waits in
 * `Await` only if it would block, then tries again. Closing a stream sets a flag and shuts the
 * connection down but keeps the descriptor, which wakes a waiting thread; that thread checks the
 * flag and throws `operation_canceled` instead of whatever the socket reported. Socket errors
 * travel as codes until `Check` turns them into `TcpError`.
 */
#include "engine/net/Tcp.h"

#include "engine/base/Immortal.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <mutex>
#include <poll.h>
#include <utility>

namespace Orvane::Engine
{
namespace
{

namespace asio = boost::asio;
using Tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

/// Never run: every operation is a synchronous one.
asio::io_context& Context()
{
    return Immortal<asio::io_context>();
}

[[noreturn]] void Fail(std::errc reason)
{
    throw TcpError(std::make_error_code(reason));
}

void Check(const ErrorCode& error)
{
    if (error)
        throw TcpError(error);
}

ErrorCode SystemError(int number)
{
    return {number, boost::system::system_category()};
}

// Lets 0 to 65535 through; the cast alone would turn 65536 into 0.
std::uint16_t CheckedPort(int port)
{
    if (!std::in_range<std::uint16_t>(port))
        Fail(std::errc::invalid_argument);
    return static_cast<std::uint16_t>(port);
}

/// Asio's blocking operations know no time-out, so the sockets are non-blocking and the waiting is done here.
ErrorCode Await(int descriptor, short event, std::chrono::milliseconds timeout)
{
    pollfd wanted{.fd = descriptor, .events = event};
    const int limit = timeout.count() > 0 ? static_cast<int>(timeout.count()) : -1;
    int ready = 0;
    do
        ready = ::poll(&wanted, 1, limit);
    while (ready < 0 && errno == EINTR);
    // A positive result also covers an error or hang-up on the descriptor, so the caller must
    // repeat its operation or read SO_ERROR to learn the outcome. 0 means that the time ran out.
    return ready > 0 ? ErrorCode() : SystemError(ready == 0 ? ETIMEDOUT : errno);
}

} // namespace

struct TcpStream::Socket
{
    explicit Socket(const TcpOptions& chosen) : options(chosen) {}

    void RequireOpen() const
    {
        if (closed)
            Fail(std::errc::operation_canceled);
    }

    /// The sizes and the delay are wishes: a system that refuses one still carries the bytes.
    ErrorCode Configure()
    {
        ErrorCode error;
        socket.set_option(Tcp::no_delay(options.noDelay), error);
        if (options.sendBufferSize > 0)
            socket.set_option(Tcp::socket::send_buffer_size(options.sendBufferSize), error);
        if (options.receiveBufferSize > 0)
            socket.set_option(Tcp::socket::receive_buffer_size(options.receiveBufferSize), error);
        socket.non_blocking(true, error);
        return error;
    }

    // Runs under the lock, so that `Close` comes either before it and is noticed by `RequireOpen`,
    // or after it and shuts down the new descriptor. The waiting is left to `Connect`, outside the
    // lock, or `Close` could not get in.
    ErrorCode BeginConnect(const Tcp::endpoint& peer)
    {
        const std::scoped_lock guard(lock);
        RequireOpen();
        ErrorCode error;
        socket.close(error);
        socket.open(peer.protocol(), error);
        if (!error)
            error = Configure();
        if (error)
            return error;

        const auto size = static_cast<socklen_t>(peer.size());
        const bool begun = ::connect(socket.native_handle(), peer.data(), size) == 0 || errno == EINPROGRESS;
        return begun ? ErrorCode() : SystemError(errno);
    }

    ErrorCode Connect(const Tcp::endpoint& peer)
    {
        ErrorCode error = BeginConnect(peer);
        if (!error)
            error = Await(socket.native_handle(), POLLOUT, options.connectTimeout);
        if (error)
            return error;

        // Being writable only says that the attempt is over. SO_ERROR tells how it went, and its 0
        // becomes an `ErrorCode` that tests false.
        int outcome = 0;
        socklen_t size = sizeof outcome;
        const int read = ::getsockopt(socket.native_handle(), SOL_SOCKET, SO_ERROR, &outcome, &size);
        return SystemError(read == 0 ? outcome : errno);
    }

    /// Repeats `attempt` until it has moved some bytes. Gives 0 at the end of the stream.
    template <class Attempt>
    std::size_t Transfer(short event, std::chrono::milliseconds timeout, Attempt attempt)
    {
        RequireOpen();
        ErrorCode error;
        std::size_t count = attempt(error);
        // A wait that succeeds clears `error` and the next attempt sets it anew. One that fails
        // leaves its own code, such as a time-out, which ends the loop.
        while (error == asio::error::would_block && !(error = Await(socket.native_handle(), event, timeout)))
            count = attempt(error);
        if (error)
            connected = false;

        // Asked again, since a `Close` during the wait makes the socket report an end of stream or
        // an error that the caller must see as a cancellation.
        RequireOpen();
        if (error != asio::error::eof)
            Check(error);
        return count;
    }

    const TcpOptions options;
    mutable std::mutex lock; ///< Keeps `Close` apart from the opening of the descriptor.
    Tcp::socket socket{Context()};
    std::atomic<bool> connected = false;
    std::atomic<bool> closed = false;
};

TcpStream::TcpStream(const TcpOptions& options) : m_Socket(std::make_unique<Socket>(options)) {}

TcpStream::~TcpStream() = default;

void TcpStream::Connect(const std::string& host, int port)
{
    ErrorCode error;
    const auto peers = Tcp::resolver(Context()).resolve(host, std::to_string(CheckedPort(port)),
                                                        Tcp::resolver::numeric_service, error);
    for (const auto& peer : peers)
    {
        error = m_Socket->Connect(peer.endpoint());
        if (!error)
            break;
    }
    // A cancellation takes precedence over the last address's error. If the name gave no peers,
    // `error` still holds the resolver's code.
    m_Socket->RequireOpen();
    Check(error);
    m_Socket->connected = true;
}

bool TcpStream::IsConnected() const
{
    return m_Socket->connected && !IsClosed();
}

bool TcpStream::IsClosed() const
{
    return m_Socket->closed;
}

std::size_t TcpStream::Read(std::span<std::uint8_t> buffer)
{
    return m_Socket->Transfer(POLLIN, m_Socket->options.receiveTimeout, [&](ErrorCode& error) {
        return m_Socket->socket.read_some(asio::buffer(buffer.data(), buffer.size()), error);
    });
}

void TcpStream::Write(std::span<const std::uint8_t> bytes)
{
    const auto attempt = [&](ErrorCode& error) {
        return m_Socket->socket.write_some(asio::buffer(bytes.data(), bytes.size()), error);
    };
    // One transfer may take only a part: if 600 of 1000 bytes go, the next starts with the other
    // 400. The lambda sees the shortened span because it captures `bytes` by reference.
    while (!bytes.empty())
        bytes = bytes.subspan(m_Socket->Transfer(POLLOUT, m_Socket->options.sendTimeout, attempt));
}

void TcpStream::Close()
{
    const std::scoped_lock guard(m_Socket->lock);
    // Set before the shutdown, so that a thread woken by it finds the flag.
    m_Socket->closed = true;
    ErrorCode ignored;
    m_Socket->socket.shutdown(Tcp::socket::shutdown_both, ignored);
}

std::string TcpStream::RemoteAddress() const
{
    const std::scoped_lock guard(m_Socket->lock);
    m_Socket->RequireOpen();
    ErrorCode error;
    const asio::ip::address address = m_Socket->socket.remote_endpoint(error).address();
    Check(error);
    // A listener for both families sees an IPv4 client under a v4-mapped IPv6 address; this gives
    // the plain dotted form.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

struct TcpListener::Acceptor
{
    Tcp::endpoint Open(std::uint16_t port, Scope scope)
    {
        ErrorCode error;
        // One IPv6 socket with `v6_only` off serves both families. Where IPv6 cannot be opened, an
        // IPv4 socket takes its place.
        if (scope == Scope::AllAddresses && !acceptor.open(Tcp::v6(), error))
        {
            Check(acceptor.set_option(asio::ip::v6_only(false), error));
            return {Tcp::v6(), port};
        }
        Check(acceptor.open(Tcp::v4(), error));
        using Address = asio::ip::address_v4;
        return {scope == Scope::Loopback ? Address::loopback() : Address::any(), port};
    }

    Tcp::acceptor acceptor{Context()};
    int port = 0;
    std::atomic<bool> closed = false;
};

TcpListener::TcpListener(int port, Scope scope) : m_Acceptor(std::make_unique<Acceptor>())
{
    const Tcp::endpoint local = m_Acceptor->Open(CheckedPort(port), scope);
    Tcp::acceptor& acceptor = m_Acceptor->acceptor;
    ErrorCode error;
    Check(acceptor.set_option(Tcp::acceptor::reuse_address(true), error));
    Check(acceptor.bind(local, error));
    Check(acceptor.listen(Tcp::acceptor::max_listen_connections, error));
    // Read back from the socket, because for port 0 the system chooses the number at the bind.
    m_Acceptor->port = acceptor.local_endpoint(error).port();
    Check(error);
}

TcpListener::~TcpListener() = default;

int TcpListener::Port() const
{
    return m_Acceptor->port;
}

std::shared_ptr<TcpStream> TcpListener::Accept(const TcpOptions& options)
{
    auto stream = std::make_shared<TcpStream>(options);
    ErrorCode error;
    m_Acceptor->acceptor.accept(stream->m_Socket->socket, error);
    // Looked at before `error`, as the shutdown in `Close` makes the accept fail with a code of
    // its own.
    if (m_Acceptor->closed)
        Fail(std::errc::operation_canceled);
    Check(error);
    // An accepted socket has not passed through `BeginConnect`. Without non-blocking mode,
    // `Transfer` would block inside its attempt and the time-outs would not apply.
    Check(stream->m_Socket->Configure());
    stream->m_Socket->connected = true;
    return stream;
}

void TcpListener::Close()
{
    m_Acceptor->closed = true;
    ::shutdown(m_Acceptor->acceptor.native_handle(), SHUT_RDWR);
}

} // namespace Orvane::Engine
