#pragma once

#include "engine/net/Tcp.h"
#include "sample/server/BoundedLog.h"
#include "sample/server/SocketService.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

namespace Orvane::Sample
{

/// The bounds of the socket port's connections, and where it logs.
struct SocketPortSettings
{
    /// Calls may come from any of the port's threads at once.
    using Log = std::function<void(std::string_view line)>;

    std::size_t connections = 64;
    /// A net frame's length field above this ends the connection, as does a negative one. The clients'
    /// own frames stay below 4 KiB.
    std::int32_t largestFrame = 64 * 1024;
    std::size_t inboundBytes = std::size_t{256} * 1024;
    std::size_t outboundBytes = std::size_t{1024} * 1024;
    /// A match's client sends a few dozen frames a second; these leave it room to spare.
    double framesPerSecond = 100.0;
    double burstFrames = 200.0;
    /// The clients send a heartbeat every 20 s.
    std::chrono::milliseconds idleTimeout{120'000};
    /// A client joins the field with its first field message (`SocketService::Admits`), not as it connects;
    /// one that no service has taken in by then is closed, also one that a full field keeps waiting for a
    /// place, which comes back to wait again.
    std::chrono::milliseconds joinTimeout{10'000};
    /// What the port refused and whom it slowed or closed: of each cause at most a line a second, which
    /// counts the rest.
    Log log;
};

/// The sample server's socket port on 127.0.0.1. It cuts the byte stream of each connection into whole net
/// frames and hands them, with the arrivals and departures of clients, to its services on one service thread,
/// which also ticks them about every 10 ms. Clients are numbered from 1 in the order of their arrival. What a
/// connection that has left still waits to have served is dropped: the services hear nothing of one that left
/// before they heard it arrive, and of one that they heard arrive nothing more than its departure.
///
/// The port answers every heartbeat frame itself, with a heartbeat frame, so that a client's silence watch
/// sees the connection alive while nothing else goes on. It bounds what each client may cost: connections
/// past `connections` are closed at once, unless one of those open has not been taken in by a service yet
/// (see `SocketService::Admits`): the longest waiting of those is closed instead, so that connections that
/// never join cannot shut out one that does, and each of them is closed after `joinTimeout` anyway. A client
/// that sends faster than `framesPerSecond` is read no faster than that (its own socket then holds it back),
/// and one whose frames wait for the services past `inboundBytes` is not read until they are served; the
/// service thread takes the clients' frames in turn, so that a flood from one does not hold up the others,
/// and hands what the services sent each client during a turn to its writer at once, at the turn's end. A
/// client that does not take what it is sent, past `outboundBytes`, is closed, and so is one that sends
/// nothing, not even a heartbeat, for `idleTimeout`. Together the connections hold at most `connections`
/// times (`largestFrame` + `inboundBytes` + `outboundBytes`): a connection counts against `connections` from
/// its arrival until the services have heard of its departure, so that however fast connections come and go,
/// those open and those whose departure waits for the service thread are together at most `connections`. A
/// newcomer that finds every place taken while some connection is on its way out waits for that place.
class SocketPort
{
public:
    using Services = std::vector<std::unique_ptr<SocketService>>;

    using Settings = SocketPortSettings;

    static constexpr std::chrono::milliseconds mc_TickPeriod{10};
    static constexpr std::uint16_t mc_HeartbeatID = 10000;

    /// Port 0 takes any free one.
    SocketPort(int port, Services services, Settings settings = {});

    /// Refuses further clients, ends every connection and stops the service thread before the services go.
    ~SocketPort();

    SocketPort(const SocketPort&) = delete;
    SocketPort& operator=(const SocketPort&) = delete;

    int Port() const { return m_Listener.Port(); }

    /// The connections that the port holds: those open, and those whose departure the services have not heard
    /// yet.
    std::size_t Held() const;

private:
    struct Client;
    struct Arrival
    {
        SocketService::Send send;
        SocketService::Close close;
    };
    struct Departure
    {
    };
    struct Delivery
    {
        SocketService::Frame frame;
    };
    using Event = std::variant<Arrival, Departure, Delivery>;

    void Listen(const std::stop_token& stop);
    /// Gives a new connection its place and its threads, or closes it; waits while every place is held and
    /// one of them is on its way out.
    void Admit(const std::shared_ptr<Engine::TcpStream>& stream, const std::stop_token& stop);
    /// Closes the connections that no service took in within `joinTimeout`.
    void CloseLingering(std::chrono::steady_clock::time_point now);
    void Read(const std::shared_ptr<Client>& client);
    void Post(const std::shared_ptr<Client>& client, Event event);
    /// After a client's reader has ended: drops what the client still waits to have served, and frees its
    /// place at once if the services never heard of it, or else posts its departure.
    void Leave(const std::shared_ptr<Client>& client);
    /// Frees a client's place, for whoever waits for one.
    void Free(int client);
    void Serve(const std::stop_token& stop);
    void Dispatch(int client, const Event& event);
    /// Hands every client's staged frames to its writer.
    void UnstageAll();
    /// A line that clients can cause, of a kind that `kind` names, and the client that caused it where it
    /// names one.
    void Note(PeerLine kind, std::string_view line, std::optional<int> client = std::nullopt) const;
    /// A line that is written as it is.
    void Write(std::string_view line) const;

    /// Declared first, so that they outlive every thread that calls them.
    const Services m_Services;
    const Settings m_Settings;
    mutable BoundedLog m_Lines;

    /// The events of each client that wait for the service thread, in the order of their arrival.
    std::mutex m_EventLock;
    std::condition_variable_any m_EventPosted;
    std::map<int, std::pair<std::shared_ptr<Client>, std::deque<Event>>> m_Events;

    mutable std::mutex m_ClientLock;
    /// Every connection that the port holds, until the services heard of its departure.
    std::map<int, std::shared_ptr<Client>> m_Clients;
    std::condition_variable_any m_ClientFreed;
    int m_LastClient = 0;
    bool m_Closing = false;

    Engine::TcpListener m_Listener;
    std::jthread m_ServiceThread;
    std::jthread m_ListenThread;
};

} // namespace Orvane::Sample
