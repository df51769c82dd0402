/*
 * Accepts clients on a listener thread and gives each a ConnectionState with a receive thread,
 * which in turn starts a sender thread. The receive threads of one run feed one shared pipe that
 * Tick empties, while Send fills the send pipe of a single connection. m_Lock guards the client
 * map, the listener pointer and the stopping flag; it is released before the listener thread is
 * joined or connections are closed. A connection leaves the map when Tick has handled its
 * Disconnected event, or when Stop takes the whole map.
 */
#include "kernel/net/tcp/NetTCPServer.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/net/tcp/NetThreadUtils.h"

#include <limits>

namespace Orvane
{

NetTCPServer::NetTCPServer(int maxMessageSize) : NetTCPBase(maxMessageSize) {}

NetTCPServer::~NetTCPServer()
{
    Stop();
    if (m_ListenerThread.joinable())
        m_ListenerThread.join();
}

bool NetTCPServer::Start(int port)
{
    if (Active())
        return false;
    // A listener that failed by itself clears m_Active but leaves its thread joinable.
    if (m_ListenerThread.joinable())
        m_ListenerThread.join();
    // A new pipe for each run, so events still queued from an earlier run are not delivered.
    m_ReceivePipe = std::make_shared<NetReceivePipe>(m_MaxMessageSize);
    {
        const std::lock_guard guard(m_Lock);
        m_Stopping = false;
    }
    LogManager::Info("Server start port: " + std::to_string(port));
    // Set before the thread starts: a listener that fails at once clears the flag, and setting it
    // afterwards would leave the server marked active with nothing listening.
    m_Active = true;
    m_ListenerThread = std::jthread(&NetTCPServer::Listen, this, port);
    return true;
}

void NetTCPServer::Listen(int port)
{
    try
    {
        const auto listener =
            std::make_shared<Engine::TcpListener>(port, Engine::TcpListener::Scope::AllAddresses);
        {
            const std::lock_guard guard(m_Lock);
            // Stop may have run before the listener existed and so had nothing to close. The flag
            // is checked under the same lock that publishes m_Listener, so one of the two sides
            // notices the other.
            if (m_Stopping)
                throw Engine::TcpError(std::make_error_code(std::errc::operation_canceled));
            m_Listener = listener;
        }
        // Read back from the listener, because with port 0 the real number is known only now.
        m_Port = listener->Port();
        LogManager::Info("Server listening port: " + std::to_string(listener->Port()));
        // Left by an exception only, such as the one from Accept when Stop closes the listener.
        for (;;)
            Accept(*listener);
    }
    catch (const Engine::TcpError& error)
    {
        // Unwinding has already released the guard taken inside the try block, so locking again
        // here does not deadlock.
        const std::lock_guard guard(m_Lock);
        if (m_Stopping)
            LogManager::Info(std::string("Server thread stopped. That's okay. ") + error.what());
        else
            LogManager::Error(std::string("Server exception: ") + error.what());
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string("Server exception: ") + error.what());
    }
    m_Port = 0;
    m_Active = false;
}

void NetTCPServer::Accept(Engine::TcpListener& listener)
{
    const std::shared_ptr<Engine::TcpStream> client = listener.Accept(Options());
    int connectionID = 0;
    try
    {
        connectionID = NextConnectionID();
    }
    catch (...)
    {
        // Running out of ids ends the listener: the new stream is closed and the exception goes on
        // to Listen.
        client->Close();
        throw;
    }
    const auto state = std::make_shared<ConnectionState>(client, m_MaxMessageSize);
    const std::shared_ptr<NetReceivePipe> pipe = m_ReceivePipe;
    const int maxMessageSize = m_MaxMessageSize;
    const int queueLimit = receiveQueueLimit;

    // The thread is in place before `Tick` can find the connection and forget it.
    const std::lock_guard guard(m_Lock);
    m_Clients[connectionID] = state;
    // The stream and the pipe are captured as shared pointers and live as long as the thread needs
    // them. The state is captured bare, so the thread does not own the object that holds it.
    state->SetThread(
        std::jthread([connectionID, client, pipe, maxMessageSize, queueLimit, raw = state.get()] {
            try
            {
                std::jthread sender(&NetThreadUtils::SendLoop, connectionID, std::cref(client),
                                    std::ref(raw->SendPipe()), std::ref(raw->SendPending()));
                NetThreadUtils::ReceiveLoop(connectionID, client, maxMessageSize, *pipe, queueLimit);
                // Wakes a sender that waits for messages; without it the join at the end of this
                // block would not return.
                raw->InterruptSend();
            }
            catch (const std::exception& error)
            {
                LogManager::Error(std::string("Server client thread exception: ") + error.what());
            }
        }));
}

