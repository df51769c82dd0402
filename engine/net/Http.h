#pragma once

#include "engine/base/Action.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

struct HttpHeader
{
    std::string name;
    std::string value;
};

struct HttpResponse
{
    int status = 0;
    std::string statusMessage;
    std::int64_t contentLength = -1; ///< As the server announces it; -1 when it does not.
    std::string body;

    bool IsSuccess() const { return (status >= 200 && status <= 299) || status == 304; }
};

enum class HttpMethod
{
    Get,
    Post,
    Put,
};

/// The first and the last byte wanted.
struct HttpRange
{
    std::int64_t first = 0;
    std::int64_t last = 0;
};

struct HttpRequest
{
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::vector<HttpHeader> headers{}; ///< Sent in this order.
    std::string body{};
    std::optional<HttpRange> range{};
    bool keepAlive = true;
    bool disableCache = false; ///< Asks the caches on the way for a fresh copy.

    /// In seconds of real time; 0 sets no limit.
    float connectTimeout = 20.0f;
    float timeout = 0.0f;
    /// How long the transfer may go on without a byte arriving, while the client's speed floor is off.
    float stallTimeout = 60.0f;

    /// The most bytes of a body that `HttpResponse::body` may hold; 0 takes `Http::BodyLimit()`. A longer
    /// body, or one announced as longer, ends the transfer with `HttpFault::TooLarge`. A receiver's bodies
    /// are not held and so not limited here.
    std::int64_t bodyLimit = 0;

    /// Ends the transfer as soon as the status and the length are known.
    bool skipBody = false;

    /// Takes the body of a successful response piece by piece, in place of `HttpResponse::body`. It runs on
    /// the transferring thread; an exception ends the transfer with `HttpFault::Receiver`.
    std::function<void(const HttpResponse& head, std::string_view piece)> receiver{};
    /// The body of a PUT, read piece by piece on the transferring thread in place of `body`: it fills the
    /// buffer and returns how much it wrote, 0 at the end. An exception ends the transfer with
    /// `HttpFault::Receiver`.
    std::function<std::size_t(char* buffer, std::size_t size)> source{};
    std::int64_t sourceLength = -1; ///< The length of what `source` gives; -1 when it is not known.
    /// Hears the bytes of the body sent so far, on the transferring thread.
    std::function<void(std::int64_t sent)> sent{};
};

enum class HttpState
{
    Finished, ///< A whole response has arrived, whatever its status.
    Error,
    Aborted,
    ConnectionTimedOut,
    TimedOut,
};

/// What lies behind `HttpState::Error`.
enum class HttpFault
{
    None,
    InvalidRequest, ///< No http or https url, or a line break in a header.
    Unreachable,    ///< The name does not resolve, or nobody accepts the connection.
    CutOff,
    Receiver,
    TooLarge, ///< The body is longer than the request's limit of bytes held in memory.
    TooSlow,  ///< The transfer stayed below the client's speed floor.
    Refused,  ///< A redirect that the client does not follow, such as one from https to http.
    Other,
    /// The server's certificate was refused: no authority of the system's store signed it, or it names
    /// another host. The first of these in a run is also told on the terminal, with the reason.
    Untrusted,
};

struct HttpResult
{
    std::string url;
    HttpState state = HttpState::Error;
    HttpFault fault = HttpFault::None;
    std::string error;                    ///< Says what went wrong, in every state but `Finished`.
    std::exception_ptr receiverException; ///< Set with `HttpFault::Receiver`.
    std::optional<HttpResponse> response; ///< Present in the state `Finished` alone.

    bool IsSuccess() const { return response && response->IsSuccess(); }

    /// The error, or else the status and its message.
    std::string Summary() const;
};

/// Bytes a second that a transfer must reach on average over a span of seconds; a transfer that stays below
/// it for a whole span ends with `HttpFault::TooSlow`. A floor of 0 bytes switches it off.
struct HttpSpeedFloor
{
    std::int64_t bytesPerSecond = 0;
    float seconds = 0.0f;
};

/// The HTTP client. It speaks http and https only, verifies certificates and follows redirects, never from
/// https to http; it logs every redirect with both addresses.
class Http
{
public:
    using Finished = Action<const HttpResult&>;

    /// Receives the bytes of the body that have arrived and its whole length, which is 0 while unknown.
    using Progress = Action<std::int64_t, std::int64_t>;

    /// Starts a request from any thread. The callbacks run on the main thread in a later frame, `finished`
    /// once and last. `request_stop()` on the result aborts the request.
    static std::stop_source Send(HttpRequest request, Finished finished, Progress progress = {});

    /// Carries a request out on the calling thread, which should be a worker; `progress` runs there too.
    static HttpResult Perform(HttpRequest request, const std::stop_token& stop = {}, Progress progress = {});

    /// Requests of `Send` beyond this number wait for a free connection.
    static int MaxConnectionsPerServer();
    static void SetMaxConnectionsPerServer(int count);

    /// The most bytes of a body held in memory for a request that sets no limit of its own; by default a few
    /// MiB, which texts and catalogs fit.
    static std::int64_t BodyLimit();
    static void SetBodyLimit(std::int64_t bytes);

    /// Applies to the transfers that start afterwards. By default 1 KiB a second over 30 seconds, which a
    /// phone on a bad network still passes.
    static HttpSpeedFloor SpeedFloor();
    static void SetSpeedFloor(HttpSpeedFloor floor);

    /// Whether the client follows a redirect from `from` to `to`: only to http or https, and never from https
    /// to anything else.
    static bool MayRedirect(std::string_view from, std::string_view to);

    /// The host part of an absolute URL; nothing when the text is no such URL or names no host.
    static std::optional<std::string> HostOf(std::string_view url);
};

} // namespace Orvane::Engine
