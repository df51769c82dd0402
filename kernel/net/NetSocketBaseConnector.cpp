#include "kernel/net/NetSocketBaseConnector.h"

#include "engine/net/Tcp.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::chrono::milliseconds mc_ConnectTimeout{5000};

/// A peer that takes nothing for this long counts as lost, so that a stalled one holds no thread for ever.
constexpr std::chrono::milliseconds mc_SendTimeout{10000};

std::string Id(int id)
{
    return std::to_string(id);
}

} // namespace

NetSocketBaseConnector::NetSocketBaseConnector(int uniqueID) : NetBaseConnector(uniqueID) {}

NetSocketBaseConnector::~NetSocketBaseConnector()
{
    m_SendThread.request_stop();
    m_ReceiveThread.request_stop();
    if (const Stream socket = CurrentSocket())
        socket->Close();
    m_Wake.notify_all();
    // Joined here, while the buffers and queues that the threads use still exist.
    m_SendThread = {};
    m_ReceiveThread = {};
}

void NetSocketBaseConnector::Initialize()
{
    OpenSendThread();
    OpenReceiveThread();
}

void NetSocketBaseConnector::Exit()
{
    m_Exited = true;
    CloseSendThread();
    CloseReceiveThread();
    ReconnectOff();
    Disconnect();
    m_SendThread = {};
    m_ReceiveThread = {};
}

bool NetSocketBaseConnector::IsConnected() const
{
    const Stream socket = CurrentSocket();
    return socket && socket->IsConnected();
}

void NetSocketBaseConnector::Connect(const NetArguments& args)
{
    if (args.size() < 2)
        return LogManager::Error("The number of socket connect parameters need to two or more!");
    const std::string* host = NetArgumentAt<std::string>(args, 0);
    const int* port = NetArgumentAt<int>(args, 1);
    const bool* openHeartbeat = args.size() > 2 ? NetArgumentAt<bool>(args, 2) : &m_OpenHeartbeat;
    const bool* autoReconnect = args.size() > 3 ? NetArgumentAt<bool>(args, 3) : &m_AutoReconnect;
    if (!host || !port || !openHeartbeat || !autoReconnect)
        return LogManager::Error("The socket connect parameters are host, port, heartbeat and reconnect: " +
                                 Id(m_ID));
    if (*port < 1 || host->empty())
        return;
    if (const Stream held = CurrentSocket())
    {
        if (m_ConnectFailed)
        {
            // The socket of a connect that failed is released by the next try, as a matter of course.
            ReleaseSocket(held);
            LogManager::Info("The socket was not released: " + Id(m_ID));
        }
        else if (!held->IsConnected())
        {
            // The connection ended before the check found it: this connect finds it, and takes its place as
            // any connect over a held socket does.
            TellLoss(fmt::format("Socket( {} ) lost its connection to {}", m_ID, Peer()));
            ReleaseSocket(held);
            std::size_t sends = 0;
            std::size_t bytes = 0;
            {
                const std::scoped_lock guard(m_BurstLocker, m_SendLocker);
                sends = std::exchange(m_LostSends, 0);
                bytes = std::exchange(m_LostBytes, 0);
            }
            CountUnsentOfLoss(sends, bytes);
        }
        else
        {
            ReleaseSocket(held);
            LogManager::Error("The socket was not released: " + Id(m_ID));
        }
    }
    m_CloseExpected = false;
    m_Answered = false;

    Engine::TcpOptions options;
    options.noDelay = true;
    options.sendBufferSize = mc_MaxBufferSize;
    options.receiveBufferSize = mc_MaxBufferSize;
    options.connectTimeout = mc_ConnectTimeout;
    options.sendTimeout = mc_SendTimeout;
    const auto socket = std::make_shared<Engine::TcpStream>(options);
    {
        const std::scoped_lock guard(m_SocketLocker);
        m_Socket = socket;
        m_Peer = *host + ":" + std::to_string(*port);
    }
    {
        const std::scoped_lock guard(m_SendLocker);
        m_LostSends = 0;
        m_LostBytes = 0;
    }
    m_LastIP = *host;
    m_LastPort = *port;
    m_OpenHeartbeat = *openHeartbeat;
    m_AutoReconnect = *autoReconnect;
    if (m_OpenHeartbeat)
        HeartbeatOn();
    LogManager::Info("Socket( " + Id(m_ID) + " ) connect( " + *host + ":" + std::to_string(*port) + " )");
    try
    {
        socket->Connect(*host, *port);
        m_ConnectFailed = false;
        MainThreadInvoker::Invoke([weak = weak_from_this()] {
            if (const auto self = weak.lock(); self && !self->m_Exited)
                self->ConnectedTrigger();
        });
        CheckOn();
        m_Wake.notify_all();
    }
    catch (const std::exception& error)
    {
        m_ConnectFailed = true;
        // The first failure tells of the outage; the tries that follow until one succeeds only repeat it.
        const std::string line = "Socket( " + Id(m_ID) + " ) connect exception: " + error.what();
        if (InOutage())
            LogManager::Info(line);
        else
            BeginOutage(line);
        TriggerConnectErrorEvent(error.what());
    }
}

