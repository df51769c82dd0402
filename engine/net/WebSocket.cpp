/*
 * Runs WebSocket clients on one shared network thread and reports their events on the main thread.
 * A `WebSocket` is a thin front that posts calls to its `Session`, which goes through resolving,
 * connecting and the upgrade, then keeps a read loop, a write queue and a ping timer going.
 * Session state is touched on the network thread alone and so needs no lock; only the count of
 * undelivered bytes is shared, as an atomic. Each pending operation holds a reference to the
 * session, which can therefore outlive its owner, and `Tell` drops events whose owner is gone.
 */
#include "engine/net/WebSocket.h"

#include "engine/base/Console.h"
#include "engine/base/Excerpt.h"
#include "engine/base/MainThread.h"
#include "engine/base/Text.h"

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <concepts>
#include <deque>
#include <thread>

namespace Orvane::Engine
{
namespace
{

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using Tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;
using namespace std::chrono_literals;

constexpr auto HandshakeTimeout = 20s;
// Covers both the writing of what is still queued and the closing handshake.
constexpr auto FarewellTimeout = 2s;
constexpr auto NoLimit = websocket::stream_base::duration::max();
constexpr auto CongestionPause = 20ms;

/// Reading pauses while this much waits for the main thread. A message counts as its size and the overhead.
constexpr std::size_t MaxUndeliveredBytes = 1 << 20;
// Gives small messages a cost too: 4096 empty ones count as 4096 * 256 = 1048576 bytes, exactly
// the limit, and one more pauses the reading.
constexpr std::size_t MessageOverhead = 256;

/// The one thread of all clients, which is joined at exit.
struct Background
{
    asio::io_context context;
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    // Declared last and so destroyed first: the `jthread` asks for the stop and joins while
    // `context` still exists. The work guard keeps `run` from returning when no client has
    // anything pending.
    std::jthread thread{[this](const std::stop_token& stop) {
        const std::stop_callback end(stop, [this] { context.stop(); });
        context.run();
    }};
};

asio::io_context& Context()
{
    static Background background;
    return background.context;
}

struct Address
{
    std::string authority;
    std::string host;
    std::string port;
    std::string target;
};

// Splits "host:8080/chat" after the scheme into authority "host:8080", host "host", port "8080"
// and target "/chat". Without a port it takes 80, and "host?x=1" gets the target "/?x=1", since a
// request target must start with a slash. Spaces and control characters are refused, so none can
// get into the text of the upgrade request.
Address ParseUrl(std::string_view url)
{
    constexpr std::string_view scheme = "ws://";
    const auto isVisible = [](unsigned char character) { return character > ' '; };
    if (!url.starts_with(scheme) || !std::ranges::all_of(url, isVisible))
        throw std::invalid_argument("This is no WebSocket url.");

    url.remove_prefix(scheme.size());
    const std::string_view authority = url.substr(0, url.find_first_of("/?"));
    const std::string_view target = url.substr(authority.size());
    // An authority that ends in a bracket is an IPv6 literal without a port, whose colons must not
    // be taken for the one before a port.
    const std::size_t colon = authority.ends_with(']') ? authority.npos : authority.rfind(':');
    const std::string_view host = Trim(authority.substr(0, colon), "[]");
    const auto port = colon == authority.npos ? 80 : ParseNumber<int>(authority.substr(colon + 1));
    if (host.empty() || !port || !std::in_range<std::uint16_t>(*port))
        throw std::invalid_argument("The url has no valid host and port.");

    return {std::string(authority), std::string(host), std::to_string(*port),
            (target.starts_with('/') ? "" : "/") + std::string(target)};
}

} // namespace

/// The connection. It belongs to the network thread, and lives as long as an operation on it is pending.
class WebSocket::Session : public std::enable_shared_from_this<Session>
{
public:
    struct Message
    {
        std::string bytes;
        bool isText;
    };

    Session(WebSocket& owner, Address address)
        : m_Owner(&owner), m_OwnerLife(owner.Life()), m_Address(std::move(address)),
          m_PingInterval(owner.m_Options.pingInterval), m_IsCongested(owner.m_Options.isCongested)
    {
    }

    /// Calls `method` on the network thread.
    template <class... Args>
    void Post(void (Session::*method)(Args...), Args... args)
    {
        asio::post(Context(), std::bind_front(method, shared_from_this(), std::move(args)...));
    }

    void Open()
    {
        m_Stream.read_message_max(mc_MaxBytes);
        // Limits the handshake, but sets no idle limit and turns off the library's own pings;
        // `AwaitPing` sends them instead.
        m_Stream.set_option(websocket::stream_base::timeout{HandshakeTimeout, NoLimit, false});
        m_Resolver.async_resolve(m_Address.host, m_Address.port, Tcp::resolver::numeric_service,
                                 Then(&Session::Resolved));
    }

