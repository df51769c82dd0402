/*
 * Runs one TCP connection on two threads and brings its outcome back to the thread that calls
 * `Tick`. The receive thread reads the stream, cuts it into frames and passes them straight to the
 * manager, while the send thread writes what `Queue` has put in line. Connects and losses become
 * small actions in a locked list, which `Tick` runs. The stream is shared by both threads, and
 * closing it is how either side makes the other stop; `Disconnect` joins both before it lets the
 * stream go.
 */
#include "kernel/net/simple/SimpleNetClient.h"

#include "engine/net/Tcp.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetCmdUtils.h"

#include <array>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::size_t mc_ReadSize = 4096;

int ErrorNumber(const std::system_error& error)
{
    return error.code().value();
}

} // namespace

SimpleNetClient::SimpleNetClient(SimpleSocketManager& manager) : m_Manager(manager) {}

SimpleNetClient::~SimpleNetClient()
{
    Disconnect();
}

bool SimpleNetClient::Connect(const std::string& ip, int port, bool thread, Action<> connectSucceed,
                              Action<> connectFailure)
{
    if (m_Busy)
    {
        LogManager::Warning("SimpleNetClient can not connect while a connection is being made or held");
        return false;
    }
    // A threaded connect that fails leaves this set, so the client needs `Disconnect` before it
    // can connect again.
    m_Busy = true;
    m_Succeed = std::move(connectSucceed);
    m_Failure = std::move(connectFailure);
    m_Stream = std::make_shared<TcpStream>();
    if (thread)
    {
        // The address is captured by value, since the caller's string may be gone before the
        // thread reads it.
        m_ReceiveThread = std::jthread([this, ip, port](const std::stop_token& stop) {
            if (Open(ip, port))
                Receive(stop);
        });
        return true;
    }
    if (!Open(ip, port))
    {
        m_Busy = false;
        return false;
    }
    m_ReceiveThread = std::jthread([this](const std::stop_token& stop) { Receive(stop); });
    return true;
}

bool SimpleNetClient::Open(const std::string& ip, int port)
{
    try
    {
        m_Stream->Connect(ip, port);
    }
    catch (const TcpError& error)
    {
        LogManager::Info("SimpleNetClient failed to connect to " + ip + ":" + std::to_string(port) + ": " +
                         error.what());
        const int code = ErrorNumber(error);
        if (!error.IsCancelled())
            Report([&manager = m_Manager, failure = m_Failure, code] {
                failure();
                manager.StateChanged(NetState::Error, code);
            });
        return false;
    }
    // Set before the success report is queued: `Queue` drops frames until then, and the success
    // callback may want to send at once.
    m_Connected = true;
    m_SendThread = std::jthread([this](const std::stop_token& stop) { SendLoop(stop); });
    Report([&manager = m_Manager, succeed = m_Succeed] {
        succeed();
        manager.StateChanged(NetState::Connected, 0);
    });
    return true;
}

