/*
 * Keeps one WebSocket client connected and rebuilds it when it fails or falls silent, while two
 * thin subclasses pass binary frames or JSON texts to the receive managers. The client's callbacks
 * drive the flow: an open ends a reconnection and may start the heartbeat, an error may start a
 * reconnection, and a message resets the silence count. m_Connectable permits new clients,
 * m_Reconnecting marks an attempt waiting for its timer, and m_ReconnectTrigger pairs the begin
 * and end events. A client that is still held must go through ReleaseWebSocket before another is
 * made.
 */
#include "kernel/net/websocket/NetWebSocketBaseConnector.h"

#include "engine/base/Excerpt.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/json/NetDataReceiveManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_DefaultFrequency = 10000;
constexpr int mc_MillisecondsPerSecond = 1000;
constexpr std::uint32_t mc_OpenDelay = 1;

} // namespace

NetWebSocketBaseConnector::NetWebSocketBaseConnector(int uniqueID) : NetBaseConnector(uniqueID) {}

NetWebSocketBaseConnector::~NetWebSocketBaseConnector()
{
    *m_Alive = false;
    HeartbeatOff();
    if (m_ForceReconnectListener)
        EventDispatcher::RemoveEventListener(mc_ReconnectEvent, m_ForceReconnectListener);
}

void NetWebSocketBaseConnector::Initialize()
{
    m_IgnoreError = false;
    m_OpenHeartbeat = false;
    m_Connectable = false;
    m_Reconnecting = false;
    m_ReconnectTrigger = false;
    // Made once and kept, because the removals in Exit and the destructor pass this same object; a
    // second Initialize registers it again.
    if (!m_ForceReconnectListener)
    {
        m_ForceReconnectListener = [this, alive = m_Alive] {
            if (*alive)
                ForceReconnect();
        };
    }
    EventDispatcher::AddEventListener(mc_ReconnectEvent, m_ForceReconnectListener);
}

void NetWebSocketBaseConnector::Exit()
{
    EventDispatcher::RemoveEventListener(mc_ReconnectEvent, m_ForceReconnectListener);
    Disconnect();
}

// Takes the address, then the heartbeat switch as a bool and the ping interval as an int of
// seconds: 15 gives 15000 ms, and no int gives the default of 10000 ms.
void NetWebSocketBaseConnector::Connect(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("NetWebSocket the number of connect parameters need to one or more!");
    m_Connectable = true;
    const auto* address = NetArgumentAt<std::string>(args, 0);
    if (!address || address->empty())
        return;

    m_Url = "ws://" + *address;
    const int* seconds = NetArgumentAt<int>(args, 2);
    m_Frequency = seconds ? *seconds * mc_MillisecondsPerSecond : mc_DefaultFrequency;
    if (const bool* heartbeat = NetArgumentAt<bool>(args, 1))
        m_OpenHeartbeat = *heartbeat;

    // An open client is kept and only the event is raised again. The address and interval stored
    // above then wait for the next client, and the heartbeat switch for the next open.
    if (m_WebSocket && m_WebSocket->IsOpen())
    {
        LogManager::FormatWarning("NetWebSocket( {0} ) connect already existed...", *address);
        return TriggerConnectedEvent();
    }
    if (m_WebSocket)
    {
        LogManager::FormatWarning("NetWebSocket( {0} ) connect not open...", *address);
        ReleaseWebSocket();
    }
    CreateWebSocket();
}

// Clearing m_Connectable first turns later calls of Reconnect, CreateWebSocket and CheckHeartbeat
// into no-ops until the next Connect. ReconnectEnd clears m_Reconnecting, so an attempt's timer
// that fires afterwards does nothing.
void NetWebSocketBaseConnector::Disconnect()
{
    m_Connectable = false;
    m_IgnoreError = true;
    ReleaseWebSocket();
    ReconnectEnd();
    m_TimeoutCount = 0;
}

bool NetWebSocketBaseConnector::IsConnected() const
{
    return m_WebSocket && m_WebSocket->IsOpen();
}

// Bypasses the reconnection's count and its begin and end events. If Disconnect comes before the
// timer fires, CreateWebSocket returns at once and no client is made.
void NetWebSocketBaseConnector::DelayReconnect(std::uint32_t millisecond)
{
    After(millisecond, [this] {
        ReleaseWebSocket();
        CreateWebSocket();
    });
}

void NetWebSocketBaseConnector::ForceReconnect()
{
    LogManager::FormatInfo("NetWebSocket( {0} ) force reconnect", m_Url);
    if (!m_Connectable)
        return;
    // When an attempt is already waiting, Reconnect starts no new one: the client is dropped here,
    // and that attempt's timer decides what follows.
    ReleaseWebSocket();
    Reconnect();
}

