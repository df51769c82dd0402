#include "sample/server/LoopbackHttpServer.h"

#include "sample/server/BoundedLog.h"

#include <algorithm>
#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sstream>
#include <thread>

namespace Orvane::Sample
{
namespace
{

namespace http = boost::beast::http;
using Tcp = boost::asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using Clock = std::chrono::steady_clock;

/// Large enough for the uploads of the tests and benchmarks.
constexpr std::uint64_t mc_LargestRequestBody = std::uint64_t{256} << 20;
/// How long the server waits before it tries again to take a connection that it could not take.
constexpr std::chrono::milliseconds mc_AcceptPause{100};
/// After an answer that left a body unread, what the server still takes of it, so that the client reads the
/// answer before the connection ends, rather than a reset.
constexpr std::chrono::seconds mc_LingerTime{1};
constexpr std::size_t mc_LingerBytes = std::size_t{1} << 20;
/// What one read of a lingering body drops at most.
constexpr std::size_t mc_LingerPiece = std::size_t{64} << 10;

/// The system lacked descriptors or memory to take a connection.
bool IsShortage(const ErrorCode& error)
{
    namespace errc = boost::system::errc;
    return error == errc::too_many_files_open || error == errc::too_many_files_open_in_system ||
           error == errc::no_buffer_space || error == errc::not_enough_memory;
}

/// A connection's socket whose reads and writes wait no longer than they are let: one that has moved no byte
/// by then fails with `timed_out`. It reads and writes as Asio's streams do, for Beast's parser.
class TimedSocket
{
public:
    using executor_type = Tcp::socket::executor_type;

    explicit TimedSocket(Tcp::socket& socket) : m_Socket(socket) { m_Socket.non_blocking(true); }

    executor_type get_executor() { return m_Socket.get_executor(); }

    /// Every wait from now on ends at `deadline`.
    void WaitUntil(Clock::time_point deadline) { m_Deadline = deadline; }

    /// Each wait from now on ends after `patience`.
    void WaitEach(std::chrono::milliseconds patience)
    {
        m_Deadline.reset();
        m_Patience = patience;
    }

    template <class Buffers>
    std::size_t read_some(const Buffers& buffers, ErrorCode& error)
    {
        return Transfer(POLLIN, error, [&] { return m_Socket.read_some(buffers, error); });
    }

    template <class Buffers>
    std::size_t write_some(const Buffers& buffers, ErrorCode& error)
    {
        return Transfer(POLLOUT, error, [&] { return m_Socket.write_some(buffers, error); });
    }

    template <class Buffers>
    std::size_t read_some(const Buffers& buffers)
    {
        return OrThrow([&](ErrorCode& error) { return read_some(buffers, error); });
    }

    template <class Buffers>
    std::size_t write_some(const Buffers& buffers)
    {
        return OrThrow([&](ErrorCode& error) { return write_some(buffers, error); });
    }

private:
    template <class Operation>
    static std::size_t OrThrow(Operation operation)
    {
        ErrorCode error;
        const std::size_t count = operation(error);
        if (error)
            throw boost::system::system_error(error);
        return count;
    }

    template <class Attempt>
    std::size_t Transfer(short event, ErrorCode& error, Attempt attempt)
    {
        while (true)
        {
            const std::size_t count = attempt();
            if (error != boost::asio::error::would_block)
                return count;
            if (!Await(event))
            {
                error = boost::asio::error::timed_out;
                return 0;
            }
        }
    }

    /// False once the wait has run out; a failed wait is left to the next attempt to report.
    bool Await(short event) const
    {
        const auto left = m_Deadline
                              ? std::chrono::ceil<std::chrono::milliseconds>(*m_Deadline - Clock::now())
                              : m_Patience;
        if (left.count() <= 0)
            return false;
        pollfd wanted{.fd = m_Socket.native_handle(), .events = event};
        int ready = 0;
        do
            ready = ::poll(
                &wanted, 1,
                static_cast<int>(std::min<std::int64_t>(left.count(), std::numeric_limits<int>::max())));
        while (ready < 0 && errno == EINTR);
        return ready != 0;
    }

