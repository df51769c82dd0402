#pragma once

#include "kernel/net/simple/SimpleSocketManager.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

namespace Orvane::Engine
{
class TcpStream;
}

namespace Orvane
{

/// The TCP client of the command protocol. It sends enciphered command frames and cuts the stream it
/// receives into whole frames, which it hands to its manager's `Handle` from its receive thread.
///
/// A send thread writes the queued frames. Connecting, and its outcome, the state changes and the two connect
/// callbacks, are reported on the main thread by `Tick`: `Connected` once connected, `Error` with the
/// system's error number when the connect fails, `Disconnect` when the peer ends the connection, a socket
/// operation fails or the stream holds no command frame. A `Disconnect` of the caller's own is not reported.
class SimpleNetClient final : public INetClient
{
public:
    /// The manager outlives the client.
    explicit SimpleNetClient(SimpleSocketManager& manager);
    ~SimpleNetClient() override;

    SimpleNetClient(const SimpleNetClient&) = delete;
    SimpleNetClient& operator=(const SimpleNetClient&) = delete;

    bool IsConnected() const override { return m_Connected; }

    /// With `thread`, connects on the receive thread and answers true; otherwise blocks and answers whether
    /// it connected. False while a connection is being made or held.
    bool Connect(const std::string& ip, int port, bool thread, Engine::Action<> connectSucceed,
                 Engine::Action<> connectFailure) override;

    /// Ends the connection and its threads; frames not yet written are dropped.
    void Disconnect() override;

    /// The enciphered frame of `pack.data`. Dropped while not connected.
    void Send(const SendCmdPack& pack) override;
    /// A typed command of the type `NetCmdBase`.
    void Send(const NetCmdBase& cmd) override;
    void SendByType(const NetCmdBase& cmd, const Engine::Type& type) override;

    /// Runs what the threads have reported since the last call.
    void Tick() override;

    /// Drops the frames not yet written.
    void ClearSends() override;

private:
    using Stream = std::shared_ptr<Engine::TcpStream>;

    /// False when the connect failed; the failure is reported.
    bool Open(const std::string& ip, int port);
    void Receive(const std::stop_token& stop);
    void SendLoop(const std::stop_token& stop);
    void Queue(std::vector<std::uint8_t> frame);
    void Report(Engine::Action<> action);
    void Lost(const std::stop_token& stop);

    SimpleSocketManager& m_Manager;
    std::atomic<bool> m_Connected = false;
    bool m_Busy = false; ///< Connecting or connected, until `Disconnect`.
    Stream m_Stream;
    Engine::Action<> m_Succeed;
    Engine::Action<> m_Failure;

    std::mutex m_SendLock;
    std::condition_variable_any m_SendWake;
    std::deque<std::vector<std::uint8_t>> m_Sends;

    std::mutex m_ReportLock;
    std::vector<Engine::Action<>> m_Reports;

    std::jthread m_SendThread;
    std::jthread m_ReceiveThread;
};

} // namespace Orvane
