/*
 * Runs a single TCP connection with one thread for sending and one for receiving, its static
 * methods all working on one shared state. `SendBytes` only queues a frame; the send thread drains
 * the queue in passes with a 50 ms sleep between them. The receive thread appends what it reads to
 * a fixed buffer, from which `CutFrames` hands whole frames to `SimpleReceiveManager`.
 * `Initialize` and `Connect` may come in either order, because the threads idle while no connected
 * socket is held. `Disconnect` has to release a socket before the next `Connect`.
 */
#include "kernel/net/simple/SimpleSocketSender.h"

#include "engine/base/Immortal.h"
#include "engine/net/Tcp.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/net/simple/SimpleReceiveManager.h"

#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_SimpleHeadSize = 8;

struct SenderState
{
    // Guards the pointer, not the traffic: users copy it under the lock and then work on their
    // copy, so a blocking read doesn't hold up `Disconnect`.
    std::mutex socketLock;
    std::shared_ptr<Engine::TcpStream> socket;

    std::mutex sendLocker;
    std::deque<NetBytes> sendQueue;
    std::array<std::uint8_t, SimpleSocketSender::mc_MaxBufferSize> sendBuffer{};

    // Only the receive thread touches these three, so they need no lock. The first
    // `receiveBufOffset` bytes are those not yet cut into frames.
    std::array<std::uint8_t, SimpleSocketSender::mc_MaxBufferSize> receiveBuffer{};
    int receiveBufOffset = 0;
    int readBytes = 0;

    std::mutex threadLock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread sendThread;
    std::thread receiveThread;

    std::shared_ptr<Engine::TcpStream> Socket()
    {
        const std::lock_guard guard(socketLock);
        return socket;
    }

    /// Sleeps, and answers false once the threads are to end.
    bool Sleep(int milliseconds)
    {
        // The predicate is checked again after each wake, so a spurious one doesn't cut the sleep
        // short, while `Exit` does.
        std::unique_lock guard(threadLock);
        return !wake.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return stopping; });
    }
};

SenderState& State()
{
    return Immortal<SenderState>();
}

std::int32_t ReadInt32(const std::uint8_t* bytes)
{
    // Least significant byte first: 2C 01 00 00 gives 44 + 256 = 300. A set top bit gives a
    // negative number, which `CutFrames` refuses.
    std::uint32_t value = 0;
    for (int index = 0; index < 4; ++index)
        value |= static_cast<std::uint32_t>(bytes[index]) << (8 * index);
    return static_cast<std::int32_t>(value);
}

/// Hands the whole frames at the front of the buffer on, and keeps the rest. False for a frame that can never
/// be taken.
bool CutFrames(SenderState& state)
{
    int offset = 0;
    while (state.receiveBufOffset - offset >= mc_SimpleHeadSize)
    {
        const std::int32_t body = ReadInt32(state.receiveBuffer.data() + offset);
        // The largest body is 4096 - 8 = 4088 bytes, since a longer frame would fill the buffer
        // without ever being complete.
        if (body < 0 || body > SimpleSocketSender::mc_MaxBufferSize - mc_SimpleHeadSize)
        {
            LogManager::Error("SimpleSocketSender receive frame of invalid length: " + std::to_string(body));
            return false;
        }
        const int total = body + mc_SimpleHeadSize;
        // The rest of this frame is still to arrive. With 30 bytes held and bodies of 10, the
        // first frame takes 18; the remaining 12 are short of another 18 and stay for the next
        // read.
        if (state.receiveBufOffset - offset < total)
            break;
        const auto* first = state.receiveBuffer.data() + offset;
        SimpleReceiveManager::AddNetBytes(MakeNetBytes({first, first + total}));
        offset += total;
    }
    std::memmove(state.receiveBuffer.data(), state.receiveBuffer.data() + offset,
                 static_cast<std::size_t>(state.receiveBufOffset - offset));
    state.receiveBufOffset -= offset;
    return true;
}

} // namespace

void SimpleSocketSender::Initialize()
{
    SenderState& state = State();
    // `stopping` is cleared so that threads can start again after `Exit`; threads that are still
    // joinable are left as they are.
    const std::lock_guard guard(state.threadLock);
    state.stopping = false;
    if (!state.sendThread.joinable())
    {
        LogManager::Info("SimpleSocketSender init send thread");
        state.sendThread = std::thread(&SimpleSocketSender::SendThread);
        LogManager::Info("SimpleSocketSender start send thread");
    }
    if (!state.receiveThread.joinable())
    {
        LogManager::Info("SimpleSocketSender init receive thread");
        state.receiveThread = std::thread(&SimpleSocketSender::ReceiveThread);
        LogManager::Info("SimpleSocketSender start receive thread");
    }
}

void SimpleSocketSender::Exit()
{
    SenderState& state = State();
    {
        // Set under the lock, so that a thread about to wait either sees the flag or gets the
        // notification.
        const std::lock_guard guard(state.threadLock);
        state.stopping = true;
    }
    state.wake.notify_all();
    // A receive that blocks ends when the socket closes.
    if (const auto socket = state.Socket())
        socket->Close();
    if (state.sendThread.joinable())
    {
        state.sendThread.join();
        LogManager::Info("SimpleSocketSender interrupt send thread");
    }
    if (state.receiveThread.joinable())
    {
        state.receiveThread.join();
        LogManager::Info("SimpleSocketSender interrupt receive thread");
    }
    Disconnect();
}