void NetWebSocketBaseConnector::SendText(std::string_view message, bool heartbeat)
{
    if (message.empty() || !IsConnected())
        return;
    m_WebSocket->SendText(message);
    if (heartbeat)
        LogManager::Info("NetWebSocket send text heartbeat finish.");
}

void NetWebSocketBaseConnector::SendBytes(std::span<const std::uint8_t> message, bool heartbeat)
{
    if (message.empty() || !IsConnected())
        return;
    m_WebSocket->SendBinary(message);
    if (heartbeat)
        LogManager::Info("NetWebSocket send bytes heartbeat finish.");
}

void NetWebSocketBaseConnector::ResetHeartbeatParameter()
{
    m_HeartbeatLastTime = Engine::FrameTime::Now();
    m_TimeoutCount = 0;
}

void NetWebSocketBaseConnector::CreateWebSocket()
{
    if (!m_Connectable || m_Url.empty())
        return;
    m_IgnoreError = false;
    Engine::WebSocketOptions options{.pingInterval = std::chrono::milliseconds(m_Frequency)};
    options.opened = [this] { OnOpen(); };
    options.closed = [this](std::uint16_t code, const std::string& message) { OnClosed(code, message); };
    options.failed = [this](const Engine::WebSocketError& error) { OnError(error); };
    AddHandleFunction(options);
    try
    {
        m_WebSocket = std::make_unique<Engine::WebSocket>(m_Url, std::move(options));
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("Net Create WebSocket( {0} ) exception: {1}", m_Url, error.what());
        // Outside a reconnection this starts the first attempt. Within one, m_Reconnecting is
        // already true, so the call ends at the log line in Reconnecting and the 10 s timer brings
        // the next try; the nesting stops there.
        Reconnect();
    }
}

// Raises no event itself. The connection number goes up even when there was no client, so a timer
// left by an earlier OnOpen compares unequal and stays silent.
void NetWebSocketBaseConnector::ReleaseWebSocket()
{
    HeartbeatOff();
    m_WebSocket.reset();
    m_Open = false;
    ++m_Connection;
}

// Relies on m_Open lagging behind the client: it falls only in OnClosed, OnError and
// ReleaseWebSocket, so it can still be true when IsConnected is already false.
NetBaseConnector::DroppedSend NetWebSocketBaseConnector::OnDroppedSend() const
{
    // A client that the server closed before its close was heard; without one the game ended it.
    if (!m_Connectable || !m_Open)
        return {};
    return {.loss = fmt::format("NetWebSocket( {0} ) lost its connection", Excerpt(m_Url))};
}

void NetWebSocketBaseConnector::OnOpen()
{
    m_Open = true;
    ReconnectEnd();
    if (m_OpenHeartbeat)
        HeartbeatOn();
    // A close before the delay is over cancels the event: the game hears of the two in the order they came.
    After(mc_OpenDelay, [this, connection = m_Connection] {
        // With connection 4 captured, a close within the delay raises m_Connection to 5, and the
        // event is not sent.
        if (connection == m_Connection)
            TriggerConnectedEvent();
    });
    LogManager::FormatInfo("NetWebSocket( {0} ) connect open finish.", m_Url);
    EndOutage(fmt::format("NetWebSocket( {0} ) is open again", m_Url));
}

// Starts no reconnection itself. An outage begins only while m_Connectable is set, but the
// disconnected event is sent either way.
void NetWebSocketBaseConnector::OnClosed(std::uint16_t, const std::string& message)
{
    LogManager::FormatInfo("NetWebSocket( {0} ) connect closed: {1}", Excerpt(m_Url), Excerpt(message));
    if (m_Connectable)
        BeginOutage(message.empty() ? fmt::format("NetWebSocket( {0} ) lost its connection", Excerpt(m_Url))
                                    : fmt::format("NetWebSocket( {0} ) lost its connection: {1}",
                                                  Excerpt(m_Url), Excerpt(message)));
    // The heartbeat goes on, so that a silent end still leads to a reconnection.
    m_WebSocket.reset();
    m_Open = false;
    ++m_Connection;
    TriggerDisconnectedEvent();
}

void NetWebSocketBaseConnector::OnError(const Engine::WebSocketError& error)
{
    if (!m_Connectable || m_IgnoreError)
        return;
    // The status serves only when no reason was given: 403 with Forbidden becomes "Code( 403 )
    // Message( Forbidden )".
    const std::string detail =
        error.reason.empty() && error.status != 0
            ? "Code( " + std::to_string(error.status) + " ) Message( " + Excerpt(error.statusMessage) + " )"
            : Excerpt(error.reason);
    const std::string text = "NetWebSocket( " + Excerpt(m_Url) + " ) connect error: " + detail;
    // An open connection that fails, cut by the server or on the way, is lost; a connect that fails begins an
    // outage as the first of its tries, and the tries that follow only repeat it.
    if (std::exchange(m_Open, false))
    {
        BeginOutage(fmt::format("NetWebSocket( {0} ) lost its connection: {1}", Excerpt(m_Url), detail));
        LogManager::Info(text);
    }
    else if (InOutage())
        LogManager::Info(text);
    else
        BeginOutage(text);
    if (TriggerConnectErrorEvent(text))
        Reconnect();
    else
        Disconnect();
}

