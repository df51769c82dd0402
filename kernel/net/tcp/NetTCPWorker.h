#pragma once

#include "engine/base/Action.h"
#include "engine/net/Tcp.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Orvane
{

/// A TCP connection with a packet format of its own: a 4-byte little-endian total length (6 + body), two
/// reserved zero bytes, then the body. A send thread writes what is queued in one batch every 100 ms; a
/// receive thread cuts whole packets for `Receive`. An end of the connection that `Close` did not cause calls
/// the disconnected callback on the main thread one second later.
class NetTCPWorker
{
public:
    static constexpr int mc_HeadSize = 4;
    static constexpr int mc_ReserveSize = 2;
    static constexpr int mc_MaxBufferSize = 65535;
    static constexpr int mc_MaxBodySize = mc_MaxBufferSize - mc_HeadSize - mc_ReserveSize;

    /// Starts the send thread.
    NetTCPWorker();
    ~NetTCPWorker();

    /// Connects, blocking. Throws "NetTCPWorker the socket has Connected." while connected; other failures
    /// are logged.
    void Connect(const std::string& ip, int port);
    void Close();
    bool Connected() const;

    /// Queues one body. A body above `mc_MaxBodySize` bytes is refused with a logged error.
    void Send(std::vector<std::uint8_t> bytes);

    /// The oldest received body, if any.
    std::optional<std::vector<std::uint8_t>> Receive();

    void RegisterNetworkDisconnected(Engine::Action<> callback);

    /// Clearing ends the send thread after its current pass, for the rest of the worker's life.
    void ThreadSendOn() { m_AsyncSend = true; }
    void ThreadSendOff() { m_AsyncSend = false; }

private:
    void SendThread();
    void SendPass();
    void ReceiveThread(const std::shared_ptr<Engine::TcpStream>& socket);

    /// Queues the whole packets at the front of the buffer and moves the rest there. False when the buffer
    /// holds a packet that can never be taken.
    bool SplitPackets();
    void EndReceive();

    std::atomic<bool> m_AsyncSend = true;
    std::shared_ptr<Engine::TcpStream> m_Socket;
    std::jthread m_SendThread;
    std::jthread m_ReceiveThread;
    std::array<std::uint8_t, mc_MaxBufferSize> m_SendBuffer{};
    std::array<std::uint8_t, mc_MaxBufferSize> m_ReceiveBuffer{};
    int m_ReceiveBufferOffset = 0;
    int m_ReadBytes = 0;
    unsigned m_ConnectChecker = 0;
    bool m_Receiving = false;
    std::deque<std::vector<std::uint8_t>> m_SendQueue;
    std::deque<std::vector<std::uint8_t>> m_ReceiveQueue;
    mutable std::mutex m_TcpLocker;
    std::mutex m_SendLocker;
    std::mutex m_ReceiveLocker;
    std::mutex m_CheckLocker;
    std::mutex m_CallbackLocker;
    Engine::Action<> m_NetworkDisconnected;
};

} // namespace Orvane
