#pragma once

#include "engine/base/Action.h"
#include "kernel/net/tcp/ConnectionState.h"
#include "kernel/net/tcp/NetTCPBase.h"

#include <string>

namespace Orvane
{

/// A TCP client that exchanges whole messages of up to a maximum size, each behind its 4-byte length. It
/// connects, sends and receives on threads of its own; `Tick` hands what arrived to the callbacks on the
/// owner's thread, which is also the one thread for the other operations.
class NetTCPClient final : public NetTCPBase
{
public:
    int sendQueueLimit = 10000;
    int receiveQueueLimit = 10000;

    Engine::Action<> onConnected;
    Engine::Action<> onDisconnected;
    /// The bytes are valid during the call only.
    Engine::Action<std::span<const std::uint8_t>> onData;

    explicit NetTCPClient(int maxMessageSize);
    ~NetTCPClient();

    /// Starts to connect in the background. Refused with a warning while connecting or connected; otherwise
    /// events of an earlier connection that are still queued are no longer delivered.
    void Connect(const std::string& ip, int port);
    void Disconnect();

    /// Queues one message. False with a log line when not connected, for an empty message or one above the
    /// maximum size, and for a full send pipe, which also ends the connection.
    bool Send(std::span<const std::uint8_t> segment);

    /// Delivers up to `processLimit` events and gives the number still queued. A connection ends with one
    /// `onDisconnected`, also when it never came about.
    int Tick(int processLimit, const NetTickCheck& checkEnabled = {});

    bool Connected() const { return m_State && m_State->Connected(); }
    bool Connecting() const { return m_State && m_State->Connecting(); }
    int ReceivePipeCount() const { return m_State ? m_State->ReceivePipe().TotalCount() : 0; }

private:
    static void ReceiveThreadFunc(ClientConnectionState& state, const std::string& ip, int port,
                                  int maxMessageSize, int receiveQueueLimit);

    std::shared_ptr<ClientConnectionState> m_State;
};

} // namespace Orvane