void SimpleSocketSender::Connect(const std::string& ip, int port, NetworkConnected connected)
{
    if (ip.empty() || port < 1)
        return;
    SenderState& state = State();
    std::shared_ptr<Engine::TcpStream> socket;
    {
        const std::lock_guard guard(state.socketLock);
        if (state.socket)
            throw std::logic_error("SimpleSocketSender socket was not released");
        Engine::TcpOptions options;
        options.noDelay = true;
        options.sendBufferSize = mc_MaxBufferSize;
        options.receiveBufferSize = mc_MaxBufferSize;
        state.socket = std::make_shared<Engine::TcpStream>(options);
        socket = state.socket;
    }
    // Connecting happens outside the lock, so the two threads can still fetch the pointer and find
    // it not connected yet.
    try
    {
        socket->Connect(ip, port);
        LogManager::Info("Socket connect( " + ip + ":" + std::to_string(port) + " )");
        if (connected)
            MainThreadInvoker::Invoke(std::move(connected));
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
    }
}

void SimpleSocketSender::Disconnect()
{
    SenderState& state = State();
    std::shared_ptr<Engine::TcpStream> socket;
    {
        const std::lock_guard guard(state.socketLock);
        // Whoever takes the pointer out closes it, so a second call finds null. A thread in the
        // middle of a pass keeps the object alive through its own copy.
        socket = std::exchange(state.socket, nullptr);
    }
    if (!socket)
        return;
    socket->Close();
    LogManager::Info("SimpleSocketSender socket disconnected");
}

bool SimpleSocketSender::IsConnected()
{
    const auto socket = State().Socket();
    return socket && socket->IsConnected();
}

void SimpleSocketSender::SendBytes(const NetBytes& bytes)
{
    if (!IsConnected())
        return LogManager::Error("SimpleSocketSender is not connected");
    if (!bytes || bytes->empty())
        return LogManager::Error("SimpleSocketSender send data is null");
    SenderState& state = State();
    const std::lock_guard guard(state.sendLocker);
    state.sendQueue.push_back(bytes);
}

void SimpleSocketSender::SendThread()
{
    SenderState& state = State();
    do
    {
        SendPass();
    } while (state.Sleep(mc_SendSleepTime));
}

void SimpleSocketSender::SendPass()
{
    SenderState& state = State();
    const auto socket = state.Socket();
    if (!socket || !socket->IsConnected())
        return;
    const std::lock_guard guard(state.sendLocker);
    while (!state.sendQueue.empty())
    {
        const NetBytes frame = std::move(state.sendQueue.front());
        state.sendQueue.pop_front();
        // 4095 bytes is the longest frame written. A longer one is already off the queue and is
        // dropped, and the pass goes on with the next.
        if (frame->size() >= static_cast<std::size_t>(mc_MaxBufferSize))
        {
            LogManager::Error("SimpleSocketSender the length of send data exceeded the max buffer size: " +
                              std::to_string(frame->size()) + " > " + std::to_string(mc_MaxBufferSize));
            continue;
        }
        std::copy(frame->begin(), frame->end(), state.sendBuffer.begin());
        try
        {
            socket->Write(std::span(state.sendBuffer).first(frame->size()));
            LogManager::Info("SimpleSocketSender send data finish: " + std::to_string(frame->size()));
        }
        catch (const Engine::TcpError& error)
        {
            if (error.IsCancelled())
                LogManager::Info("SimpleSocketSender send buffer interrupted");
            else
                LogManager::Error(std::string_view(error.what()));
        }
        state.sendBuffer.fill(0);
    }
}

void SimpleSocketSender::ReceiveThread()
{
    SenderState& state = State();
    do
    {
        ReceivePass();
    } while (state.Sleep(mc_ReceiveSleepTime));
    LogManager::Info("SimpleSocketSender receive thread interrupted");
}

void SimpleSocketSender::ReceivePass()
{
    SenderState& state = State();
    const auto socket = state.Socket();
    if (!socket || !socket->IsConnected())
    {
        // A partial frame of a lost connection must not be joined to the first bytes of the next
        // one.
        state.receiveBufOffset = 0;
        return;
    }
    state.readBytes = 0;
    try
    {
        // There is room for at least one byte here: `CutFrames` leaves less than a whole frame, at
        // most 4095 bytes.
        const auto room =
            std::span(state.receiveBuffer).subspan(static_cast<std::size_t>(state.receiveBufOffset));
        state.readBytes = static_cast<int>(socket->Read(room));
        state.receiveBufOffset += state.readBytes;
    }
    catch (const Engine::TcpError& error)
    {
        if (error.IsCancelled())
            LogManager::Info("SimpleSocketSender receive buffer interrupted");
        else if (socket->IsClosed())
            LogManager::Info("SimpleSocketSender network tcp close...");
        else
            LogManager::Info(std::string_view(error.what()));
        state.readBytes = 0;
    }
    // After a bad length the start of the next frame can't be found, so the buffered bytes are
    // dropped and the connection is closed.
    if (state.readBytes > 0 && !CutFrames(state))
    {
        state.receiveBufOffset = 0;
        socket->Close();
    }
}

} // namespace Orvane
