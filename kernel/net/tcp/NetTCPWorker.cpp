/*
 * Sends and receives length-prefixed packets over one socket. Send fills a queue that the send
 * thread packs into m_SendBuffer and writes in batches; the receive thread collects bytes in
 * m_ReceiveBuffer, and SplitPackets cuts them into bodies for Receive. m_ConnectChecker counts the
 * ends that Close has caused, which is how EndReceive tells them from a lost connection. Where
 * locks nest, the order is m_TcpLocker, m_CheckLocker, m_CallbackLocker, and new code must keep to
 * it.
 */
#include "kernel/net/tcp/NetTCPWorker.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/NetObject.h"

#include <cstring>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr auto mc_SendInterval = std::chrono::milliseconds(100);
constexpr std::uint32_t mc_DisconnectDelay = 1000;

/// The length field, read and written by the typed value of its kind.
std::uint32_t ReadLength(const std::uint8_t* bytes)
{
    std::size_t index = 0;
    const auto field = std::span(bytes, NetTCPWorker::mc_HeadSize);
    return std::get<std::uint32_t>(NetUInt32::Instance().Decode(field, index));
}

void WriteLength(std::uint8_t* bytes, std::uint32_t length)
{
    const std::vector<std::uint8_t> field = NetUInt32::Instance().Encode(length);
    std::copy(field.begin(), field.end(), bytes);
}

} // namespace

NetTCPWorker::NetTCPWorker()
{
    LogManager::Info("NetTCPWorker init send thread");
    // Started in the body and not in the initializer list, because the thread uses buffers and
    // mutexes that are declared after m_SendThread.
    m_SendThread = std::jthread(&NetTCPWorker::SendThread, this);
    LogManager::Info(std::string("NetTCPWorker start send thread: ") + (m_AsyncSend ? "True" : "False"));
}

NetTCPWorker::~NetTCPWorker()
{
    // The order matters: the flag lets the send loop end, the cleared callback keeps EndReceive
    // from starting a timer, and closing the socket ends a blocked read. Both joins are explicit
    // because the mutexes are declared after the threads and would be destroyed before the
    // threads' own destructors join.
    ThreadSendOff();
    {
        const std::lock_guard guard(m_CallbackLocker);
        m_NetworkDisconnected = nullptr;
    }
    Close();
    if (m_SendThread.joinable())
        m_SendThread.join();
    if (m_ReceiveThread.joinable())
        m_ReceiveThread.join();
}

void NetTCPWorker::Connect(const std::string& ip, int port)
{
    // Held through the whole blocking connect, so Close, Connected and the send pass wait until it
    // is done.
    const std::lock_guard guard(m_TcpLocker);
    if (m_Socket && m_Socket->IsConnected())
        throw std::logic_error("NetTCPWorker the socket has Connected.");
    try
    {
        {
            const std::lock_guard check(m_CheckLocker);
            LogManager::Info("NetTCPWorker connect check: " + std::to_string(m_ConnectChecker));
        }
        Engine::TcpOptions options;
        options.noDelay = true;
        options.receiveBufferSize = mc_MaxBufferSize;
        auto socket = std::make_shared<Engine::TcpStream>(options);
        socket->Connect(ip, port);
        // The loop of an earlier connection has ended, or ends now that its socket is gone.
        if (m_ReceiveThread.joinable())
            m_ReceiveThread.join();
        m_Socket = socket;
        {
            const std::lock_guard check(m_CheckLocker);
            // Set after the join, or the end of the old loop would clear it again, and before the
            // new thread starts, so that a Close right after Connect counts as expected.
            m_Receiving = true;
        }
        m_ReceiveThread = std::jthread(&NetTCPWorker::ReceiveThread, this, socket);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
    }
}

void NetTCPWorker::Close()
{
    const std::lock_guard guard(m_TcpLocker);
    if (!m_Socket)
        return;
    {
        // Only a close that ends a running receive loop is an expected end.
        const std::lock_guard check(m_CheckLocker);
        // Counted before the socket closes, so the loop finds the count when its read fails. If
        // the loop has already ended, nothing would take the count back, and the next real loss
        // would pass as expected.
        if (m_Receiving)
            ++m_ConnectChecker;
    }
    m_Socket->Close();
    m_Socket.reset();
}

bool NetTCPWorker::Connected() const
{
    const std::lock_guard guard(m_TcpLocker);
    return m_Socket && m_Socket->IsConnected();
}

void NetTCPWorker::Send(std::vector<std::uint8_t> bytes)
{
    if (bytes.size() > static_cast<std::size_t>(mc_MaxBodySize))
    {
        LogManager::Error("NetTCPWorker send data is longer than a packet: " + std::to_string(bytes.size()) +
                          " > " + std::to_string(mc_MaxBodySize));
        return;
    }
    // Bodies are queued without a connection too and wait until SendPass finds a connected socket.
    const std::lock_guard guard(m_SendLocker);
    m_SendQueue.push_back(std::move(bytes));
}

std::optional<std::vector<std::uint8_t>> NetTCPWorker::Receive()
{
    const std::lock_guard guard(m_ReceiveLocker);
    if (m_ReceiveQueue.empty())
        return std::nullopt;
    std::vector<std::uint8_t> body = std::move(m_ReceiveQueue.front());
    m_ReceiveQueue.pop_front();
    return body;
}

void NetTCPWorker::RegisterNetworkDisconnected(Action<> callback)
{
    const std::lock_guard guard(m_CallbackLocker);
    m_NetworkDisconnected = std::move(callback);
}