    void Send(Message message)
    {
        if (m_Ended)
            return;
        m_OutboxBytes += message.bytes.size() + MessageOverhead;
        if (m_OutboxBytes > mc_MaxBytes)
            return Fail({.reason = "The server does not take what is sent to it."});
        // The message stays in the queue until `Written`, because the write refers to its bytes.
        // Appending to a deque leaves the existing elements in place, so the front remains valid
        // meanwhile.
        m_Outbox.push_back(std::move(message));
        // A size of 1 means that no write was under way. Otherwise `Written` starts the next one,
        // as the stream allows only one write at a time.
        if (m_Outbox.size() == 1)
            WriteNext();
    }

    /// What has been sent still goes out, if the server takes it in time.
    void Close()
    {
        if (m_Ended || !m_Stream.is_open())
            return End();
        m_Closing = true;
        // The ping timer now serves as the deadline. Setting it cancels a pending ping wait, and
        // `m_Closing` keeps `AwaitPing` from arming it again.
        m_PingTimer.expires_after(FarewellTimeout);
        m_PingTimer.async_wait(Then(&Session::Ended));
        // With messages still queued, the write under way leads to the close through `Written` and
        // `WriteNext`.
        if (m_Outbox.empty())
            WriteNext();
    }

private:
    /// A completion that keeps the session alive.
    template <class... Args>
    std::function<void(Args...)> Then(void (Session::*method)(Args...))
    {
        return std::bind_front(method, shared_from_this());
    }

    /// Runs `event` on the main thread, unless the client is gone by then.
    template <std::invocable<WebSocket&> Event>
    void Tell(Event event) const
    {
        MainThread::Post([owner = m_Owner, life = m_OwnerLife, event = std::move(event)] {
            // Checked on the main thread just before the call, not when the event is posted, as
            // the client may be destroyed in between.
            if (life.IsAlive())
                event(*owner);
        });
    }

    bool GoesOn(const ErrorCode& error)
    {
        if (error)
            Fail({.reason = error.message()});
        // Not simply the absence of an error: an operation may complete well after the session has
        // ended, and its handler must stop then too.
        return !m_Ended;
    }

    void Resolved(ErrorCode error, const Tcp::resolver::results_type& peers)
    {
        if (GoesOn(error))
            asio::async_connect(m_Stream.next_layer(), peers, Then(&Session::Connected));
    }

    void Connected(ErrorCode error, const Tcp::endpoint&)
    {
        if (!GoesOn(error))
            return;
        m_Stream.next_layer().set_option(Tcp::no_delay(true), error);
        m_Stream.async_handshake(m_Response, m_Address.authority, m_Address.target, Then(&Session::Upgraded));
    }

    void Upgraded(ErrorCode error)
    {
        // Reports the server's HTTP status. `GoesOn` below then fails a second time, which has no
        // effect because the session has ended by then, and returns false.
        if (error == websocket::error::upgrade_declined)
            Fail({.status = static_cast<int>(m_Response.result_int()),
                  .statusMessage = Excerpt(m_Response.reason())});
        if (!GoesOn(error))
            return;

        Tell([](WebSocket& owner) {
            // Set before the callback, so that `opened` can already send.
            owner.m_Open = true;
            owner.m_Options.opened();
        });
        AwaitPing({});
        ReadNext({});
    }

    void AwaitPing(ErrorCode error)
    {
        // An interval of 0 or less turns pings off. The next wait starts only after the previous
        // ping is written, so pings never overlap.
        if (error || m_Ended || m_Closing || m_PingInterval <= 0ms)
            return;
        m_PingTimer.expires_after(m_PingInterval);
        m_PingTimer.async_wait(Then(&Session::Ping));
    }

    void Ping(ErrorCode error)
    {
        if (!error && !m_Ended && !m_Closing)
            m_Stream.async_ping({}, Then(&Session::AwaitPing));
    }

    void ReadNext(ErrorCode)
    {
        if (m_Ended || m_Closing)
            return;
        // Reading stops while the main thread is behind or the client reports congestion, and the
        // timer asks again every 20 ms. Unread data then stays in the socket, which slows the
        // sender through TCP. `m_IsCongested` is called on the network thread.
        if (*m_Undelivered <= MaxUndeliveredBytes && !(m_IsCongested && m_IsCongested()))
            return m_Stream.async_read(m_Incoming, Then(&Session::Received));
        m_ReadTimer.expires_after(CongestionPause);
        m_ReadTimer.async_wait(Then(&Session::ReadNext));
    }

