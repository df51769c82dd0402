/*
 * Serves the files of one folder over HTTP and keeps a socket port open beside it. Each screened
 * request goes through `Logged`, which gets the reply from `Answer` and then writes its log line.
 * Text files pass through `Expand` on the way out, which fills in the ports that the server really
 * has.
 */
#include "sample/server/SampleServer.h"

#include "engine/base/Excerpt.h"

#include <fmt/format.h>

#include <limits>

namespace Orvane::Sample
{
namespace
{

namespace fs = std::filesystem;

constexpr int mc_Found = 200;
constexpr int mc_NotAllowed = 405;

std::uint16_t CheckedPort(int port)
{
    // Without the check the cast would wrap: 65536 would become 0, which asks for any free port.
    if (port < 0 || port > std::numeric_limits<std::uint16_t>::max())
        throw std::invalid_argument(fmt::format("there is no port {}", port));
    return static_cast<std::uint16_t>(port);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again. `from` must not be empty, as an empty text is found at every position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

HttpBounds SampleServer::HttpBoundsOf(HttpBounds bounds, const RequestLog& log)
{
    // A log that the bounds bring along wins. The request log is captured by copy, so the bounds
    // do not depend on the caller's object.
    if (!bounds.log && log)
        bounds.log = [log](std::string_view line) { log(std::string(line)); };
    return bounds;
}

SampleServer::SampleServer(Settings settings, SocketPort::Services services, RequestLog log)
    : m_Folder(std::move(settings.folder)), m_PieceSize(settings.pieceSize),
      m_PieceDelay(settings.pieceDelay), m_Log(std::move(log)),
      m_Socket(settings.socketPort, std::move(services), std::move(settings.socket)),
      m_Http(CheckedPort(settings.httpPort), false, HttpBoundsOf(std::move(settings.http), m_Log))
{
    // Both port members exist by now; if this throws, their destructors clean them up.
    if (!fs::is_directory(m_Folder))
        throw std::runtime_error(fmt::format("there is no folder {} to serve", m_Folder.string()));
    // Every answer comes from the request's head: files are served to GET requests, any other method is
    // refused, and a body is never read.
    m_Http.Screen([this](const ServedRequest& request) { return std::optional<HttpReply>(Logged(request)); });
}

HttpReply SampleServer::Logged(const ServedRequest& request) const
{
    HttpReply reply = Answer(request);
    if (m_Log)
        m_Log(fmt::format("{} {} {} {}", Engine::Excerpt(request.method), Engine::Excerpt(request.target),
                          reply.status, reply.body.size()));
    return reply;
}

HttpReply SampleServer::Answer(const ServedRequest& request) const
{
    if (request.method != "GET")
        return {.status = mc_NotAllowed, .headers = {{"Allow", "GET"}}};
    ServedFile file = ReadServedFile(m_Folder, request.target);
    if (file.status != mc_Found)
        return {.status = file.status};
    // The query is cut off first, so "/a.txt?v=2" still counts as a text file. The comparison is
    // exact: ".TXT" is served unexpanded.
    if (fs::path(request.target.substr(0, request.target.find('?'))).extension() == ".txt")
        file.content = Expand(std::move(file.content));
    return {.body = std::move(file.content), .pieceSize = m_PieceSize, .pieceDelay = m_PieceDelay};
}

std::string SampleServer::Expand(std::string text) const
{
    // Asks the ports themselves rather than the settings, where 0 may stand for any free port.
    ReplaceAll(text, "@HTTP_ROOT@", HttpRoot());
    ReplaceAll(text, "@SOCKET_HOST@", mc_Host);
    ReplaceAll(text, "@SOCKET_PORT@", std::to_string(SocketPort()));
    return text;
}

} // namespace Orvane::Sample
