#include "sample/server/SocketPort.h"

#include "engine/base/TokenBucket.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace Orvane::Sample
{

using namespace Engine;

namespace
{

using namespace Engine;

using Frame = SocketService::Frame;
using Clock = std::chrono::steady_clock;

constexpr std::size_t mc_HeaderSize = 4;
/// A length that counts the message id and nothing more: shorter frames are dropped unread.
constexpr std::int32_t mc_ShortestLength = 2;
/// The frames of one client that the service thread takes before it turns to the next client.
constexpr std::size_t mc_FramesPerTurn = 4;
/// A client that takes nothing of what it is sent for this long is gone.
constexpr std::chrono::milliseconds mc_SendTimeout{30'000};
/// The most that one write to a client gathers of the frames that wait for it.
constexpr std::size_t mc_WriteSize = std::size_t{64} * 1024;
/// How long a reader that waits sleeps before it looks again whether its connection was closed meanwhile.
constexpr std::chrono::milliseconds mc_WaitStep{10};
/// How long the port waits before it tries again to take a connection that it could not take.
constexpr std::chrono::milliseconds mc_AcceptPause{100};

double SecondsOf(Clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

/// The heartbeat frame: message id 10000 with an empty body.
const Frame& HeartbeatFrame()
{
    static const Frame heartbeat{0x02, 0x00, 0x00, 0x00, 0x10, 0x27};
    return heartbeat;
}

bool IsHeartbeat(const Frame& frame)
{
    return frame == HeartbeatFrame();
}

/// Gathers the bytes of one connection and cuts whole net frames from them, however they were split.
class FrameCutter
{
public:
    explicit FrameCutter(std::int32_t largest) : m_Largest(largest) {}

    /// False when a length field ends the connection; `length` then holds it.
    bool Append(std::span<const std::uint8_t> bytes, std::vector<Frame>& frames, std::int32_t& length)
    {
        m_Pending.insert(m_Pending.end(), bytes.begin(), bytes.end());
        std::size_t start = 0;
        while (m_Pending.size() - start >= mc_HeaderSize)
        {
            length = LengthAt(start);
            if (length < 0 || length > m_Largest)
                return false;
            const std::size_t whole = mc_HeaderSize + static_cast<std::size_t>(length);
            if (m_Pending.size() - start < whole)
                break;
            if (length >= mc_ShortestLength)
                frames.emplace_back(m_Pending.begin() + static_cast<std::ptrdiff_t>(start),
                                    m_Pending.begin() + static_cast<std::ptrdiff_t>(start + whole));
            start += whole;
        }
        m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(start));
        return true;
    }

private:
    std::int32_t LengthAt(std::size_t offset) const
    {
        std::uint32_t length = 0;
        for (std::size_t index = 0; index < mc_HeaderSize; ++index)
            length |= std::uint32_t{m_Pending[offset + index]} << (8 * index);
        std::int32_t signedLength = 0;
        std::memcpy(&signedLength, &length, sizeof length);
        return signedLength;
    }

    const std::int32_t m_Largest;
    std::vector<std::uint8_t> m_Pending;
};

/// Lets a client's frames through at a steady rate, with a burst: how long the next frame has to wait.
class RateGate
{
public:
    RateGate(double perSecond, double burst) : m_Bucket(perSecond, burst, Seconds(Clock::now())) {}

    Clock::duration Take(Clock::time_point now)
    {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(m_Bucket.Take(Seconds(now))));
    }

private:
    static double Seconds(Clock::time_point at)
    {
        return std::chrono::duration<double>(at.time_since_epoch()).count();
    }

    TokenBucket m_Bucket;
};

} // namespace

/// One connection, with the frames that wait to be written to it and the account of those that wait for the
/// services.
struct SocketPort::Client
{
    int id = 0;
    std::shared_ptr<TcpStream> stream;
    const SocketPort* port = nullptr;
    std::mutex lock;
    std::condition_variable_any changed;
    std::deque<Frame> outbox;
    std::size_t outboxBytes = 0;
    /// What the services sent it during the current turn of the service thread, which goes to the outbox
    /// in one piece at the turn's end: a turn may send a client many small frames, and its writer is woken
    /// once for them all rather than once for each.
    Frame staged;
    std::size_t inboundBytes = 0;
    Clock::time_point arrived;
    /// A service has taken it in.
    std::atomic<bool> admitted = false;
    /// Closed, by the port or by its peer: it is on its way out.
    std::atomic<bool> shut = false;
    /// The services heard of its arrival; for the service thread alone.
    bool heard = false;
    std::jthread reader;
    std::jthread writer;

    /// Closes the connection, and logs why the first time; `kind` names the cause.
    void Shut(PeerLine kind, std::string_view reason)
    {
        if (!shut.exchange(true))
            port->Note(kind, fmt::format("SocketPort closed client {}: {}", id, reason));
        stream->Close();
        changed.notify_all();
    }

    void Queue(Frame frame)
    {
        {
            const std::scoped_lock hold(lock);
            if (stream->IsClosed())
                return;
            if (outboxBytes + frame.size() <= port->m_Settings.outboundBytes)
            {
                outboxBytes += frame.size();
                outbox.push_back(std::move(frame));
                changed.notify_all();
                return;
            }
        }
        Shut(PeerLine::ClosedSlow, fmt::format("it takes what it is sent too slowly: {} bytes wait for it",
                                               port->m_Settings.outboundBytes));
    }

    /// For the service thread alone. What is sent to a closed connection is dropped at once.
    void Stage(Frame frame)
    {
        if (stream->IsClosed())
            return;
        if (staged.empty())
            staged = std::move(frame);
        else
            staged.insert(staged.end(), frame.begin(), frame.end());
    }

    /// Hands what the turn staged to the writer; for the service thread alone.
    void Unstage()
    {
        if (!staged.empty())
            Queue(std::exchange(staged, {}));
    }

    void Write(const std::stop_token& stop)
    {
        std::vector<std::uint8_t> bytes;
        try
        {
            while (true)
            {
                // What waits goes out in few writes, of a bounded size each.
                bytes.clear();
                {
                    std::unique_lock hold(lock);
                    if (!changed.wait(hold, stop, [this] { return !outbox.empty(); }))
                        return;
                    while (!outbox.empty() &&
                           (bytes.empty() || bytes.size() + outbox.front().size() <= mc_WriteSize))
                    {
                        bytes.insert(bytes.end(), outbox.front().begin(), outbox.front().end());
                        outbox.pop_front();
                    }
                }
                stream->Write(bytes);
                const std::scoped_lock hold(lock);
                outboxBytes -= bytes.size();
            }
        }
        catch (const TcpError& error)
        {
            if (!error.IsCancelled() && !stream->IsClosed())
                Shut(PeerLine::ClosedWrite, fmt::format("writing to it failed: {}", error.what()));
            stream->Close();
        }
    }

    /// Waits until a frame of `size` bytes fits beside those that wait for the services, and counts it; false
    /// once the connection is closed.
    bool Charge(std::size_t size, std::size_t bound)
    {
        std::unique_lock hold(lock);
        while (inboundBytes > 0 && inboundBytes + size > bound)
        {
            if (stream->IsClosed())
                return false;
            changed.wait_for(hold, mc_WaitStep);
        }
        inboundBytes += size;
        return !stream->IsClosed();
    }

    void Release(std::size_t size)
    {
        {
            const std::scoped_lock hold(lock);
            inboundBytes -= std::min(size, inboundBytes);
        }
        changed.notify_all();
    }

    /// Waits in steps, so that closing the connection ends the wait; false once it is closed.
    bool Pause(Clock::duration duration) const
    {
        const Clock::time_point end = Clock::now() + duration;
        while (!stream->IsClosed())
        {
            const Clock::time_point now = Clock::now();
            if (now >= end)
                return true;
            std::this_thread::sleep_for(std::min<Clock::duration>(end - now, mc_WaitStep));
        }
        return false;
    }
};

SocketPort::SocketPort(int port, Services services, Settings settings)
    : m_Services(std::move(services)), m_Settings(std::move(settings)),
      m_Lines([this](std::string_view line) { Write(line); }), m_Listener(port, TcpListener::Scope::Loopback),
      m_ServiceThread([this](const std::stop_token& stop) { Serve(stop); }),
      m_ListenThread([this](const std::stop_token& stop) { Listen(stop); })
{
}

SocketPort::~SocketPort()
{
    m_ListenThread.request_stop();
    m_Listener.Close();
    m_ListenThread.join();

    std::map<int, std::shared_ptr<Client>> clients;
    {
        const std::scoped_lock lock(m_ClientLock);
        m_Closing = true;
        clients.swap(m_Clients);
    }
    for (const auto& [id, client] : clients)
    {
        client->shut = true;
        client->stream->Close();
        client->changed.notify_all();
    }
    for (const auto& [id, client] : clients)
    {
        client->reader = {};
        client->writer = {};
    }
    m_ServiceThread = {};
}

void SocketPort::Note(PeerLine kind, std::string_view line, std::optional<int> client) const
{
    m_Lines.Write(kind, line, SecondsOf(Clock::now()), client);
}

void SocketPort::Write(std::string_view line) const
{
    if (m_Settings.log)
        m_Settings.log(line);
    else
        fmt::print(stderr, "{}\n", line);
}

void SocketPort::Listen(const std::stop_token& stop)
{
    const TcpOptions options{.sendTimeout = mc_SendTimeout, .receiveTimeout = m_Settings.idleTimeout};
    bool starved = false;
    while (!stop.stop_requested())
    {
        std::shared_ptr<TcpStream> stream;
        try
        {
            stream = m_Listener.Accept(options);
        }
        catch (const TcpError& error)
        {
            if (error.IsCancelled())
                return;
            // The client that could not be taken waits in the listener's queue: it is taken once the port
            // tries again and finds what it lacked. The port says so once for each shortage, and for every
            // other failure.
            if (!error.IsShortage() || !std::exchange(starved, true))
                Note(PeerLine::PortCannotAccept,
                     fmt::format("SocketPort cannot take a connection: {}; it tries again every {} ms",
                                 error.what(), mc_AcceptPause.count()));
            std::mutex pause;
            std::unique_lock hold(pause);
            std::condition_variable_any().wait_for(hold, stop, mc_AcceptPause, [] { return false; });
            continue;
        }
        if (std::exchange(starved, false))
            Note(PeerLine::PortAcceptsAgain, "SocketPort takes connections again");
        Admit(stream, stop);
    }
}

std::size_t SocketPort::Held() const
{
    const std::scoped_lock lock(m_ClientLock);
    return m_Clients.size();
}

void SocketPort::Admit(const std::shared_ptr<TcpStream>& stream, const std::stop_token& stop)
{
    std::unique_lock lock(m_ClientLock);
    while (!m_Closing && m_Clients.size() >= m_Settings.connections)
    {
        Client* waiting = nullptr;
        bool leaving = false;
        for (const auto& [id, client] : m_Clients)
        {
            leaving = leaving || client->shut;
            if (!waiting && !client->shut && !client->admitted)
                waiting = client.get();
        }
        if (waiting)
        {
            // Places held by connections that no service took in never shut out one that may be: the longest
            // waiting of them makes room.
            waiting->Shut(PeerLine::Evicted,
                          fmt::format("its place went to a new connection, and it had not joined in {} ms",
                                      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                                            waiting->arrived)
                                          .count()));
        }
        else if (!leaving)
        {
            // The protocol has no word for it: the client sees its connection end at once.
            stream->Close();
            Note(PeerLine::PortRefused,
                 fmt::format("SocketPort refused a connection: {} are open, the most it takes",
                             m_Settings.connections));
            return;
        }
        // A closed connection's place is free once its reader has ended and the services heard of its
        // departure, which is the service thread's next turn at the latest; the newcomers wait in the
        // listener's queue meanwhile.
        const std::size_t held = m_Clients.size();
        if (!m_ClientFreed.wait(lock, stop, [&] { return m_Closing || m_Clients.size() < held; }))
            return;
    }
    if (m_Closing)
        return;
    auto client = std::make_shared<Client>();
    client->stream = stream;
    client->port = this;
    client->id = ++m_LastClient;
    client->arrived = Clock::now();
    try
    {
        // The writer is joined by the client's last holder, so it must not be one itself.
        client->writer =
            std::jthread([raw = client.get()](const std::stop_token& stop) { raw->Write(stop); });
        client->reader = std::jthread([this, client] { Read(client); });
    }
    catch (const std::system_error& error)
    {
        // Without its threads the connection cannot be served: it ends, and the port goes on.
        client->Shut(PeerLine::Threadless, fmt::format("the port has no thread for it: {}", error.what()));
        client->writer = {};
        return;
    }
    m_Clients.emplace(client->id, client);
}

