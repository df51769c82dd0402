/*
 * Runs one client connection at a time: Connect builds a fresh ClientConnectionState with a thread
 * that connects, starts a sender thread and then stays in the receive loop. Send and the sender
 * meet in the state's send pipe and its signal, while the receive loop and Tick meet in the
 * receive pipe. Disconnect leaves m_State in place, so Tick can still look at the pipe of a
 * connection that has ended.
 */
#include "kernel/net/tcp/NetTCPClient.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/net/tcp/NetThreadUtils.h"

namespace Orvane
{

NetTCPClient::NetTCPClient(int maxMessageSize) : NetTCPBase(maxMessageSize) {}

NetTCPClient::~NetTCPClient() = default;

void NetTCPClient::Connect(const std::string& ip, int port)
{
    if (Connecting() || Connected())
    {
        LogManager::Warning(
            "Client can not create connection because an existing connection is connecting or connected");
        return;
    }
    auto state = std::make_shared<ClientConnectionState>(m_MaxMessageSize, Options());
    // Set before the thread exists, so a second Connect that follows at once is already refused.
    state->SetConnecting(true);
    m_State = state;
    // The thread holds its own copies of ip, port and both limits. The caller's string may go
    // away, and a later change of receiveQueueLimit counts from the next Connect on.
    state->SetThread(std::jthread(&NetTCPClient::ReceiveThreadFunc, std::ref(*state), ip, port,
                                  m_MaxMessageSize, receiveQueueLimit));
}

void NetTCPClient::ReceiveThreadFunc(ClientConnectionState& state, const std::string& ip, int port,
                                     int maxMessageSize, int receiveQueueLimit)
{
    const std::shared_ptr<Engine::TcpStream>& client = state.Client();
    bool received = false;
    try
    {
        client->Connect(ip, port);
        state.SetConnecting(false);
        std::jthread sender(&NetThreadUtils::SendLoop, 0, std::cref(client), std::ref(state.SendPipe()),
                            std::ref(state.SendPending()));
        // From here on ReceiveLoop queues the Disconnected event, so the fallback below must not
        // add a second one.
        received = true;
        NetThreadUtils::ReceiveLoop(0, client, maxMessageSize, state.ReceivePipe(), receiveQueueLimit);
        // The sender may be waiting for its signal. Its jthread is joined at the end of this
        // block, which would hang if nothing woke it.
        state.InterruptSend();
    }
    catch (const Engine::TcpError& error)
    {
        if (!error.IsCancelled() && !client->IsClosed())
        {
            LogManager::Info("Client receive: failed to connect to ip=" + ip +
                             " port=" + std::to_string(port) + " reason=" + error.what());
        }
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Client receive exception: ") + error.what());
    }
    // The receive loop queues its own end; a connection that never came about ends here.
    if (!received)
        state.ReceivePipe().Enqueue(0, NetEventType::Disconnected);
    state.InterruptSend();
    // Repeated for the path where connecting threw before the flag was cleared.
    state.SetConnecting(false);
    client->Close();
}

void NetTCPClient::Disconnect()
{
    if (Connecting() || Connected())
        m_State->Dispose();
}

bool NetTCPClient::Send(std::span<const std::uint8_t> segment)
{
    if (!Connected())
    {
        LogManager::Warning("Client not connected!");
        return false;
    }
    if (segment.empty())
    {
        LogManager::Error("Client send empty message!");
        return false;
    }
    if (segment.size() > static_cast<std::size_t>(m_MaxMessageSize))
    {
        LogManager::Error("Client send message too big: " + std::to_string(segment.size()) +
                          ". Limit: " + std::to_string(m_MaxMessageSize));
        return false;
    }
    if (m_State->SendPipe().Count() >= sendQueueLimit)
    {
        LogManager::FormatWarning(
            "Client sendPipe reached limit of {0}. This can happen if we call send faster "
            "than the network can process messages. Disconnecting to avoid ever growing "
            "memory & latency.",
            sendQueueLimit);
        m_State->Close();
        return false;
    }
    // Queued first, signalled second: SendLoop resets the signal before it drains the pipe, so a
    // message that arrives during a drain leaves the signal set and goes out in the next turn.
    m_State->SendPipe().Enqueue(segment);
    m_State->SendPending().Set();
    return true;
}

int NetTCPClient::Tick(int processLimit, const NetTickCheck& checkEnabled)
{
    // A callback may connect anew; the peeked event stays in the pipe that is held here until it is removed.
    const std::shared_ptr<ClientConnectionState> state = m_State;
    if (!state)
        return 0;
    NetReceivePipe& pipe = state->ReceivePipe();
    for (int processed = 0; processed < processLimit && m_State == state; ++processed)
    {
        if (checkEnabled && !checkEnabled())
            break;
        int connectionID = 0;
        NetEventType eventType = NetEventType::Disconnected;
        std::span<const std::uint8_t> data;
        if (!pipe.TryPeek(connectionID, eventType, data))
            break;
        LogManager::Guard([&] {
            switch (eventType)
            {
            case NetEventType::Connected:
                return onConnected();
            case NetEventType::Data:
                return onData(data);
            case NetEventType::Disconnected:
                return onDisconnected();
            }
        });
        // Removed after the callback and not before, because onData gets a span of the queued
        // bytes.
        pipe.TryDequeue();
    }
    return ReceivePipeCount();
}

} // namespace Orvane
