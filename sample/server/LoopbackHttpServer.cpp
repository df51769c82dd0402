#include "sample/server/LoopbackHttpServer.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <condition_variable>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <list>
#include <mutex>
#include <sstream>
#include <thread>

namespace Orvane::Sample
{
namespace
{

namespace http = boost::beast::http;
using Tcp = boost::asio::ip::tcp;

/// Large enough for the uploads of the tests and benchmarks.
constexpr std::uint64_t mc_LargestRequestBody = std::uint64_t{256} << 20;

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
bool WriteReply(Tcp::socket& socket, const HttpReply& reply, bool closing, const std::stop_token& stop)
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

std::optional<std::string> ReadServedFile(const std::filesystem::path& folder, std::string_view target)
{
    const auto relative = std::filesystem::path(target.substr(0, target.find('?'))).relative_path();
    if (std::ranges::count(relative, "..") > 0 || !std::filesystem::is_regular_file(folder / relative))
        return std::nullopt;

    std::ostringstream content;
    content << std::ifstream(folder / relative, std::ios::binary).rdbuf();
    return std::move(content).str();
}

} // namespace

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
    Implementation(std::uint16_t port, bool keepRequests)
        : m_KeepRequests(keepRequests),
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
        while (!stop.stop_requested())
        {
            boost::system::error_code error;
            Tcp::socket socket = m_Acceptor.accept(error);
            if (error)
                continue;

            connections.remove_if([](const Connection& connection) { return connection.ended.load(); });
            Connection& connection = connections.emplace_back();
            connection.thread = std::jthread(
                [this, &connection](const std::stop_token& token, Tcp::socket accepted) {
                    Converse(accepted, token);
                    connection.ended = true;
                },
                std::move(socket));
        }
    }

    void Converse(Tcp::socket& socket, const std::stop_token& stop)
    {
        const std::stop_callback unblock(stop, [&] { ::shutdown(socket.native_handle(), SHUT_RDWR); });
        try
        {
            socket.set_option(Tcp::no_delay(true));
            boost::beast::flat_buffer buffer;
            while (true)
            {
                http::request_parser<http::string_body> parser;
                parser.body_limit(mc_LargestRequestBody);
                http::read_header(socket, buffer, parser);
                ServedRequest request = RequestOf(parser);
                // A request that is answered from its head alone leaves its body unread, and the connection
                // with it.
                if (std::optional<HttpReply> early = ScreenOf()(request))
                {
                    WriteReply(socket, *early, true, stop);
                    return;
                }
                http::read(socket, buffer, parser);
                request.body = std::move(parser.get().body());
                if (!WriteReply(socket, Answer(request), !parser.get().keep_alive(), stop))
                    return;
            }
        }
        catch (const boost::system::system_error&)
        {
            // The client has gone, or does not speak HTTP: either way the conversation is over.
        }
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
    mutable std::mutex m_Lock;
    std::list<std::pair<std::string, Handler>> m_Routes;
    Screener m_Screener;
    std::vector<ServedRequest> m_Requests;
    boost::asio::io_context m_Context;
    Tcp::acceptor m_Acceptor;
    std::uint16_t m_Port;
    std::jthread m_Listener;
};

LoopbackHttpServer::LoopbackHttpServer(std::uint16_t port, bool keepRequests)
    : m_Implementation(std::make_unique<Implementation>(port, keepRequests))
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
        auto content = ReadServedFile(folder, std::string_view(request.target).substr(prefix.size()));
        if (!content)
            return HttpReply{.status = 404};

        HttpReply reply = manner;
        reply.body = std::move(*content);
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