void SocketPort::CloseLingering(Clock::time_point now)
{
    const std::scoped_lock lock(m_ClientLock);
    for (const auto& [id, client] : m_Clients)
    {
        if (!client->admitted && !client->shut && now - client->arrived >= m_Settings.joinTimeout)
            client->Shut(PeerLine::Unjoined,
                         fmt::format("it did not join within {} ms", m_Settings.joinTimeout.count()));
    }
}

void SocketPort::Read(const std::shared_ptr<Client>& client)
{
    const std::weak_ptr<Client> weak = client;
    Post(client, Arrival{[weak](Frame frame) {
                             if (const std::shared_ptr<Client> receiver = weak.lock())
                                 receiver->Stage(std::move(frame));
                         },
                         [weak](std::string_view reason) {
                             if (const std::shared_ptr<Client> closed = weak.lock())
                                 closed->Shut(PeerLine::ClosedByService, reason);
                         }});
    FrameCutter cutter(m_Settings.largestFrame);
    RateGate gate(m_Settings.framesPerSecond, m_Settings.burstFrames);
    std::array<std::uint8_t, 4096> buffer;
    std::vector<Frame> frames;
    try
    {
        while (const std::size_t count = client->stream->Read(buffer))
        {
            std::int32_t length = 0;
            const bool sound = cutter.Append(std::span(buffer).first(count), frames, length);
            for (Frame& frame : frames)
            {
                const Clock::time_point now = Clock::now();
                if (const Clock::duration wait = gate.Take(now); wait > Clock::duration::zero())
                {
                    Note(PeerLine::Slowed,
                         fmt::format("SocketPort reads client {} no faster than {} frames a second: it sends "
                                     "more, and a frame of it is held back",
                                     client->id, m_Settings.framesPerSecond),
                         client->id);
                    if (!client->Pause(wait))
                        break;
                }
                if (IsHeartbeat(frame))
                {
                    client->Queue(HeartbeatFrame());
                    continue;
                }
                if (!client->Charge(frame.size(), m_Settings.inboundBytes))
                    break;
                Post(client, Delivery{std::move(frame)});
            }
            frames.clear();
            if (!sound)
            {
                client->Shut(PeerLine::BadFrame, fmt::format("a frame's length of {} is outside 0 to {}",
                                                             length, m_Settings.largestFrame));
                break;
            }
        }
    }
    catch (const TcpError& error)
    {
        if (error.code() == std::errc::timed_out)
            client->Shut(
                PeerLine::Idle,
                fmt::format(
                    "it sent nothing for {} s",
                    std::chrono::duration_cast<std::chrono::seconds>(m_Settings.idleTimeout).count()));
        // Otherwise the client has gone, or the port is closing.
    }
    client->shut = true;
    client->stream->Close();
    client->changed.notify_all();
    {
        const std::scoped_lock lock(m_ClientLock);
        if (const auto found = m_Clients.find(client->id); found != m_Clients.end())
        {
            // Threads cannot join themselves; the writer ends with the closed stream and the last holder
            // joins it.
            found->second->reader.detach();
            found->second->writer.request_stop();
        }
    }
    Leave(client);
}

