#pragma once

#include "engine/net/Tcp.h"
#include "kernel/net/tcp/NetPipes.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <thread>

namespace Orvane
{

/// A manual-reset event that wakes a connection's send thread, and can tell it to end.
class NetSignal
{
public:
    void Set();
    void Reset();

    /// Waits until the signal is set; false once `Interrupt` was called.
    bool Wait();
    void Interrupt();
    bool IsInterrupted() const;

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Set = false;
    bool m_Interrupted = false;
};

/// What one connection of the message TCP classes holds. Its threads are joined when it is destroyed, so
/// destroy it only after its client was closed.
class ConnectionState
{
public:
    ConnectionState(std::shared_ptr<Engine::TcpStream> client, int maxMessageSize);
    virtual ~ConnectionState();

    const std::shared_ptr<Engine::TcpStream>& Client() const { return m_Client; }
    NetSendPipe& SendPipe() { return m_SendPipe; }
    NetSignal& SendPending() { return m_SendPending; }

    /// The connection's thread, which receives and owns the send thread.
    void SetThread(std::jthread thread) { m_Thread = std::move(thread); }

    /// Ends the send thread: it leaves its wait and writes nothing more.
    void InterruptSend() { m_SendPending.Interrupt(); }

    /// Closes the client, which ends both loops.
    void Close();

protected:
    /// Closes the client and joins the thread; called by the destructor, and by derived classes before their
    /// own members go.
    void Join();

    std::shared_ptr<Engine::TcpStream> m_Client;
    NetSendPipe m_SendPipe;
    NetSignal m_SendPending;
    std::jthread m_Thread;
};

/// The client side: a new, unconnected client with a receive pipe of its own.
class ClientConnectionState final : public ConnectionState
{
public:
    ClientConnectionState(int maxMessageSize, const Engine::TcpOptions& options);
    ~ClientConnectionState() override;

    bool Connecting() const { return m_Connecting.load(); }
    void SetConnecting(bool connecting) { m_Connecting.store(connecting); }

    /// The client's socket has connected and not been lost since.
    bool Connected() const { return m_Client && m_Client->IsConnected(); }

    NetReceivePipe& ReceivePipe() { return m_ReceivePipe; }

    /// Closes the client, ends the threads, clears the connecting flag and empties the send pipe.
    void Dispose();

private:
    std::atomic<bool> m_Connecting = false;
    NetReceivePipe m_ReceivePipe;
};

} // namespace Orvane