void SimpleNetClient::Receive(const std::stop_token& stop)
{
    std::vector<std::uint8_t> cache;
    std::array<std::uint8_t, mc_ReadSize> buffer{};
    try
    {
        for (;;)
        {
            const std::size_t read = m_Stream->Read(buffer);
            if (read == 0)
                break;
            // Reads do not follow frame borders, so bytes gather here until a frame is whole. A
            // frame of 5000 bytes that comes as 4096 and 904 fails the length test after the first
            // read and is handed on after the second, with `used` at 5000.
            cache.insert(cache.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
            std::size_t used = 0;
            while (cache.size() - used >= NetCmdBase::HeadSize)
            {
                const std::span<const std::uint8_t> rest = std::span(cache).subspan(used);
                const std::size_t length = NetCmdUtils::FrameLength(rest);
                // Without a length there is no telling where the next frame starts, so the stream
                // cannot be picked up again.
                if (length == 0)
                {
                    LogManager::Error("SimpleNetClient received no command frame; the connection ends");
                    return Lost(stop);
                }
                if (rest.size() < length)
                    break;
                m_Manager.Handle(rest, 0, static_cast<std::uint32_t>(length));
                used += length;
            }
            cache.erase(cache.begin(), cache.begin() + static_cast<std::ptrdiff_t>(used));
        }
    }
    catch (const TcpError& error)
    {
        if (!error.IsCancelled())
            LogManager::Info(std::string("SimpleNetClient receive ended: ") + error.what());
    }
    Lost(stop);
}

void SimpleNetClient::Lost(const std::stop_token& stop)
{
    m_Connected = false;
    m_Stream->Close();
    m_SendThread.request_stop();
    // `Disconnect` asks for the stop before it closes the stream, so a loss that the caller caused
    // is known here and not reported.
    if (!stop.stop_requested())
        Report([&manager = m_Manager] { manager.StateChanged(NetState::Disconnect, 0); });
}

void SimpleNetClient::SendLoop(const std::stop_token& stop)
{
    for (;;)
    {
        std::vector<std::uint8_t> frame;
        {
            std::unique_lock lock(m_SendLock);
            // The wait answers false only once a stop is requested and the queue is empty. With
            // frames left the loop goes on to the write, so ending it takes the closed stream as
            // well as the stop.
            if (!m_SendWake.wait(lock, stop, [this] { return !m_Sends.empty(); }))
                return;
            frame = std::move(m_Sends.front());
            m_Sends.pop_front();
        }
        try
        {
            m_Stream->Write(frame);
        }
        catch (const TcpError& error)
        {
            if (!error.IsCancelled())
                LogManager::Info(std::string("SimpleNetClient send failed: ") + error.what());
            // The receive thread sees the closed stream and reports the loss.
            m_Stream->Close();
            return;
        }
    }
}

// Not to be called from the client's own threads, since a thread cannot join itself.
void SimpleNetClient::Disconnect()
{
    m_ReceiveThread.request_stop();
    m_SendThread.request_stop();
    if (m_Stream)
        m_Stream->Close();
    // The receive thread goes first: in a threaded connect it is the one that starts the send
    // thread, and its `Lost` asks that thread to stop even if it started after the request above.
    if (m_ReceiveThread.joinable())
        m_ReceiveThread.join();
    if (m_SendThread.joinable())
        m_SendThread.join();
    m_Connected = false;
    m_Busy = false;
    m_Stream.reset();
    ClearSends();
}

void SimpleNetClient::Send(const SendCmdPack& pack)
{
    Queue(NetCmdUtils::CmdToByte(pack, 0));
}

void SimpleNetClient::Send(const NetCmdBase& cmd)
{
    SendByType(cmd, TypeOf<NetCmdBase>());
}

void SimpleNetClient::SendByType(const NetCmdBase& cmd, const Type& type)
{
    Queue(NetCmdUtils::CmdToByte(cmd, NetCmdUtils::TypeHash(type), 0));
}

void SimpleNetClient::Queue(std::vector<std::uint8_t> frame)
{
    if (frame.empty() || !m_Connected)
        return;
    const std::scoped_lock lock(m_SendLock);
    m_Sends.push_back(std::move(frame));
    m_SendWake.notify_one();
}

void SimpleNetClient::Report(Action<> action)
{
    const std::scoped_lock lock(m_ReportLock);
    m_Reports.push_back(std::move(action));
}

void SimpleNetClient::Tick()
{
    // Swapped out so that the reports run without the lock; one queued meanwhile waits for the
    // next call.
    std::vector<Action<>> reports;
    {
        const std::scoped_lock lock(m_ReportLock);
        reports.swap(m_Reports);
    }
    // A report may end this client through its manager; each one holds what it needs.
    for (const Action<>& report : reports)
        report();
}

void SimpleNetClient::ClearSends()
{
    const std::scoped_lock lock(m_SendLock);
    m_Sends.clear();
}

} // namespace Orvane
