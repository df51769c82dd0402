/*
 * Holds a connection's client, send signal and thread, and shuts them down. `Join` closes the
 * client and interrupts the signal before it joins, because a thread blocked on either could keep
 * the join waiting.
 */
#include "kernel/net/tcp/ConnectionState.h"

namespace Orvane
{

using namespace Engine;

void NetSignal::Set()
{
    {
        const std::lock_guard guard(m_Lock);
        m_Set = true;
    }
    m_Changed.notify_all();
}

void NetSignal::Reset()
{
    const std::lock_guard guard(m_Lock);
    m_Set = false;
}

bool NetSignal::Wait()
{
    std::unique_lock guard(m_Lock);
    // `Interrupt` outranks `Set`, and `Reset` doesn't undo it, so an interrupted signal answers
    // false from then on.
    m_Changed.wait(guard, [this] { return m_Set || m_Interrupted; });
    return !m_Interrupted;
}

void NetSignal::Interrupt()
{
    {
        const std::lock_guard guard(m_Lock);
        m_Interrupted = true;
    }
    m_Changed.notify_all();
}

bool NetSignal::IsInterrupted() const
{
    const std::lock_guard guard(m_Lock);
    return m_Interrupted;
}

ConnectionState::ConnectionState(std::shared_ptr<Engine::TcpStream> client, int maxMessageSize)
    : m_Client(std::move(client)), m_SendPipe(maxMessageSize)
{
}

ConnectionState::~ConnectionState()
{
    Join();
}

void ConnectionState::Close()
{
    if (m_Client)
        m_Client->Close();
}

void ConnectionState::Join()
{
    Close();
    InterruptSend();
    if (m_Thread.joinable())
        m_Thread.join();
}

ClientConnectionState::ClientConnectionState(int maxMessageSize, const Engine::TcpOptions& options)
    : ConnectionState(std::make_shared<Engine::TcpStream>(options), maxMessageSize),
      m_ReceivePipe(maxMessageSize)
{
}

ClientConnectionState::~ClientConnectionState()
{
    // Joined here because the base destructor runs after `m_ReceivePipe` is gone; its own `Join`
    // then finds no thread left.
    Join();
}

void ClientConnectionState::Dispose()
{
    Close();
    InterruptSend();
    SetConnecting(false);
    m_SendPipe.Clear();
}

} // namespace Orvane