void NetTCPWorker::SendThread()
{
    while (m_AsyncSend)
    {
        SendPass();
        std::this_thread::sleep_for(mc_SendInterval);
    }
}

void NetTCPWorker::SendPass()
{
    std::shared_ptr<Engine::TcpStream> socket;
    {
        const std::lock_guard guard(m_TcpLocker);
        if (!m_Socket || !m_Socket->IsConnected())
            return;
        // The copy keeps the stream alive for a write made without m_TcpLocker, so a slow write
        // does not hold up Close.
        socket = m_Socket;
    }
    std::size_t offset = 0;
    {
        const std::lock_guard guard(m_SendLocker);
        while (!m_SendQueue.empty())
        {
            const std::vector<std::uint8_t>& body = m_SendQueue.front();
            const std::size_t total = body.size() + mc_HeadSize + mc_ReserveSize;
            // A body that no longer fits waits for the next pass. The largest allowed body, 65529
            // bytes, makes a packet of 65535 and just fits an empty buffer, so the queue cannot
            // get stuck. Three bodies of 100 bytes give packets at 0, 106 and 212 and one write of
            // 318 bytes.
            if (offset + total > m_SendBuffer.size())
                break;
            WriteLength(m_SendBuffer.data() + offset, static_cast<std::uint32_t>(total));
            std::copy(body.begin(), body.end(), m_SendBuffer.begin() + offset + mc_HeadSize + mc_ReserveSize);
            offset += total;
            m_SendQueue.pop_front();
        }
    }
    if (offset == 0)
        return;
    try
    {
        socket->Write(std::span(m_SendBuffer).first(offset));
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
    }
    // The two reserved bytes of a packet are not written above; they are zero only because the
    // buffer is cleared after each batch.
    m_SendBuffer.fill(0);
}

void NetTCPWorker::ReceiveThread(const std::shared_ptr<Engine::TcpStream>& socket)
{
    m_ReceiveBufferOffset = 0;
    for (;;)
    {
        m_ReadBytes = 0;
        // There is always room here: SplitPackets leaves less than one packet, so at most 65534
        // bytes. With an empty span, a read of 0 bytes would look like the end of the stream.
        const auto room = std::span(m_ReceiveBuffer).subspan(static_cast<std::size_t>(m_ReceiveBufferOffset));
        try
        {
            m_ReadBytes = static_cast<int>(socket->Read(room));
        }
        catch (const Engine::TcpError& error)
        {
            if (socket->IsClosed())
                LogManager::Error("Network TCP Close...");
            else
                LogManager::Except(error);
            break;
        }
        // Zero bytes mean that the peer has ended the stream.
        if (m_ReadBytes == 0)
            break;
        m_ReceiveBufferOffset += m_ReadBytes;
        if (!SplitPackets())
        {
            socket->Close();
            break;
        }
    }
    EndReceive();
    LogManager::Debug("NetTCPWorker receive data finish.");
}

bool NetTCPWorker::SplitPackets()
{
    std::size_t offset = 0;
    const auto used = static_cast<std::size_t>(m_ReceiveBufferOffset);
    while (used - offset > static_cast<std::size_t>(mc_HeadSize))
    {
        const std::uint32_t total = ReadLength(m_ReceiveBuffer.data() + offset);
        // A total below 6 leaves no place for the header, and 0 would keep the loop at the same
        // offset forever. A total above the buffer size could never arrive whole. With the length
        // wrong, the start of the next packet is unknown, so the caller closes the socket.
        if (total < static_cast<std::uint32_t>(mc_HeadSize + mc_ReserveSize) ||
            total > m_ReceiveBuffer.size())
        {
            LogManager::Error("NetTCPWorker receive packet of invalid length: " + std::to_string(total));
            return false;
        }
        if (used - offset < total)
            break;
        const auto body =
            m_ReceiveBuffer.begin() + static_cast<std::ptrdiff_t>(offset) + mc_HeadSize + mc_ReserveSize;
        std::vector<std::uint8_t> packet(body, m_ReceiveBuffer.begin() +
                                                   static_cast<std::ptrdiff_t>(offset + total));
        {
            const std::lock_guard guard(m_ReceiveLocker);
            m_ReceiveQueue.push_back(std::move(packet));
        }
        offset += total;
    }
    // With 25 bytes holding a packet of 10 and the start of one of 20, the first is queued and the
    // remaining 15 move to the front. Source and target can overlap, hence memmove.
    std::memmove(m_ReceiveBuffer.data(), m_ReceiveBuffer.data() + offset, used - offset);
    m_ReceiveBufferOffset = static_cast<int>(used - offset);
    return true;
}

void NetTCPWorker::EndReceive()
{
    const std::lock_guard check(m_CheckLocker);
    m_Receiving = false;
    // After Close the count goes from 1 back to 0 and no callback follows. If the peer ends the
    // connection, the count is 0 and the callback is scheduled.
    if (m_ConnectChecker > 0)
    {
        --m_ConnectChecker;
        LogManager::Debug("NetTCPWorker Disconnected Check: " + std::to_string(m_ConnectChecker));
        return;
    }
    LogManager::Error("NetTCPWorker Receive Bytes: " + std::to_string(m_ReadBytes));
    const std::lock_guard guard(m_CallbackLocker);
    if (m_NetworkDisconnected)
        TimerManager::AddTimer(mc_DisconnectDelay, m_NetworkDisconnected);
}

} // namespace Orvane
