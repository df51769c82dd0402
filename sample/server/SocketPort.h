#pragma once

#include "engine/net/Tcp.h"
#include "sample/server/SocketService.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

namespace Orvane::Sample
{

/// The sample server's socket port on 127.0.0.1. It cuts the byte stream of each connection into whole net
/// frames and hands them, with the arrivals and departures of clients, to its services on one service thread,
/// which also ticks them about every 10 ms. Clients are numbered from 1 in the order of their arrival.
class SocketPort
{
public:
    using Services = std::vector<std::unique_ptr<SocketService>>;

    /// A net frame's length field above this ends the connection, as does a negative one.
    static constexpr std::int32_t mc_LargestLength = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds mc_TickPeriod{10};

    /// Port 0 takes any free one.
    SocketPort(int port, Services services);

    /// Refuses further clients, ends every connection and stops the service thread before the services go.
    ~SocketPort();

    SocketPort(const SocketPort&) = delete;
    SocketPort& operator=(const SocketPort&) = delete;

    int Port() const { return m_Listener.Port(); }

private:
    struct Client;
    struct Arrival
    {
        int client;
        SocketService::Send send;
    };
    struct Departure
    {
        int client;
    };
    struct Delivery
    {
        int client;
        SocketService::Frame frame;
    };
    using Event = std::variant<Arrival, Departure, Delivery>;

    void Listen();
    void Read(const std::shared_ptr<Client>& client);
    void Post(Event event);
    void Serve(const std::stop_token& stop);
    void Dispatch(const Event& event);

    /// Declared first, so that they outlive every thread that calls them.
    const Services m_Services;

    std::mutex m_EventLock;
    std::condition_variable_any m_EventPosted;
    std::deque<Event> m_Events;

    std::mutex m_ClientLock;
    std::map<int, std::shared_ptr<Client>> m_Clients;
    int m_LastClient = 0;
    bool m_Closing = false;

    Engine::TcpListener m_Listener;
    std::jthread m_ServiceThread;
    std::jthread m_ListenThread;
};

} // namespace Orvane::Sample
