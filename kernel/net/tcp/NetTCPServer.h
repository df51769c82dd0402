#pragma once

#include "engine/base/Action.h"
#include "kernel/net/tcp/ConnectionState.h"
#include "kernel/net/tcp/NetTCPBase.h"

#include <string>
#include <unordered_map>

namespace Orvane
{

/// A TCP server that exchanges whole messages with its clients, in the format of `NetTCPClient`. Each
/// connection has threads of its own; `Tick` hands what arrived to the callbacks on the owner's thread, which
/// is also the one thread for the other operations. Connections are numbered from 1.
class NetTCPServer final : public NetTCPBase
{
public:
    int sendQueueLimit = 10000;
    int receiveQueueLimit = 10000;

    Engine::Action<int, const std::string&> onConnected;
    /// The bytes are valid during the call only.
    Engine::Action<int, std::span<const std::uint8_t>> onData;
    Engine::Action<int> onDisconnected;

    explicit NetTCPServer(int maxMessageSize);
    ~NetTCPServer();

    /// Listens on every local address. False while listening already; port 0 takes any free one.
    bool Start(int port);
    void Stop();

    /// The port being listened on, once the listener is up; 0 before.
    int Port() const { return m_Port.load(); }

    /// Queues one message. False for an unknown connection, an empty message or one above the maximum size,
    /// and for a full send pipe, which also ends that connection.
    bool Send(int connectionID, std::span<const std::uint8_t> segment);
    bool DisconnectClient(int connectionID);

    /// The peer's IP address; "Unknown" when the socket fails, "Disposed" when it is closed, and empty for an
    /// unknown connection.
    std::string GetClientAddress(int connectionID) const;

    /// Delivers up to `processLimit` events and gives the number still queued. A connection is forgotten when
    /// its `onDisconnected` has run.
    int Tick(int processLimit, const NetTickCheck& checkEnabled = {});

    bool Active() const { return m_Active.load(); }
    int ReceivePipeCount() const { return m_ReceivePipe ? m_ReceivePipe->TotalCount() : 0; }

    /// The next connection id. The id 2147483647 is never handed out: reaching it throws.
    int NextConnectionID();

private:
    void Listen(int port);
    void Accept(Engine::TcpListener& listener);
    std::shared_ptr<ConnectionState> Find(int connectionID) const;

    std::shared_ptr<NetReceivePipe> m_ReceivePipe;
    mutable std::mutex m_Lock;
    std::unordered_map<int, std::shared_ptr<ConnectionState>> m_Clients;
    std::shared_ptr<Engine::TcpListener> m_Listener;
    bool m_Stopping = false;
    std::atomic<int> m_Counter = 0;
    std::atomic<int> m_Port = 0;
    std::atomic<bool> m_Active = false;
    std::jthread m_ListenerThread;
};

} // namespace Orvane
