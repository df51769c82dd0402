#include "sample/server/SocketPort.h"

#include <fmt/format.h>

#include <array>
#include <cstring>

namespace Orvane::Sample
{

using namespace Engine;

namespace
{

using namespace Engine;

using Frame = SocketService::Frame;

constexpr std::size_t mc_HeaderSize = 4;
/// A length that counts the message id and nothing more: shorter frames are dropped unread.
constexpr std::int32_t mc_ShortestLength = 2;

/// Gathers the bytes of one connection and cuts whole net frames from them, however they were split.
class FrameCutter
{
public:
    /// False when a length field ends the connection.
    bool Append(std::span<const std::uint8_t> bytes, std::vector<Frame>& frames)
    {
        m_Pending.insert(m_Pending.end(), bytes.begin(), bytes.end());
        std::size_t start = 0;
        while (m_Pending.size() - start >= mc_HeaderSize)
        {
            const std::int32_t length = LengthAt(start);
            if (length < 0 || length > SocketPort::mc_LargestLength)
                return false;
            const std::size_t whole = mc_HeaderSize + static_cast<std::size_t>(length);
            if (m_Pending.size() - start < whole)
                break;
            if (length >= mc_ShortestLength)
                frames.emplace_back(m_Pending.begin() + static_cast<std::ptrdiff_t>(start),
                                    m_Pending.begin() + static_cast<std::ptrdiff_t>(start + whole));
            start += whole;
        }
        m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(start));
        return true;
    }

private:
    std::int32_t LengthAt(std::size_t offset) const
    {
        std::uint32_t length = 0;
        for (std::size_t index = 0; index < mc_HeaderSize; ++index)
            length |= std::uint32_t{m_Pending[offset + index]} << (8 * index);
        std::int32_t signedLength = 0;
        std::memcpy(&signedLength, &length, sizeof length);
        return signedLength;
    }

    std::vector<std::uint8_t> m_Pending;
};

void Report(std::string_view what, const std::exception& error)
{
    fmt::print(stderr, "orvane-sample-server: {}: {}\n", what, error.what());
}

} // namespace

/// One connection, with the frames that wait to be written to it.
struct SocketPort::Client
{
    int id = 0;
    std::shared_ptr<TcpStream> stream;
    std::mutex lock;
    std::condition_variable_any queued;
    std::deque<Frame> outbox;
    std::jthread reader;
    std::jthread writer;

    void Queue(Frame frame)
    {
        {
            const std::scoped_lock hold(lock);
            if (stream->IsClosed())
                return;
            outbox.push_back(std::move(frame));
        }
        queued.notify_one();
    }

    void Write(const std::stop_token& stop)
    {
        try
        {
            while (true)
            {
                std::unique_lock hold(lock);
                if (!queued.wait(hold, stop, [this] { return !outbox.empty(); }))
                    return;
                Frame frame = std::move(outbox.front());
                outbox.pop_front();
                hold.unlock();
                stream->Write(frame);
            }
        }
        catch (const TcpError&)
        {
            stream->Close();
        }
    }
};

SocketPort::SocketPort(int port, Services services)
    : m_Services(std::move(services)), m_Listener(port, TcpListener::Scope::Loopback),
      m_ServiceThread([this](const std::stop_token& stop) { Serve(stop); }),
      m_ListenThread([this] { Listen(); })
{
}

SocketPort::~SocketPort()
{
    m_Listener.Close();
    m_ListenThread.join();

    std::map<int, std::shared_ptr<Client>> clients;
    {
        const std::scoped_lock lock(m_ClientLock);
        m_Closing = true;
        clients.swap(m_Clients);
    }
    for (const auto& [id, client] : clients)
        client->stream->Close();
    for (const auto& [id, client] : clients)
    {
        client->reader = {};
        client->writer = {};
    }
    m_ServiceThread = {};
}

void SocketPort::Listen()
{
    try
    {
        while (const std::shared_ptr<TcpStream> stream = m_Listener.Accept())
        {
            auto client = std::make_shared<Client>();
            client->stream = stream;
            const std::scoped_lock lock(m_ClientLock);
            if (m_Closing)
                return;
            client->id = ++m_LastClient;
            m_Clients.emplace(client->id, client);
            // The writer is joined by the client's last holder, so it must not be one itself.
            client->writer =
                std::jthread([raw = client.get()](const std::stop_token& stop) { raw->Write(stop); });
            client->reader = std::jthread([this, client] { Read(client); });
        }
    }
    catch (const TcpError&)
    {
        // The listener has been closed.
    }
}

void SocketPort::Read(const std::shared_ptr<Client>& client)
{
    const std::weak_ptr<Client> weak = client;
    Post(Arrival{client->id, [weak](Frame frame) {
                     if (const std::shared_ptr<Client> receiver = weak.lock())
                         receiver->Queue(std::move(frame));
                 }});
    FrameCutter cutter;
    std::array<std::uint8_t, 4096> buffer;
    std::vector<Frame> frames;
    try
    {
        while (const std::size_t count = client->stream->Read(buffer))
        {
            const bool sound = cutter.Append(std::span(buffer).first(count), frames);
            for (Frame& frame : frames)
                Post(Delivery{client->id, std::move(frame)});
            frames.clear();
            if (!sound)
                break;
        }
    }
    catch (const TcpError&)
    {
        // The client has gone, or the port is closing.
    }
    client->stream->Close();
    Post(Departure{client->id});

    const std::scoped_lock lock(m_ClientLock);
    if (const auto found = m_Clients.find(client->id); found != m_Clients.end())
    {
        // Threads cannot join themselves; the writer ends with the closed stream and the last holder joins
        // it.
        found->second->reader.detach();
        found->second->writer.request_stop();
        m_Clients.erase(found);
    }
}

void SocketPort::Post(Event event)
{
    {
        const std::scoped_lock lock(m_EventLock);
        m_Events.push_back(std::move(event));
    }
    m_EventPosted.notify_one();
}

void SocketPort::Serve(const std::stop_token& stop)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point nextTick = start + mc_TickPeriod;
    while (!stop.stop_requested())
    {
        std::deque<Event> events;
        {
            std::unique_lock lock(m_EventLock);
            m_EventPosted.wait_until(lock, stop, nextTick, [this] { return !m_Events.empty(); });
            events.swap(m_Events);
        }
        for (const Event& event : events)
            Dispatch(event);

        const Clock::time_point now = Clock::now();
        if (now < nextTick)
            continue;
        const double seconds = std::chrono::duration<double>(now - start).count();
        for (const std::unique_ptr<SocketService>& service : m_Services)
        {
            try
            {
                service->Tick(seconds);
            }
            catch (const std::exception& error)
            {
                Report("a service failed to tick", error);
            }
        }
        nextTick = std::max(nextTick + mc_TickPeriod, now);
    }
}

void SocketPort::Dispatch(const Event& event)
{
    for (const std::unique_ptr<SocketService>& service : m_Services)
    {
        try
        {
            if (const auto* arrival = std::get_if<Arrival>(&event))
                service->Connected(arrival->client, arrival->send);
            else if (const auto* departure = std::get_if<Departure>(&event))
                service->Disconnected(departure->client);
            else if (const auto* delivery = std::get_if<Delivery>(&event))
                service->Received(delivery->client, delivery->frame);
        }
        catch (const std::exception& error)
        {
            Report("a service failed", error);
        }
    }
}

} // namespace Orvane::Sample
