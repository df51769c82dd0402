#pragma once

#include "sample/server/LoopbackHttpServer.h"
#include "sample/server/SocketPort.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace Orvane::Sample
{

/// The stand-in for the app's servers, on 127.0.0.1: an HTTP port that serves the files of the update road
/// from one folder, and a socket port that speaks the net frames through its services.
///
/// Files are served to GET requests by their path below the folder, from the request's head alone: a body
/// that a request carries is never read, and its connection ends after the answer. A text file (".txt") may
/// name the server's own addresses, which it is served with: "@HTTP_ROOT@" becomes "http://127.0.0.1:<http
/// port>/",
/// "@SOCKET_HOST@" the socket port's address and "@SOCKET_PORT@" its number.
class SampleServer
{
public:
    struct Settings
    {
        std::filesystem::path folder;
        /// 0 takes any free port.
        int httpPort = 0;
        int socketPort = 0;
        /// Sends every file in pieces of this size with a pause before each, as a slow network does; 0 sends
        /// each file at once.
        std::size_t pieceSize = 0;
        std::chrono::milliseconds pieceDelay{};
        /// The bounds of the socket port's connections, and where it logs.
        Sample::SocketPort::Settings socket{};
        /// The bounds of the HTTP port's connections; what it refuses goes to the request log.
        HttpBounds http{};
    };

    /// Hears one line for every request that has been answered: method, target, status and body size.
    using RequestLog = std::function<void(const std::string& line)>;

    static constexpr std::string_view mc_Host = "127.0.0.1";

    /// Throws when the folder is missing or a port cannot be had.
    SampleServer(Settings settings, SocketPort::Services services, RequestLog log = {});

    int HttpPort() const { return m_Http.Port(); }
    int SocketPort() const { return m_Socket.Port(); }
    std::string HttpRoot() const { return m_Http.Url("/"); }

private:
    /// The bounds, with the request log as their log unless they have one.
    static HttpBounds HttpBoundsOf(HttpBounds bounds, const RequestLog& log);
    HttpReply Answer(const ServedRequest& request) const;
    /// The answer, and its line in the log.
    HttpReply Logged(const ServedRequest& request) const;
    std::string Expand(std::string text) const;

    const std::filesystem::path m_Folder;
    const std::size_t m_PieceSize;
    const std::chrono::milliseconds m_PieceDelay;
    const RequestLog m_Log;
    Sample::SocketPort m_Socket;
    LoopbackHttpServer m_Http;
};

} // namespace Orvane::Sample