void NetSocketBaseConnector::ConnectedTrigger()
{
    // The outage ends once the server answers, which the receive thread hears.
    if (IsConnected())
        return TriggerConnectedEvent();
    Disconnect();
    if (m_ReconnectCount > 0)
        TriggerReconnectErrorEvent();
}

void NetSocketBaseConnector::Disconnect()
{
    const Stream socket = CurrentSocket();
    if (!socket || m_Disconnecting)
        return;
    m_Disconnecting = true;
    TriggerDisconnectedEvent();
    HeartbeatOff();
    ReleaseSocket(socket);
    std::deque<NetBytes> unsent;
    std::size_t sends = 0;
    std::size_t bytes = 0;
    {
        const std::scoped_lock guard(m_BurstLocker, m_SendLocker);
        unsent.swap(m_SendQueue);
        sends = std::exchange(m_LostSends, 0);
        bytes = std::exchange(m_LostBytes, 0);
    }
    // What a lost connection had not sent yet counts with what is dropped until it is back.
    for (const NetBytes& frame : unsent)
    {
        ++sends;
        bytes += frame ? frame->size() : 0;
    }
    CountUnsentOfLoss(sends, bytes);
    ResetHeartbeatParam();
    LogManager::Info("Network socket disconnected: " + Id(m_ID));
    m_Disconnecting = false;
}

void NetSocketBaseConnector::ReleaseSocket(const Stream& socket)
{
    CheckOff();
    socket->Close();
    {
        const std::scoped_lock guard(m_SocketLocker);
        if (m_Socket == socket)
            m_Socket = nullptr;
    }
    ResetReceive();
}

void NetSocketBaseConnector::ResetReceive()
{
    const std::scoped_lock guard(m_ReceiveLocker);
    m_ReceiveCache.Clear();
    m_Reserving = false;
}

void NetSocketBaseConnector::DelayReconnect(std::uint32_t millisecond)
{
    TimerManager::AddTimer(millisecond, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (!self || self->m_Exited)
            return;
        self->Connect({self->m_LastIP, self->m_LastPort, self->m_OpenHeartbeat, self->m_AutoReconnect});
    });
}

void NetSocketBaseConnector::Send(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("The number of socket send parameters need to one or more!");
    const NetBytes* bytes = NetArgumentAt<NetBytes>(args, 0);
    if (!bytes)
        return LogManager::Error("Network socket send data is not a frame: " + Id(m_ID));
    SendBytes(*bytes);
}