void SocketPort::Leave(const std::shared_ptr<Client>& client)
{
    bool unheard = false;
    {
        const std::scoped_lock lock(m_EventLock);
        auto& [holder, events] = m_Events[client->id];
        holder = client;
        // Its arrival is the first of its events: while that waits, the services have not heard of it and
        // hear nothing of it now; otherwise they hear that it left, and nothing of what it sent and they have
        // not taken yet.
        unheard = !events.empty() && std::holds_alternative<Arrival>(events.front());
        events.clear();
        if (unheard)
            m_Events.erase(client->id);
        else
            events.push_back(Departure{});
    }
    if (unheard)
        Free(client->id);
    else
        m_EventPosted.notify_one();
}

void SocketPort::Free(int client)
{
    {
        const std::scoped_lock lock(m_ClientLock);
        m_Clients.erase(client);
    }
    m_ClientFreed.notify_all();
}

void SocketPort::Post(const std::shared_ptr<Client>& client, Event event)
{
    {
        const std::scoped_lock lock(m_EventLock);
        auto& [holder, events] = m_Events[client->id];
        holder = client;
        events.push_back(std::move(event));
    }
    m_EventPosted.notify_one();
}

void SocketPort::Serve(const std::stop_token& stop)
{
    const Clock::time_point start = Clock::now();
    Clock::time_point nextTick = start + mc_TickPeriod;
    std::vector<std::pair<std::shared_ptr<Client>, Event>> turn;
    while (!stop.stop_requested())
    {
        {
            std::unique_lock lock(m_EventLock);
            m_EventPosted.wait_until(lock, stop, nextTick, [this] { return !m_Events.empty(); });
            // A few events of every client in turn: one that floods waits behind the others, not they behind
            // it.
            for (auto entry = m_Events.begin(); entry != m_Events.end();)
            {
                auto& [client, events] = entry->second;
                for (std::size_t taken = 0; taken < mc_FramesPerTurn && !events.empty(); ++taken)
                {
                    turn.emplace_back(client, std::move(events.front()));
                    events.pop_front();
                }
                entry = events.empty() ? m_Events.erase(entry) : std::next(entry);
            }
        }
        for (const auto& [client, event] : turn)
        {
            if (stop.stop_requested())
                return;
            if (std::holds_alternative<Departure>(event))
            {
                // Its place is free before anyone hears that it left, so that they can rely on that.
                Free(client->id);
                if (client->heard)
                    Dispatch(client->id, event);
                continue;
            }
            // Nothing is served of a connection that was closed, by its peer or by the port, meanwhile.
            if (client->stream->IsClosed())
                continue;
            client->heard = client->heard || std::holds_alternative<Arrival>(event);
            Dispatch(client->id, event);
            if (const auto* delivery = std::get_if<Delivery>(&event))
            {
                client->Release(delivery->frame.size());
                if (const int id = client->id; !client->admitted)
                    client->admitted = std::ranges::any_of(
                        m_Services, [id](const auto& service) { return service->Admits(id); });
            }
        }
        // What the turn held of clients that have left goes now, their sockets with them.
        turn.clear();
        UnstageAll();

        const Clock::time_point now = Clock::now();
        if (now < nextTick)
            continue;
        CloseLingering(now);
        m_Lines.Flush(SecondsOf(now));
        const double seconds = std::chrono::duration<double>(now - start).count();
        for (const std::unique_ptr<SocketService>& service : m_Services)
        {
            try
            {
                service->Tick(seconds);
            }
            catch (const std::exception& error)
            {
                Note(PeerLine::TickFailed,
                     fmt::format("SocketPort: a service failed to tick: {}", error.what()));
            }
        }
        UnstageAll();
        nextTick = std::max(nextTick + mc_TickPeriod, now);
    }
}

void SocketPort::UnstageAll()
{
    std::vector<std::shared_ptr<Client>> clients;
    {
        const std::scoped_lock lock(m_ClientLock);
        clients.reserve(m_Clients.size());
        for (const auto& [id, client] : m_Clients)
            clients.push_back(client);
    }
    for (const std::shared_ptr<Client>& client : clients)
        client->Unstage();
}

void SocketPort::Dispatch(int client, const Event& event)
{
    for (const std::unique_ptr<SocketService>& service : m_Services)
    {
        try
        {
            if (const auto* arrival = std::get_if<Arrival>(&event))
                service->Connected(client, arrival->send, arrival->close);
            else if (std::holds_alternative<Departure>(event))
                service->Disconnected(client);
            else if (const auto* delivery = std::get_if<Delivery>(&event))
                service->Received(client, delivery->frame);
        }
        catch (const std::exception& error)
        {
            Note(PeerLine::ServiceFailed, fmt::format("SocketPort: a service failed: {}", error.what()));
        }
    }
}

} // namespace Orvane::Sample
