#pragma once

#include "engine/net/WebSocket.h"
#include "engine/scene/Routine.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/NetBaseConnector.h"

#include <memory>

namespace Orvane
{

/// The base of the WebSocket connectors: one client at a time, connecting, heartbeat time-outs, automatic
/// reconnection, and the event "NetworkEvnet.WebSocketReconnect", which makes it reconnect. The concrete
/// class decides the kind of message. Main thread only.
///
/// A reconnection makes three attempts 10 s apart; 10 s after the last one it ends and reports the network
/// as not reachable. A `Disconnect` by the game raises no disconnected event; a close by the server does.
///
/// An outage is told once when it begins, by the server's close, the first send that it drops or the
/// heartbeat's last time-out, and once when a client is open again, with how much was not sent meanwhile.
class NetWebSocketBaseConnector : public NetBaseConnector
{
public:
    static constexpr int mc_ReconnectLimit = 3;
    static constexpr int mc_TimeoutLimit = 3;
    static constexpr std::uint32_t mc_ReconnectTimeout = 10000;
    static constexpr float mc_HeartbeatTimeout = 10.0f;
    static constexpr float mc_HeartbeatInterval = 10.0f;
    static constexpr float mc_ReconnectInterval = 10.0f;
    static constexpr char mc_ReconnectEvent[] = "NetworkEvnet.WebSocketReconnect";

    explicit NetWebSocketBaseConnector(int uniqueID);
    ~NetWebSocketBaseConnector() override;

    void Initialize() override;
    void Exit() override;

    /// The address without the scheme; optionally the heartbeat switch, and the ping interval in whole
    /// seconds.
    void Connect(const NetArguments& args) override;
    void Disconnect() override;
    bool IsConnected() const override;
    void IgnoreError() override { m_IgnoreError = true; }

    /// Opens a new client after that many milliseconds, in place of the current one.
    void DelayReconnect(std::uint32_t millisecond) override;

    void ForceReconnect();

    const std::string& Url() const { return m_Url; }
    int Frequency() const { return m_Frequency; }

protected:
    virtual void SendHeartbeat() {}

    /// Binds the concrete class's message handler into the options of a new client.
    virtual void AddHandleFunction(Engine::WebSocketOptions& options) = 0;

    void SendText(std::string_view message, bool heartbeat);
    void SendBytes(std::span<const std::uint8_t> message, bool heartbeat);

    /// For a received message: it resets the heartbeat's count and reference.
    void ResetHeartbeatParameter();

    /// Cleared by `Exit` and the destructor, so that late timers do nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);

    DroppedSend OnDroppedSend() const override;

private:
    void CreateWebSocket();
    void ReleaseWebSocket();
    void OnOpen();
    void OnClosed(std::uint16_t code, const std::string& message);
    void OnError(const Engine::WebSocketError& error);

    void Reconnect();
    void ReconnectBegin();
    void Reconnecting();
    void ReconnectEnd();

    void HeartbeatOn();
    void HeartbeatOff();
    Engine::Routine RoutineHeartbeat();
    void CheckHeartbeat();

    /// Runs `action` after `milliseconds` on the main thread, unless the connector has gone.
    void After(std::uint32_t milliseconds, Engine::Action<> action);

    bool m_OpenHeartbeat = false;
    bool m_Connectable = false;
    bool m_Reconnecting = false;
    bool m_ReconnectTrigger = false;
    bool m_IgnoreError = false;
    /// The current client has opened, and the server has not closed it.
    bool m_Open = false;
    int m_Frequency = 10000;
    int m_ReconnectCount = 0;
    int m_TimeoutCount = 0;
    /// Counts the connections made and ended, so that what an open left pending can tell that it is stale.
    int m_Connection = 0;
    float m_HeartbeatLastTime = 0.0f;
    std::string m_Url;
    std::unique_ptr<Engine::WebSocket> m_WebSocket;
    Engine::RoutineHandle m_HeartbeatCoroutine;
    Engine::Action<> m_ForceReconnectListener;
};

/// Carries net frames as binary messages, and sends the heartbeat frame as its keep-alive.
class WebSocketBytesConnector final : public NetWebSocketBaseConnector
{
public:
    using NetWebSocketBaseConnector::NetWebSocketBaseConnector;

    void Send(const NetArguments& args) override;
    void SendToSelf(const NetArguments& args) override;

private:
    void SendHeartbeat() override;
    void AddHandleFunction(Engine::WebSocketOptions& options) override;
    void OnBinary(std::span<const std::uint8_t> data);
};

/// Carries JSON text messages, and only watches for silence.
class WebSocketTextConnector final : public NetWebSocketBaseConnector
{
public:
    using NetWebSocketBaseConnector::NetWebSocketBaseConnector;

    void Send(const NetArguments& args) override;
    void SendToSelf(const NetArguments& args) override;

private:
    void AddHandleFunction(Engine::WebSocketOptions& options) override;
    void OnMessage(std::string_view text);

    /// The messages that were no JSON, on the thread that takes the messages.
    RepeatedError m_Unreadable;
};

} // namespace Orvane