void NetWebSocketBaseConnector::Reconnect()
{
    if (!m_Connectable)
        return;
    ReconnectBegin();
    Reconnecting();
}

// Sends the begin event once for a whole run of attempts: m_ReconnectTrigger stays set until
// ReconnectEnd, so errors in later attempts do not repeat it.
void NetWebSocketBaseConnector::ReconnectBegin()
{
    if (m_ReconnectTrigger)
        return;
    LogManager::FormatInfo("NetWebSocket( {0} ) reconnect begin...", m_Url);
    TriggerReconnectBeginEvent();
    m_ReconnectTrigger = true;
}

// One step of a reconnection, called first by Reconnect and then by its own timer. Attempts start
// at 0, 10 and 20 s, taking m_ReconnectCount to 1, 2 and 3; at 30 s the count is no longer below
// the limit, so the run ends. An open in between clears m_Reconnecting through ReconnectEnd, and
// the timer then returns.
void NetWebSocketBaseConnector::Reconnecting()
{
    if (!m_Connectable)
        return;
    if (m_Reconnecting)
        return LogManager::FormatInfo("NetWebSocket( {0} ) already reconnecting...", m_Url);
    m_Reconnecting = true;
    LogManager::FormatInfo("NetWebSocket( {0} ) reconnecting( {1} )...", m_Url, m_ReconnectCount);
    ReleaseWebSocket();
    if (m_ReconnectCount < mc_ReconnectLimit)
    {
        ++m_ReconnectCount;
        CreateWebSocket();
        // Never cancelled: it acts whenever an attempt is waiting at the moment it fires.
        After(mc_ReconnectTimeout, [this] {
            if (!m_Reconnecting)
                return;
            LogManager::FormatInfo("NetWebSocket( {0} ) reconnect time out( {1} )", m_Url,
                                   mc_ReconnectTimeout);
            m_Reconnecting = false;
            Reconnecting();
        });
        return;
    }
    LogManager::FormatInfo("NetWebSocket( {0} ) reconnect count to reach limit: {1}", m_Url,
                           mc_ReconnectLimit);
    ReconnectEnd();
    CallNetworkNotReachable();
}

// Also called when no reconnection runs, as by OnOpen on a first connect: the event is then left
// out and only the state is reset.
void NetWebSocketBaseConnector::ReconnectEnd()
{
    if (m_ReconnectTrigger)
    {
        TriggerReconnectEndEvent();
        m_ReconnectTrigger = false;
        LogManager::FormatInfo("NetWebSocket( {0} ) reconnect end...", m_Url);
    }
    m_Reconnecting = false;
    m_ReconnectCount = 0;
}

// The routine may still be running when Connect follows a server's close, as OnClosed leaves it on
// and no ReleaseWebSocket comes between. It is then kept, not doubled.
void NetWebSocketBaseConnector::HeartbeatOn()
{
    if (m_HeartbeatCoroutine.IsRunning())
        return;
    LogManager::FormatInfo("NetWebSocket( {0} ) heartbeat on", m_Url);
    m_HeartbeatCoroutine = RoutineHost::CoroutineOn(RoutineHeartbeat());
}

void NetWebSocketBaseConnector::HeartbeatOff()
{
    if (!m_HeartbeatCoroutine.IsRunning())
        return;
    RoutineHost::CoroutineOff(m_HeartbeatCoroutine);
    m_HeartbeatCoroutine = {};
    LogManager::FormatInfo("NetWebSocket( {0} ) heartbeat off", m_Url);
}

// The first check comes a frame after the start, without a send. The loop has no end of its own
// and runs until HeartbeatOff.
Engine::Routine NetWebSocketBaseConnector::RoutineHeartbeat()
{
    m_TimeoutCount = 0;
    co_await Engine::NextFrame{};
    CheckHeartbeat();
    co_await Engine::Seconds{mc_HeartbeatInterval};
    for (;;)
    {
        LogManager::FormatInfo("NetWebSocket( {0} ) send heartbeat timeoutCount( {1} )", m_Url,
                               m_TimeoutCount);
        SendHeartbeat();
        CheckHeartbeat();
        co_await Engine::Seconds{mc_HeartbeatInterval};
    }
}