void NetTCPServer::Stop()
{
    if (!Active())
        return;
    LogManager::Info("Server stopping...");
    std::unordered_map<int, std::shared_ptr<ConnectionState>> clients;
    {
        const std::lock_guard guard(m_Lock);
        // Flag and close happen under one lock, so Listen sees the flag when its accept fails and
        // logs a normal stop instead of an error.
        m_Stopping = true;
        if (m_Listener)
            m_Listener->Close();
        m_Listener.reset();
    }
    // Joined without the lock, since Accept and the catch block in Listen take it and would
    // deadlock. Once the thread is gone, no new client can enter the map.
    if (m_ListenerThread.joinable())
        m_ListenerThread.join();
    {
        const std::lock_guard guard(m_Lock);
        clients.swap(m_Clients);
    }
    for (auto& [id, state] : clients)
        state->Close();
    clients.clear();
    // The next run numbers its connections from 1 again.
    m_Counter = 0;
}

std::shared_ptr<ConnectionState> NetTCPServer::Find(int connectionID) const
{
    // The lock covers the lookup alone; the returned pointer keeps the state alive even if its
    // entry is erased afterwards.
    const std::lock_guard guard(m_Lock);
    const auto found = m_Clients.find(connectionID);
    return found != m_Clients.end() ? found->second : nullptr;
}

bool NetTCPServer::Send(int connectionID, std::span<const std::uint8_t> segment)
{
    if (segment.size() > static_cast<std::size_t>(m_MaxMessageSize))
    {
        LogManager::Error("Server send message too big: " + std::to_string(segment.size()) +
                          ". limit: " + std::to_string(m_MaxMessageSize));
        return false;
    }
    if (segment.empty())
    {
        LogManager::Error("Server send empty message to connection: " + std::to_string(connectionID));
        return false;
    }
    const std::shared_ptr<ConnectionState> state = Find(connectionID);
    if (!state)
        return false;
    if (state->SendPipe().Count() >= sendQueueLimit)
    {
        LogManager::FormatWarning(
            "Server sendPipe for connection {0} reached limit of {1}. This can happen if we "
            "call send faster than the network can process messages. Disconnecting this "
            "connection for load balancing.",
            connectionID, sendQueueLimit);
        state->Close();
        return false;
    }
    state->SendPipe().Enqueue(segment);
    state->SendPending().Set();
    return true;
}

bool NetTCPServer::DisconnectClient(int connectionID)
{
    const std::shared_ptr<ConnectionState> state = Find(connectionID);
    if (!state)
        return false;
    // The entry stays in the map until Tick reaches the Disconnected event, so a second call
    // before that finds it too and returns true.
    state->Close();
    LogManager::Info("Server disconnect client connectionID: " + std::to_string(connectionID));
    return true;
}

std::string NetTCPServer::GetClientAddress(int connectionID) const
{
    const std::shared_ptr<ConnectionState> state = Find(connectionID);
    if (!state)
        return {};
    if (state->Client()->IsClosed())
        return "Disposed";
    try
    {
        return state->Client()->RemoteAddress();
    }
    catch (const Engine::TcpError&)
    {
        return "Unknown";
    }
    catch (...)
    {
        return {};
    }
}

int NetTCPServer::Tick(int processLimit, const NetTickCheck& checkEnabled)
{
    const std::shared_ptr<NetReceivePipe> pipe = m_ReceivePipe;
    if (!pipe)
        return 0;
    for (int processed = 0; processed < processLimit; ++processed)
    {
        if (checkEnabled && !checkEnabled())
            break;
        int connectionID = 0;
        NetEventType eventType = NetEventType::Disconnected;
        std::span<const std::uint8_t> data;
        if (!pipe->TryPeek(connectionID, eventType, data))
            break;
        LogManager::Guard([&] {
            switch (eventType)
            {
            case NetEventType::Connected:
                return onConnected(connectionID, GetClientAddress(connectionID));
            case NetEventType::Data:
                return onData(connectionID, data);
            case NetEventType::Disconnected:
                return onDisconnected(connectionID);
            }
        });
        if (eventType == NetEventType::Disconnected)
        {
            // Declared outside the locked block so that, if this is the last reference, the state
            // is destroyed after m_Lock is released. The erase follows onDisconnected, so that
            // callback can still look the connection up.
            std::shared_ptr<ConnectionState> state;
            {
                const std::lock_guard guard(m_Lock);
                const auto found = m_Clients.find(connectionID);
                if (found != m_Clients.end())
                {
                    state = std::move(found->second);
                    m_Clients.erase(found);
                }
            }
        }
        pipe->TryDequeue();
    }
    return pipe->TotalCount();
}

int NetTCPServer::NextConnectionID()
{
    // Counts up before use: the first id is 1 and the last one handed out is 2147483646.
    const int id = ++m_Counter;
    if (id == std::numeric_limits<int>::max())
        throw std::runtime_error("Connection id limit reached: " + std::to_string(id));
    return id;
}

} // namespace Orvane