    Tcp::socket& m_Socket;
    std::optional<Clock::time_point> m_Deadline;
    std::chrono::milliseconds m_Patience{};
};

/// Waits in real time; false when the server stops meanwhile.
bool Pause(std::chrono::milliseconds duration, const std::stop_token& stop)
{
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

ServedRequest RequestOf(const http::request_parser<http::string_body>& parser)
{
    const http::request<http::string_body>& message = parser.get();
    ServedRequest request{message.method_string(), message.target(), {}, {}};
    for (const auto& field : message)
        request.headers.emplace_back(field.name_string(), field.value());
    return request;
}

void ApplyRange(const ServedRequest& request, HttpReply& reply)
{
    std::size_t first = 0;
    std::size_t last = reply.body.size();
    const std::string range = request.Header("Range").value_or("");
    if (reply.status != 200 || std::sscanf(range.c_str(), "bytes=%zu-%zu", &first, &last) < 1)
        return;

    const std::size_t size = reply.body.size();
    if (first >= size || first > last)
    {
        reply = {.status = 416};
        return;
    }
    last = std::min(last, size - 1);
    reply.status = 206;
    reply.headers.emplace_back("Content-Range", fmt::format("bytes {}-{}/{}", first, last, size));
    reply.body = reply.body.substr(first, last - first + 1);
}

/// The body in the chunked transfer coding, with its last chunk.
std::string InChunks(std::string_view body, std::size_t chunkSize)
{
    std::string coded;
    for (std::size_t at = 0; at<body.size(); at += chunkSize> 0 ? chunkSize : body.size())
    {
        const std::string_view chunk = body.substr(at, chunkSize > 0 ? chunkSize : body.size());
        coded += fmt::format("{:x}\r\n{}\r\n", chunk.size(), chunk);
    }
    return coded + "0\r\n\r\n";
}

/// `closing` tells the client that the connection ends after this reply.
std::string HeadOf(const HttpReply& reply, bool closing)
{
    const std::string reason =
        http::obsolete_reason(http::int_to_status(static_cast<unsigned>(reply.status)));
    std::string head = fmt::format("HTTP/1.1 {} {}\r\n", reply.status, reason);
    for (const auto& [name, value] : reply.headers)
        head += fmt::format("{}: {}\r\n", name, value);
    if (reply.endless)
        return head + "Connection: close\r\n\r\n";
    if (reply.chunked)
        return head +
               fmt::format("Transfer-Encoding: chunked\r\n{}\r\n", closing ? "Connection: close\r\n" : "");
    return head + fmt::format("Content-Length: {}\r\n{}\r\n", reply.body.size(),
                              closing ? "Connection: close\r\n" : "");
}

/// False when the connection is to be closed: `closing` closes it after the reply.
bool WriteReply(TimedSocket& socket, const HttpReply& reply, bool closing, const std::stop_token& stop)
{
    if (!Pause(reply.delay, stop))
        return false;
    boost::asio::write(socket, boost::asio::buffer(HeadOf(reply, closing)));
    while (reply.endless && !reply.body.empty() && Pause(reply.pieceDelay, stop))
        boost::asio::write(socket, boost::asio::buffer(reply.body));
    if (reply.endless)
        return false;

    const std::string body = reply.chunked ? InChunks(reply.body, reply.pieceSize) : reply.body;
    std::string_view rest = std::string_view(body).substr(0, reply.cutAfter.value_or(body.size()));
    while (!rest.empty() && Pause(reply.pieceDelay, stop))
    {
        const std::string_view piece = reply.pieceSize > 0 ? rest.substr(0, reply.pieceSize) : rest;
        rest.remove_prefix(boost::asio::write(socket, boost::asio::buffer(piece)));
    }
    return rest.empty() && !reply.cutAfter && !closing;
}

} // namespace

ServedFile ReadServedFile(const std::filesystem::path& folder, std::string_view target)
{
    const std::filesystem::path relative =
        std::filesystem::path(target.substr(0, target.find('?'))).relative_path();
    const bool climbs =
        std::ranges::any_of(relative, [](const std::filesystem::path& part) { return part == ".."; });
    std::error_code missing;
    if (climbs || !std::filesystem::is_regular_file(folder / relative, missing))
        return {.status = 404};

    // A file that is there but cannot be read now is never answered as an empty one: a want of descriptors
    // or memory passes, and the client may ask again.
    std::ifstream file(folder / relative, std::ios::binary);
    if (!file)
        return {.status = errno == EMFILE || errno == ENFILE || errno == ENOMEM ? 503 : 500};
    std::ostringstream content;
    if (file.peek() != std::ifstream::traits_type::eof())
        content << file.rdbuf();
    if (file.bad() || !content)
        return {.status = 500};
    return {.content = std::move(content).str()};
}

std::optional<std::string> ServedRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
    {
        if (boost::beast::iequals(key, name))
            return value;
    }
    return std::nullopt;
}

class LoopbackHttpServer::Implementation
{
public:
    Implementation(std::uint16_t port, bool keepRequests, HttpBounds bounds)
        : m_KeepRequests(keepRequests), m_Bounds(std::move(bounds)),
          m_Acceptor(m_Context, {boost::asio::ip::address_v4::loopback(), port}),
          m_Port(m_Acceptor.local_endpoint().port()),
          m_Listener([this](const std::stop_token& stop) { Listen(stop); })
    {
    }