// Counts a time-out when more than 10 s have passed since the last message or the last counted
// time-out. With a message at 100 s and checks at 111, 121.02 and 131.04 s, the count goes to 1, 2
// and 3, and the third calls Reconnect.
void NetWebSocketBaseConnector::CheckHeartbeat()
{
    if (!m_Connectable)
        return;
    const float now = Engine::FrameTime::Now();
    if (!(now - m_HeartbeatLastTime > mc_HeartbeatTimeout))
        return;
    ++m_TimeoutCount;
    LogManager::FormatInfo("WebSocket once the heartbeat timeout: count={0} curTime={1} lastTime={2}",
                           m_TimeoutCount, now, m_HeartbeatLastTime);
    m_HeartbeatLastTime = now;
    if (m_TimeoutCount >= mc_TimeoutLimit)
    {
        m_TimeoutCount = 0;
        BeginOutage(fmt::format("NetWebSocket( {0} ) heard nothing for too long, and connects again",
                                Excerpt(m_Url)));
        Reconnect();
    }
}

// The flag is shared with the timer, so it can still be read after the connector is destroyed,
// when the pointer inside the action must no longer be used.
void NetWebSocketBaseConnector::After(std::uint32_t milliseconds, Action<> action)
{
    TimerManager::AddTimer(milliseconds, [alive = m_Alive, action = std::move(action)] {
        if (*alive)
            action();
    });
}

void WebSocketBytesConnector::Send(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("The number of webSocket send parameters need to one or more!");
    const NetBytes* frame = NetArgumentAt<NetBytes>(args, 0);
    if (!frame || !*frame)
        return LogManager::Error("NetWebSocket send needs a frame as its first parameter!");
    SendBytes(**frame, false);
}

void WebSocketBytesConnector::SendToSelf(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("The number of webSocket send to self parameters need to one or more!");
    const NetBytes* frame = NetArgumentAt<NetBytes>(args, 0);
    if (!frame || !*frame)
        return LogManager::Error("NetWebSocket send to self needs a frame as its first parameter!");
    // Handed on under this connector's ID like a frame in OnBinary, but it needs no open client
    // and leaves the heartbeat count alone.
    NetBytesReceiveManager::AddNetBytes(m_ID, *frame);
}

// The routine goes on after a server's close; SendBytes then drops the frame.
void WebSocketBytesConnector::SendHeartbeat()
{
    SendBytes(*NetConnectorManager::Heartbeat(), true);
}

void WebSocketBytesConnector::AddHandleFunction(Engine::WebSocketOptions& options)
{
    options.binary = [this](std::span<const std::uint8_t> data) { OnBinary(data); };
}

// The reset comes first, so even an empty message counts as a sign of life.
void WebSocketBytesConnector::OnBinary(std::span<const std::uint8_t> data)
{
    ResetHeartbeatParameter();
    if (data.empty())
        return LogManager::FormatWarning("NetWebSocket( {0} ) response empty binary data...", Url());
    NetBytesReceiveManager::AddNetBytes(m_ID, MakeNetBytes({data.begin(), data.end()}));
}

void WebSocketTextConnector::Send(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("The number of webSocket send text parameters need to one or more!");
    const auto* text = NetArgumentAt<std::string>(args, 0);
    if (!text)
        return LogManager::Error("NetWebSocket send text needs a text as its first parameter!");
    SendText(*text, false);
}

void WebSocketTextConnector::SendToSelf(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("The number of webSocket send text to self parameters need to one or more!");
    const auto* text = NetArgumentAt<std::string>(args, 0);
    if (!text)
        return LogManager::Error("NetWebSocket send text to self needs a text as its first parameter!");
    try
    {
        NetDataReceiveManager::AddNetData(*text);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error, "NetWebSocket send to self is no JSON message: " + *text);
    }
}

void WebSocketTextConnector::AddHandleFunction(Engine::WebSocketOptions& options)
{
    options.text = [this](std::string_view text) { OnMessage(text); };
}

// A text that can't be parsed still ends the silence, and its exception stops here.
void WebSocketTextConnector::OnMessage(std::string_view text)
{
    ResetHeartbeatParameter();
    m_Unreadable.Flush();
    if (text.empty())
        return LogManager::FormatWarning("NetWebSocket( {0} ) response empty message...", Url());
    try
    {
        NetDataReceiveManager::AddNetData(text);
    }
    catch (const std::exception& error)
    {
        // A server that sends what is no JSON sends it again and again: at most a line a second.
        m_Unreadable.Write(fmt::format("NetWebSocket( {} ) response is no JSON message ( {} bytes ): {}: {}",
                                       Url(), text.size(), Engine::Excerpt(text), error.what()));
    }
}

} // namespace Orvane
