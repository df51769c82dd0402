#pragma once

#include "sample/server/CutEnd.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Sample
{

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct ServedRequest
{
    std::string method;
    std::string target; ///< The path and the query, as sent.
    HttpFields headers; ///< In the order in which they came.
    std::string body;

    std::optional<std::string> Header(std::string_view name) const;
};

/// What a folder serves at a request's target: the bytes of the file it names, or the status that says why
/// there are none: 404 for anything but a file below the folder, 503 while the system lacks the descriptors
/// or the memory to read it, and 500 for any other failure to read it.
struct ServedFile
{
    int status = 200;
    std::string content{};
};

ServedFile ReadServedFile(const std::filesystem::path& folder, std::string_view target);

/// An answer, and the manner in which it is given. A reply of status 200 honours a "Range" header.
struct HttpReply
{
    int status = 200;
    /// Announces no length and sends the body again and again until the client goes away.
    bool endless = false;
    /// Announces no length and sends the body in chunks, of `pieceSize` bytes where that is set.
    bool chunked = false;
    std::string body{};
    HttpFields headers{};

    std::chrono::milliseconds delay{}; ///< Before the first byte.
    std::size_t pieceSize = 0;         ///< Writes the body in pieces of this size; 0 writes it at once.
    std::chrono::milliseconds pieceDelay{};

    /// Announces the whole body, but ends the connection after this many bytes of it, as `cut` says.
    std::optional<std::size_t> cutAfter{};
    CutEnd cut = CutEnd::Close;
};

/// What a `LoopbackHttpServer` lets its connections cost, and where it says what it refused.
struct HttpBounds
{
    /// Calls may come from any of the server's threads at once.
    using Log = std::function<void(std::string_view line)>;

    /// Connections past this are closed at once.
    std::size_t connections = 64;
    /// A request's header that has not arrived whole this long after the connection opened, or after the last
    /// answer on it, ends the connection.
    std::chrono::milliseconds headerTimeout{5'000};
    /// A body that is read, or an answer that is written, and moves no byte for this long ends the
    /// connection.
    std::chrono::milliseconds transferTimeout{30'000};
    /// The connections it refused and the failures of its port, at most a line a second; optional.
    Log log{};
};

/// An HTTP server on 127.0.0.1. It serves from threads of its own, so it also answers a caller that blocks,
/// and every operation may be called at any time.
class LoopbackHttpServer
{
public:
    /// Runs on a thread of the server.
    using Handler = std::function<HttpReply(const ServedRequest&)>;
    /// Sees each request before its body is read, and the body empty: a reply that it gives is sent at once.
    /// A request that has a body leaves it unread, and its connection is closed after the reply. Runs on a
    /// thread of the server.
    using Screener = std::function<std::optional<HttpReply>(const ServedRequest&)>;

    /// Port 0 takes any free one. A server that runs for long can leave `keepRequests` off; `Requests` is
    /// then empty.
    explicit LoopbackHttpServer(std::uint16_t port = 0, bool keepRequests = true, HttpBounds bounds = {});
    ~LoopbackHttpServer();

    std::uint16_t Port() const;

    /// "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path = "/") const;

    /// Answers the requests whose path begins with `prefix`. The latest matching route wins; without one the
    /// answer is 404.
    void Route(std::string prefix, Handler handler);
    void Serve(std::string prefix, HttpReply reply);

    /// Replaces the screener; by default every request is read whole. A request whose header asks the
    /// connection to close is answered and the connection closed after it.
    void Screen(Screener screener);

    /// Serves the files of `folder` under `prefix`, in the manner of `manner`.
    void ServeFolder(const std::string& prefix, const std::string& folder, const HttpReply& manner = {});

    /// Every request so far, in order of arrival.
    std::vector<ServedRequest> Requests() const;
    std::vector<std::string> Targets() const;

private:
    class Implementation;
    std::unique_ptr<Implementation> m_Implementation;
};

} // namespace Orvane::Sample