    std::uint16_t Port() const { return m_Port; }

    void Route(std::string prefix, Handler handler)
    {
        const std::scoped_lock lock(m_Lock);
        m_Routes.emplace_front(std::move(prefix), std::move(handler));
    }

    void Screen(Screener screener)
    {
        const std::scoped_lock lock(m_Lock);
        m_Screener = std::move(screener);
    }

    std::vector<ServedRequest> Requests() const
    {
        const std::scoped_lock lock(m_Lock);
        return m_Requests;
    }

private:
    struct Connection
    {
        std::atomic<bool> ended = false;
        std::jthread thread;
    };

    void Listen(const std::stop_token& stop)
    {
        const std::stop_callback unblock(stop, [this] { ::shutdown(m_Acceptor.native_handle(), SHUT_RDWR); });
        std::list<Connection> connections;
        bool starved = false;
        while (!stop.stop_requested())
        {
            m_Lines.Flush(Seconds());
            ErrorCode error;
            Tcp::socket socket = m_Acceptor.accept(error);
            if (error)
            {
                if (stop.stop_requested())
                    break;
                // The client that could not be taken waits in the queue for the next try; a shortage is told
                // once, and every other failure.
                if (!IsShortage(error) || !std::exchange(starved, true))
                    Note(PeerLine::HttpCannotAccept,
                         fmt::format(
                             "LoopbackHttpServer cannot take a connection: {}; it tries again every {} ms",
                             error.message(), mc_AcceptPause.count()));
                Pause(mc_AcceptPause, stop);
                continue;
            }
            if (std::exchange(starved, false))
                Note(PeerLine::HttpAcceptsAgain, "LoopbackHttpServer takes connections again");

            connections.remove_if([](const Connection& connection) { return connection.ended.load(); });
            if (connections.size() >= m_Bounds.connections)
            {
                Note(PeerLine::HttpRefused,
                     fmt::format("LoopbackHttpServer refused a connection: {} are open, the most it takes",
                                 m_Bounds.connections));
                // Told before it is closed, so that whoever sees it closed can find the line.
                socket.close(error);
                continue;
            }
            Connection& connection = connections.emplace_back();
            try
            {
                connection.thread = std::jthread(
                    [this, &connection](const std::stop_token& token, Tcp::socket accepted) {
                        Converse(accepted, token);
                        connection.ended = true;
                    },
                    std::move(socket));
            }
            catch (const std::system_error& failure)
            {
                // Without a thread of its own the connection cannot be served: it ends, and the server goes
                // on.
                connections.pop_back();
                Note(PeerLine::HttpThreadless,
                     fmt::format("LoopbackHttpServer closed a connection: it has no thread for it: {}",
                                 failure.what()));
            }
        }
    }

    void Converse(Tcp::socket& socket, const std::stop_token& stop)
    {
        const std::stop_callback unblock(stop, [&] { ::shutdown(socket.native_handle(), SHUT_RDWR); });
        try
        {
            socket.set_option(Tcp::no_delay(true));
            TimedSocket stream(socket);
            boost::beast::flat_buffer buffer;
            while (true)
            {
                http::request_parser<http::string_body> parser;
                parser.body_limit(mc_LargestRequestBody);
                // The header comes whole in time, however slowly its bytes trickle in.
                stream.WaitUntil(Clock::now() + m_Bounds.headerTimeout);
                http::read_header(stream, buffer, parser);
                stream.WaitEach(m_Bounds.transferTimeout);
                ServedRequest request = RequestOf(parser);
                // A request that is answered from its head alone leaves its body unread, and the connection
                // ends after the answer.
                if (std::optional<HttpReply> early = ScreenOf()(request))
                {
                    ApplyRange(request, *early);
                    const bool bodiless = parser.is_done();
                    if (WriteReply(stream, *early, !bodiless || !parser.get().keep_alive(), stop))
                        continue;
                    if (!bodiless)
                        Linger(socket, stream);
                    return;
                }
                http::read(stream, buffer, parser);
                request.body = std::move(parser.get().body());
                const HttpReply answer = Answer(request);
                if (!WriteReply(stream, answer, !parser.get().keep_alive(), stop))
                    return EndCut(socket, answer, stop);
            }
        }
        catch (const boost::system::system_error&)
        {
            // The client has gone, is too slow, or does not speak HTTP: either way the conversation is over.
        }
    }