void NetSocketBaseConnector::SendToSelf(const NetArguments& args)
{
    if (args.empty())
        return LogManager::Error("The number of socket send to self parameters need to one or more!");
    const NetBytes* bytes = NetArgumentAt<NetBytes>(args, 0);
    if (!bytes)
        return LogManager::Error("Network socket send to self data is not a frame: " + Id(m_ID));
    NetBytesReceiveManager::AddNetBytes(m_ID, *bytes);
}

void NetSocketBaseConnector::SendBytes(const NetBytes& bytes)
{
    if (!IsConnected())
        return LogManager::Error("Network socket is not connected: " + Id(m_ID));
    if (!bytes || bytes->empty())
        return LogManager::Error("Network socket send data is null: " + Id(m_ID));
    const std::scoped_lock guard(m_SendLocker);
    m_SendQueue.push_back(bytes);
}

void NetSocketBaseConnector::SendHeartbeat()
{
    // There is nothing to keep alive while the connection is down.
    if (!IsConnected())
        return LogManager::Debug("Socket( " + Id(m_ID) + " ) sends no heartbeat while it is not connected");
    SendBytes(NetConnectorManager::Heartbeat());
}

void NetSocketBaseConnector::CheckHeartbeat()
{
    if (!CurrentSocket())
        return;
    const float now = FrameTime::Now();
    if (!(now - m_HeartbeatLastTime > mc_HeartbeatTimeout))
        return;
    const int count = ++m_TimeoutCount;
    LogManager::FormatInfo("Socket( {0} ) heartbeat timeout: count={1} curTime={2} lastTime={3}", m_ID, count,
                           now, m_HeartbeatLastTime);
    m_HeartbeatLastTime = now;
    if (count < mc_TimeoutLimit)
        return;
    const bool autoReconnect = m_AutoReconnect;
    LogManager::FormatInfo("Socket( {0} ) heartbeat count: {1} >= {2} ar={3}", m_ID, count, mc_TimeoutLimit,
                           autoReconnect);
    TellLoss(fmt::format("Socket( {} ) heard nothing from {} for too long, and ends the connection", m_ID,
                         Peer()));
    Disconnect();
    if (autoReconnect)
        ReconnectOn();
}

void NetSocketBaseConnector::CheckConnect()
{
    const Stream socket = CurrentSocket();
    if (!socket || socket->IsConnected())
        return;
    const bool autoReconnect = m_AutoReconnect;
    LogManager::FormatInfo("Check socket( {0} ) is not connected: autoReconnect={1}", m_ID, autoReconnect);
    TellLoss(fmt::format("Socket( {} ) lost its connection to {}", m_ID, Peer()));
    Disconnect();
    if (autoReconnect)
        ReconnectOn();
}

void NetSocketBaseConnector::ResetHeartbeatParam()
{
    m_TimeoutCount = 0;
    MainThreadInvoker::Invoke([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->m_HeartbeatLastTime = FrameTime::Now();
    });
}

void NetSocketBaseConnector::HeartbeatOn()
{
    if (m_HeartbeatCoroutine.IsRunning())
        return;
    m_HeartbeatCoroutine = RoutineHost::CoroutineOn(RoutineHeartbeat(weak_from_this()));
    LogManager::Info("Socket heartbeat on: " + Id(m_ID));
}

void NetSocketBaseConnector::HeartbeatOff()
{
    if (!m_HeartbeatCoroutine.IsRunning())
        return;
    RoutineHost::CoroutineOff(std::exchange(m_HeartbeatCoroutine, {}));
    LogManager::Info("Socket heartbeat off: " + Id(m_ID));
}

void NetSocketBaseConnector::CheckOn()
{
    if (m_CheckCoroutine.IsRunning())
        return;
    m_CheckCoroutine = RoutineHost::CoroutineOn(RoutineConnectCheck(weak_from_this()));
    LogManager::Info("Socket check connect on: " + Id(m_ID));
}

void NetSocketBaseConnector::CheckOff()
{
    if (!m_CheckCoroutine.IsRunning())
        return;
    RoutineHost::CoroutineOff(std::exchange(m_CheckCoroutine, {}));
    LogManager::Info("Socket check connect off: " + Id(m_ID));
}

