#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>

namespace Orvane::Engine
{

/// A socket operation has failed. A time-out has the code `std::errc::timed_out`, and an operation that
/// `Close` has ended or forestalled `std::errc::operation_canceled`.
class TcpError : public std::system_error
{
public:
    using std::system_error::system_error;

    bool IsCancelled() const { return code() == std::errc::operation_canceled; }

    /// The system lacked descriptors or memory for the operation, which may succeed once some are free.
    bool IsShortage() const
    {
        return code() == std::errc::too_many_files_open ||
               code() == std::errc::too_many_files_open_in_system || code() == std::errc::no_buffer_space ||
               code() == std::errc::not_enough_memory;
    }
};

struct TcpOptions
{
    bool noDelay = true;

    /// In bytes; 0 leaves the size to the system.
    int sendBufferSize = 0;
    int receiveBufferSize = 0;

    /// How long an operation may go on without progress, in real time; 0 sets no limit.
    std::chrono::milliseconds connectTimeout{20'000};
    std::chrono::milliseconds sendTimeout{};
    std::chrono::milliseconds receiveTimeout{};
};

/// One TCP connection with blocking operations, which throw `TcpError`.
///
/// One thread may read while another writes, and any thread may `Close`, which ends whatever is blocked. The
/// descriptor itself is given up by the destructor alone, so share the stream with the threads that use it.
class TcpStream
{
public:
    explicit TcpStream(const TcpOptions& options = {});
    ~TcpStream();

    /// Once for each stream. `host` is a name or an address.
    void Connect(const std::string& host, int port);

    /// False again after `Close`, a failed operation, or a `Read` that met the end of the stream.
    bool IsConnected() const;
    bool IsClosed() const;

    /// Waits for at least one byte. Gives 0 when the peer has closed.
    std::size_t Read(std::span<std::uint8_t> buffer);

    /// Returns when all of `bytes` are on their way.
    void Write(std::span<const std::uint8_t> bytes);

    void Close();

    /// The peer's IP address.
    std::string RemoteAddress() const;

private:
    friend class TcpListener;

    struct Socket;
    std::unique_ptr<Socket> m_Socket;
};

/// A listening socket. Its operations throw `TcpError`.
class TcpListener
{
public:
    enum class Scope
    {
        Loopback,
        AllAddresses, ///< IPv4, and IPv6 where the system has it.
    };

    /// Port 0 takes any free one.
    TcpListener(int port, Scope scope);
    ~TcpListener();

    int Port() const;

    /// Blocks until a client connects, or another thread calls `Close`, which it then throws as cancelled.
    /// Any other failure leaves the listener as it was: one for want of descriptors (`IsShortage`) leaves the
    /// client waiting in the queue, so that the next call takes it once one is free.
    std::shared_ptr<TcpStream> Accept(const TcpOptions& options = {});

    /// Refuses further clients.
    void Close();

private:
    struct Acceptor;
    std::unique_ptr<Acceptor> m_Acceptor;
};

} // namespace Orvane::Engine
