#pragma once

#include "engine/scene/Routine.h"
#include "kernel/net/NetBaseConnector.h"
#include "kernel/net/NetFrameCutter.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace Orvane::Engine
{
class TcpStream;
}

namespace Orvane
{

/// The connector of a plain TCP connection that carries net frames both ways.
///
/// A send thread writes the queued frames every 50 ms, and a receive thread cuts the stream into whole net
/// frames for `NetBytesReceiveManager`. On the main thread three routines keep the connection: a check every
/// 5 s, a heartbeat that sends the heartbeat frame and drops a silent connection, and an automatic reconnect
/// that gives up after two attempts without data. All their times are game time.
///
/// `Connect` takes a host (text), a port (int), and optionally the heartbeat switch and the automatic
/// reconnect switch (bools), and blocks until the connection is made or has failed. Frames sent while offline
/// are dropped, and frames of 4096 bytes or more are never sent.
///
/// An outage is told once when it begins, by the loss, the first send that it drops or the first failed
/// connect, and once when the server answers a connect again, with how many frames were not sent meanwhile;
/// the failed tries in between are info lines.
class NetSocketBaseConnector : public NetBaseConnector,
                               public std::enable_shared_from_this<NetSocketBaseConnector>
{
public:
    static constexpr int mc_SendSleepTime = 50;
    static constexpr int mc_ReceiveSleepTime = 50;
    static constexpr int mc_MaxBufferSize = 4096;
    static constexpr int mc_ReconnectLimit = 2;
    static constexpr int mc_TimeoutLimit = 2;
    static constexpr float mc_HeartbeatTimeout = 40.0f;
    static constexpr float mc_HeartbeatInterval = 20.0f;
    static constexpr float mc_ReconnectInterval = 3.0f;
    static constexpr float mc_ConnectCheckTime = 5.0f;

    /// A received length field above this, or below 0, ends the connection as a lost one. Only sent frames
    /// must stay below 4096 bytes; received ones may be far longer.
    static constexpr std::int32_t mc_MaxReceiveLength = 16 << 20;

    static constexpr Engine::Seconds ms_HeartbeatInit{10.0};
    static constexpr Engine::Seconds ms_HeartbeatDelay{mc_HeartbeatInterval};
    static constexpr Engine::Seconds ms_ReconnectDelay{mc_ReconnectInterval};
    static constexpr Engine::Seconds ms_CheckDelay{mc_ConnectCheckTime};

    explicit NetSocketBaseConnector(int uniqueID);
    ~NetSocketBaseConnector() override;

    void Initialize() override;
    void Exit() override;
    bool IsConnected() const override;
    void Connect(const NetArguments& args) override;
    void Disconnect() override;
    void DelayReconnect(std::uint32_t millisecond) override;
    void ExpectClose() override { m_CloseExpected = true; }

    /// Queues argument 0, a frame.
    void Send(const NetArguments& args) override;

    /// Hands argument 0, a frame, to this connector's receive queue, as if it had arrived.
    void SendToSelf(const NetArguments& args) override;

    /// The frame itself is queued, not a copy.
    void SendBytes(const NetBytes& bytes);
    void SendHeartbeat();

    void CheckHeartbeat();
    void CheckConnect();

    void HeartbeatOn();
    void HeartbeatOff();
    void CheckOn();
    void CheckOff();
    void ReconnectOn();
    void ReconnectOff();

    /// The time-out count at once; the heartbeat clock at the next tick of the main thread.
    void ResetHeartbeatParam();

private:
    using Stream = std::shared_ptr<Engine::TcpStream>;

    static Engine::Routine RoutineHeartbeat(std::weak_ptr<NetSocketBaseConnector> connector);
    static Engine::Routine RoutineConnectCheck(std::weak_ptr<NetSocketBaseConnector> connector);
    static Engine::Routine RoutineReconnect(std::weak_ptr<NetSocketBaseConnector> connector);

    void ConnectedTrigger();
    Stream CurrentSocket() const;
    DroppedSend OnDroppedSend() const override;

    /// The connection has ended: as an outage, unless its end was expected.
    void TellLoss(std::string_view line);
    std::string Peer() const;

    /// Stops the check, closes and forgets the socket, and drops a partial frame.
    void ReleaseSocket(const Stream& socket);
    void ResetReceive();

    void OpenSendThread();
    void OpenReceiveThread();
    void CloseSendThread();
    void CloseReceiveThread();
    void SendThread(std::stop_token stop);
    void ReceiveThread(std::stop_token stop);
    void SendImpl();
    /// False when the write failed.
    bool SendBuffer(Engine::TcpStream& socket, std::size_t length);
    /// The frames of a burst, from `first` on, that `socket` lost before they were written.
    void DropUnsent(const Stream& socket, const std::deque<NetBytes>& frames, std::size_t first);
    void ReceiveImpl();
    void AsyncReceive(const Stream& socket);
    void ReceiveCallback(const Stream& socket, std::size_t received);
    void HandleReceiveCache(Engine::TcpStream& socket, std::span<const std::uint8_t> bytes);

    /// Sleeps, but wakes for a stop.
    bool Pause(std::stop_token& stop, int milliseconds);

    std::atomic<bool> m_Reserving = false;
    bool m_OpenHeartbeat = false;
    bool m_AutoReconnect = false;
    std::atomic<int> m_ReconnectCount = 0;
    std::atomic<int> m_TimeoutCount = 0;
    float m_HeartbeatLastTime = 0.0f;
    int m_LastPort = -1;
    std::string m_LastIP;
    bool m_Disconnecting = false;
    /// The socket held is that of a connect that failed.
    std::atomic<bool> m_ConnectFailed = false;
    /// The current connection's end is expected, and no outage.
    std::atomic<bool> m_CloseExpected = false;
    /// The server has sent something on the current connection.
    std::atomic<bool> m_Answered = false;
    bool m_Exited = false;

    std::mutex m_SendLocker;
    /// Held by the send thread while it writes what it took from the queue, so that `Disconnect`, which has
    /// closed the socket first, counts what that burst could not send.
    std::mutex m_BurstLocker;
    mutable std::mutex m_SocketLocker;
    std::mutex m_ReceiveLocker; ///< Keeps the cache apart between the receive thread and `Disconnect`.
    std::mutex m_SleepLocker;
    std::condition_variable_any m_Wake;
    Stream m_Socket;
    std::string m_Peer; ///< "host:port" of the last connect, beside the socket.
    /// Frames that the current socket lost in the middle of a burst, which `Disconnect` counts.
    std::size_t m_LostSends = 0;
    std::size_t m_LostBytes = 0;
    std::jthread m_SendThread;
    std::jthread m_ReceiveThread;
    std::array<std::uint8_t, mc_MaxBufferSize> m_SendBuffer{};
    std::array<std::uint8_t, mc_MaxBufferSize> m_ReceiveBuffer{};
    std::deque<NetBytes> m_SendQueue;
    NetFrameCutter m_ReceiveCache{mc_MaxReceiveLength};
    Engine::RoutineHandle m_HeartbeatCoroutine;
    Engine::RoutineHandle m_ReconnectCoroutine;
    Engine::RoutineHandle m_CheckCoroutine;
};

/// The socket connector of the connect type `Socket`.
class SocketBytesConnector final : public NetSocketBaseConnector
{
public:
    using NetSocketBaseConnector::NetSocketBaseConnector;
};

/// A socket connector that refuses to send text. No connect type makes it.
class SocketTextConnector final : public NetSocketBaseConnector
{
public:
    using NetSocketBaseConnector::NetSocketBaseConnector;

    void Send(const NetArguments& args) override;
    void SendToSelf(const NetArguments& args) override;
};

} // namespace Orvane