void NetSocketBaseConnector::ReconnectOn()
{
    if (m_ReconnectCoroutine.IsRunning())
        return;
    m_ReconnectCoroutine = RoutineHost::CoroutineOn(RoutineReconnect(weak_from_this()));
    LogManager::Info("Socket reconnect on: " + Id(m_ID));
}

void NetSocketBaseConnector::ReconnectOff()
{
    if (!m_ReconnectCoroutine.IsRunning())
        return;
    RoutineHost::CoroutineOff(std::exchange(m_ReconnectCoroutine, {}));
    LogManager::Info("Socket reconnect off: " + Id(m_ID));
}

Routine NetSocketBaseConnector::RoutineHeartbeat(std::weak_ptr<NetSocketBaseConnector> connector)
{
    if (const auto self = connector.lock())
        self->ResetHeartbeatParam();
    co_await ms_HeartbeatInit;
    if (const auto self = connector.lock())
        self->CheckHeartbeat();
    co_await ms_HeartbeatDelay;
    for (;;)
    {
        if (const auto self = connector.lock())
        {
            LogManager::FormatDebug("Socket( {0} ) send heartbeat timeoutCount: {1}", self->m_ID,
                                    self->m_TimeoutCount.load());
            self->SendHeartbeat();
            self->CheckHeartbeat();
        }
        co_await ms_HeartbeatDelay;
    }
}

Routine NetSocketBaseConnector::RoutineConnectCheck(std::weak_ptr<NetSocketBaseConnector> connector)
{
    for (;;)
    {
        co_await ms_CheckDelay;
        if (const auto self = connector.lock())
            self->CheckConnect();
    }
}

Routine NetSocketBaseConnector::RoutineReconnect(std::weak_ptr<NetSocketBaseConnector> connector)
{
    if (const auto self = connector.lock())
    {
        LogManager::Info("Socket( " + Id(self->m_ID) +
                         " ) reconnecting: " + std::to_string(self->m_ReconnectCount));
        self->TriggerReconnectBeginEvent();
    }
    co_await ms_ReconnectDelay;
    if (const auto self = connector.lock())
    {
        if (self->m_ReconnectCount < mc_ReconnectLimit)
        {
            ++self->m_ReconnectCount;
            self->Connect({self->m_LastIP, self->m_LastPort, self->m_OpenHeartbeat, self->m_AutoReconnect});
        }
        else
        {
            LogManager::Info("Socket( " + Id(self->m_ID) +
                             " ) reconnect count to reach limit: " + std::to_string(mc_ReconnectLimit));
            self->CallNetworkNotReachable();
            self->m_ReconnectCount = 0;
        }
    }
    co_await NextFrame{};
    if (const auto self = connector.lock())
        self->TriggerReconnectEndEvent();
    co_await NextFrame{};
}

NetSocketBaseConnector::Stream NetSocketBaseConnector::CurrentSocket() const
{
    const std::scoped_lock guard(m_SocketLocker);
    return m_Socket;
}

std::string NetSocketBaseConnector::Peer() const
{
    const std::scoped_lock guard(m_SocketLocker);
    return m_Peer;
}

NetBaseConnector::DroppedSend NetSocketBaseConnector::OnDroppedSend() const
{
    if (m_CloseExpected)
        return {.expected = true};
    const std::scoped_lock guard(m_SocketLocker);
    // Without a socket the game ended the connection, or never made one; a failed connect told its outage.
    if (!m_Socket || m_Socket->IsConnected() || m_ConnectFailed)
        return {};
    return {.loss = fmt::format("Socket( {} ) lost its connection to {}", m_ID, m_Peer)};
}

void NetSocketBaseConnector::TellLoss(std::string_view line)
{
    if (m_CloseExpected)
        return LogManager::FormatInfo("Socket( {0} ) was closed by {1}, as the game expected", m_ID, Peer());
    BeginOutage(line);
}