    /// Ends the connection of an answer that was cut short as the answer asks; otherwise the caller closes
    /// it.
    static void EndCut(Tcp::socket& socket, const HttpReply& reply, const std::stop_token& stop)
    {
        if (!reply.cutAfter)
            return;
        if (reply.cut == CutEnd::Reset)
        {
            // A close, which the destructor's is not, keeps the linger of 0 that makes it a reset.
            socket.set_option(boost::asio::socket_base::linger(true, 0));
            ErrorCode ignored;
            socket.close(ignored);
        }
        else if (reply.cut == CutEnd::Hold)
            Pause(std::chrono::hours(24), stop);
    }

    /// Ends the sending side and drops what still comes of a body, for a little while, so that the client is
    /// not reset before it has read the answer.
    static void Linger(Tcp::socket& socket, TimedSocket& stream)
    {
        ErrorCode error;
        socket.shutdown(Tcp::socket::shutdown_send, error);
        stream.WaitUntil(Clock::now() + mc_LingerTime);
        std::array<char, mc_LingerPiece> dropped{};
        for (std::size_t taken = 0; !error && taken < mc_LingerBytes;)
        {
            const std::size_t count = stream.read_some(boost::asio::buffer(dropped), error);
            if (count == 0)
                break;
            taken += count;
        }
    }

    static double Seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

    void Note(PeerLine kind, std::string_view line) { m_Lines.Write(kind, line, Seconds()); }

    void Print(std::string_view line) const
    {
        if (m_Bounds.log)
            m_Bounds.log(line);
        else
            fmt::print(stderr, "{}\n", line);
    }

    HttpReply Answer(const ServedRequest& request)
    {
        HttpReply reply = Record(request)(request);
        ApplyRange(request, reply);
        return reply;
    }

    Screener ScreenOf() const
    {
        const std::scoped_lock lock(m_Lock);
        if (m_Screener)
            return m_Screener;
        return [](const ServedRequest&) { return std::optional<HttpReply>(); };
    }

    /// Returns the handler that is to answer.
    Handler Record(const ServedRequest& request)
    {
        const std::scoped_lock lock(m_Lock);
        if (m_KeepRequests)
            m_Requests.push_back(request);
        for (const auto& [prefix, handler] : m_Routes)
        {
            if (request.target.starts_with(prefix))
                return handler;
        }
        return [](const ServedRequest&) { return HttpReply{.status = 404}; };
    }

    const bool m_KeepRequests;
    const HttpBounds m_Bounds;
    BoundedLog m_Lines{[this](std::string_view line) { Print(line); }};
    mutable std::mutex m_Lock;
    std::list<std::pair<std::string, Handler>> m_Routes;
    Screener m_Screener;
    std::vector<ServedRequest> m_Requests;
    boost::asio::io_context m_Context;
    Tcp::acceptor m_Acceptor;
    std::uint16_t m_Port;
    std::jthread m_Listener;
};

LoopbackHttpServer::LoopbackHttpServer(std::uint16_t port, bool keepRequests, HttpBounds bounds)
    : m_Implementation(std::make_unique<Implementation>(port, keepRequests, std::move(bounds)))
{
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

std::uint16_t LoopbackHttpServer::Port() const
{
    return m_Implementation->Port();
}

std::string LoopbackHttpServer::Url(std::string_view path) const
{
    return fmt::format("http://127.0.0.1:{}{}", Port(), path);
}

void LoopbackHttpServer::Route(std::string prefix, Handler handler)
{
    m_Implementation->Route(std::move(prefix), std::move(handler));
}

void LoopbackHttpServer::Screen(Screener screener)
{
    m_Implementation->Screen(std::move(screener));
}

void LoopbackHttpServer::Serve(std::string prefix, HttpReply reply)
{
    Route(std::move(prefix), [reply = std::move(reply)](const ServedRequest&) { return reply; });
}

void LoopbackHttpServer::ServeFolder(const std::string& prefix, const std::string& folder,
                                     const HttpReply& manner)
{
    Route(prefix, [=](const ServedRequest& request) {
        ServedFile file = ReadServedFile(folder, std::string_view(request.target).substr(prefix.size()));
        if (file.status != 200)
            return HttpReply{.status = file.status};

        HttpReply reply = manner;
        reply.body = std::move(file.content);
        return reply;
    });
}

std::vector<ServedRequest> LoopbackHttpServer::Requests() const
{
    return m_Implementation->Requests();
}

std::vector<std::string> LoopbackHttpServer::Targets() const
{
    std::vector<std::string> targets;
    for (const ServedRequest& request : Requests())
        targets.push_back(request.target);
    return targets;
}

} // namespace Orvane::Sample