    void Received(ErrorCode error, std::size_t size)
    {
        if (m_Closing)
            return;
        if (error == websocket::error::closed)
            return ClosedByServer();
        if (!GoesOn(error))
            return;

        *m_Undelivered += size + MessageOverhead;
        // `got_text` describes the message just read, so it is taken before the next read starts.
        Message message{{static_cast<const char*>(m_Incoming.data().data()), size}, m_Stream.got_text()};
        m_Incoming.clear();
        // The count was raised before this post; the other way round, the main thread could
        // subtract first and wrap the unsigned number. Both sides use size plus overhead, so a
        // delivered message leaves nothing behind.
        Tell([undelivered = m_Undelivered, message = std::move(message)](WebSocket& owner) {
            *undelivered -= message.bytes.size() + MessageOverhead;
            if (message.isText)
                owner.m_Options.text(message.bytes);
            else
                owner.m_Options.binary(AsBytes(message.bytes));
        });
        ReadNext({});
    }

    // Once the queue is empty and the session is closing, the close frame goes out, after the last
    // message.
    void WriteNext()
    {
        if (!m_Outbox.empty())
        {
            m_Stream.text(m_Outbox.front().isText);
            m_Stream.async_write(asio::buffer(m_Outbox.front().bytes), Then(&Session::Written));
        }
        else if (m_Closing)
        {
            m_Stream.async_close(websocket::close_code::normal, Then(&Session::Ended));
        }
    }

    void Written(ErrorCode error, std::size_t size)
    {
        // The server's close cancels a write, and the read reports that.
        if (error == asio::error::operation_aborted || !GoesOn(error))
            return;
        m_OutboxBytes -= size + MessageOverhead;
        m_Outbox.pop_front();
        WriteNext();
    }

    void ClosedByServer()
    {
        // A close frame without a status code is reported as the code that stands for none, 1005.
        constexpr std::uint16_t noStatusReceived = 1005;
        Tell([farewell = m_Stream.reason()](WebSocket& owner) {
            owner.m_Open = false;
            owner.m_Options.closed(farewell.code == websocket::close_code::none ? noStatusReceived
                                                                                : farewell.code,
                                   std::string(farewell.reason.data(), farewell.reason.size()));
        });
        End();
    }

    // Reports at most one failure: whatever fails after `End`, including the operations that it
    // cancels, returns at the first check.
    void Fail(WebSocketError error)
    {
        if (m_Ended)
            return;
        Tell([error = std::move(error)](WebSocket& owner) {
            owner.m_Open = false;
            owner.m_Options.failed(error);
        });
        End();
    }

    void Ended(ErrorCode) { End(); }

    // May run more than once, for instance when the close completes and the cancelled deadline
    // timer then calls `Ended` too. Cancelled operations still complete with an error, and release
    // the session as their handlers go.
    void End()
    {
        m_Ended = true;
        m_Resolver.cancel();
        m_PingTimer.cancel();
        m_ReadTimer.cancel();
        m_Stream.set_option(websocket::stream_base::timeout{NoLimit, NoLimit, false});
        ErrorCode ignored;
        m_Stream.next_layer().close(ignored);
    }

    WebSocket* const m_Owner;
    const LifeToken m_OwnerLife;
    const Address m_Address;
    const std::chrono::milliseconds m_PingInterval;
    const std::function<bool()> m_IsCongested;
    // Shared with the posted events, which may run after the session is gone.
    const std::shared_ptr<std::atomic<std::size_t>> m_Undelivered =
        std::make_shared<std::atomic<std::size_t>>();

    Tcp::resolver m_Resolver{Context()};
    // The `false` leaves out support for compressed messages.
    websocket::stream<Tcp::socket, false> m_Stream{Context()};
    asio::steady_timer m_PingTimer{Context()};
    asio::steady_timer m_ReadTimer{Context()};
    websocket::response_type m_Response;
    boost::beast::flat_buffer m_Incoming;
    std::deque<Message> m_Outbox;
    std::size_t m_OutboxBytes = 0;
    bool m_Closing = false;
    bool m_Ended = false;
};

WebSocket::WebSocket(std::string_view url, WebSocketOptions options)
    : m_Options(std::move(options)), m_Session(std::make_shared<Session>(*this, ParseUrl(url)))
{
    m_Session->Post(&Session::Open);
}

WebSocket::~WebSocket()
{
    // An exception that left the destructor would end the program. The posted call holds its own
    // reference, so the session can say goodbye after `m_Session` is gone.
    try
    {
        m_Session->Post(&Session::Close);
    }
    catch (const std::exception& error)
    {
        Console::Error(std::string("A web socket cannot close: ") + error.what());
    }
}

void WebSocket::SendText(std::string_view message)
{
    // Messages sent before `opened` or after the end are dropped without an error.
    if (m_Open)
        m_Session->Post(&Session::Send, Session::Message{std::string(message), true});
}

void WebSocket::SendBinary(std::span<const std::uint8_t> message)
{
    if (m_Open)
        m_Session->Post(&Session::Send, Session::Message{std::string(AsText(message)), false});
}

} // namespace Orvane::Engine