void NetSocketBaseConnector::OpenSendThread()
{
    if (m_SendThread.joinable())
        return;
    LogManager::Info("NetSocketBaseConnector init send thread: " + Id(m_ID));
    m_SendThread = std::jthread([this](std::stop_token stop) { SendThread(std::move(stop)); });
    LogManager::Info("NetSocketBaseConnector start send thread: " + Id(m_ID));
}

void NetSocketBaseConnector::OpenReceiveThread()
{
    if (m_ReceiveThread.joinable())
        return;
    LogManager::Info("NetSocketBaseConnector init receive thread: " + Id(m_ID));
    m_ReceiveThread = std::jthread([this](std::stop_token stop) { ReceiveThread(std::move(stop)); });
    LogManager::Info("NetSocketBaseConnector start receive thread: " + Id(m_ID));
}

void NetSocketBaseConnector::CloseSendThread()
{
    m_SendThread.request_stop();
    m_Wake.notify_all();
    LogManager::Info("NetSocketBaseConnector interrupt send thread: " + Id(m_ID));
}

void NetSocketBaseConnector::CloseReceiveThread()
{
    m_ReceiveThread.request_stop();
    m_Wake.notify_all();
    LogManager::Info("NetSocketBaseConnector interrupt receive thread: " + Id(m_ID));
}

bool NetSocketBaseConnector::Pause(std::stop_token& stop, int milliseconds)
{
    std::unique_lock guard(m_SleepLocker);
    m_Wake.wait_for(guard, stop, std::chrono::milliseconds(milliseconds), [] { return false; });
    return !stop.stop_requested();
}

void NetSocketBaseConnector::SendThread(std::stop_token stop)
{
    try
    {
        do
            SendImpl();
        while (Pause(stop, mc_SendSleepTime));
        LogManager::Info("Send thread interrupted: " + Id(m_ID));
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Send thread exception: ") + error.what());
    }
}

void NetSocketBaseConnector::SendImpl()
{
    const std::scoped_lock burst(m_BurstLocker);
    const Stream socket = CurrentSocket();
    if (!socket || !socket->IsConnected())
        return;
    std::deque<NetBytes> frames;
    {
        const std::scoped_lock guard(m_SendLocker);
        frames.swap(m_SendQueue);
    }
    // The frames leave without the lock, so that a slow peer never holds up the main thread's sends.
    for (std::size_t next = 0; next < frames.size(); ++next)
    {
        const NetBytes& frame = frames[next];
        const std::size_t length = frame->size();
        if (length >= static_cast<std::size_t>(mc_MaxBufferSize))
        {
            LogManager::Error("The length of send data exceeded the max buffer size: " +
                              std::to_string(length) + " > " + std::to_string(mc_MaxBufferSize));
            continue;
        }
        if (!socket->IsConnected() || CurrentSocket() != socket)
            return DropUnsent(socket, frames, next);
        std::copy(frame->begin(), frame->end(), m_SendBuffer.begin());
        if (!SendBuffer(*socket, length))
            return DropUnsent(socket, frames, next);
    }
}

void NetSocketBaseConnector::DropUnsent(const Stream& socket, const std::deque<NetBytes>& frames,
                                        std::size_t first)
{
    std::size_t sends = 0;
    std::size_t bytes = 0;
    for (std::size_t index = first; index < frames.size(); ++index)
    {
        // A frame too long to send is an error of its own, and not the outage's.
        if (frames[index]->size() >= static_cast<std::size_t>(mc_MaxBufferSize))
            continue;
        ++sends;
        bytes += frames[index]->size();
    }
    const std::scoped_lock guard(m_SendLocker);
    // Until the socket is released, the disconnect that releases it counts them; after, the outage that it
    // told does.
    if (CurrentSocket() == socket)
    {
        m_LostSends += sends;
        m_LostBytes += bytes;
    }
    else
        CountUnsentOfLoss(sends, bytes);
}

bool NetSocketBaseConnector::SendBuffer(Engine::TcpStream& socket, std::size_t length)
{
    bool sent = false;
    try
    {
        socket.Write(std::span(m_SendBuffer.data(), length));
        LogManager::FormatInfo("Network socket send data finish: {0}", length);
        sent = true;
    }
    catch (const Engine::TcpError& error)
    {
        // A write that fails has lost the connection, which the connection check finds and tells.
        if (error.IsCancelled())
            LogManager::Info("Send buffer interrupted: " + Id(m_ID));
        else
            LogManager::Info(std::string("Send buffer exception: ") + error.what());
    }
    m_SendBuffer.fill(0);
    return sent;
}

void NetSocketBaseConnector::ReceiveThread(std::stop_token stop)
{
    try
    {
        do
            ReceiveImpl();
        while (Pause(stop, mc_ReceiveSleepTime));
        LogManager::Info("Receive thread interrupted: " + Id(m_ID));
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Receive thread exception: ") + error.what());
    }
}

void NetSocketBaseConnector::ReceiveImpl()
{
    const Stream socket = CurrentSocket();
    if (m_Reserving || !socket || !socket->IsConnected())
        return;
    AsyncReceive(socket);
}

void NetSocketBaseConnector::AsyncReceive(const Stream& socket)
{
    m_Reserving = true;
    std::size_t received = 0;
    try
    {
        received = socket->Read(m_ReceiveBuffer);
    }
    catch (const std::exception& error)
    {
        LogManager::Info("Socket( " + Id(m_ID) + " ) end receive exception: " + error.what());
        m_Reserving = false;
        return;
    }
    ReceiveCallback(socket, received);
}

void NetSocketBaseConnector::ReceiveCallback(const Stream& socket, std::size_t received)
{
    try
    {
        if (received > 0)
        {
            const std::scoped_lock guard(m_ReceiveLocker);
            // A completion of a socket that has since been replaced belongs to no stream of ours.
            if (CurrentSocket() == socket)
            {
                ResetHeartbeatParam();
                m_ReconnectCount = 0;
                // A connect ends an outage once the server answers it, and not on the connect alone.
                if (!m_Answered.exchange(true))
                    MainThreadInvoker::Invoke([weak = weak_from_this(), socket] {
                        if (const auto self = weak.lock(); self && self->CurrentSocket() == socket)
                            self->EndOutage(fmt::format("Socket( {} ) is connected again to {}", self->m_ID,
                                                        self->Peer()));
                    });
                HandleReceiveCache(*socket, std::span(m_ReceiveBuffer.data(), received));
            }
        }
    }
    catch (const std::exception& error)
    {
        LogManager::Info("Socket( " + Id(m_ID) + " ) end receive exception: " + error.what());
    }
    m_Reserving = false;
}

void NetSocketBaseConnector::HandleReceiveCache(Engine::TcpStream& socket,
                                                std::span<const std::uint8_t> bytes)
{
    const auto handOn = [this](NetBytes frame, std::size_t residue) {
        const std::size_t length = frame->size();
        NetBytesReceiveManager::AddNetBytes(m_ID, std::move(frame));
        LogManager::FormatInfo("Socket( {0} ) handle received( {1} ) residue: {2}", m_ID, length, residue);
    };
    if (m_ReceiveCache.Append(bytes, handOn))
        return;
    LogManager::Error("Socket( " + Id(m_ID) +
                      " ) received a frame length out of range, the connection ends!");
    socket.Close();
}

void SocketTextConnector::Send(const NetArguments&)
{
    LogManager::Error("Socket send text is not supported for the time being!");
}

void SocketTextConnector::SendToSelf(const NetArguments&)
{
    LogManager::Error("Socket send text to self is not supported for the time being!");
}

} // namespace Orvane
