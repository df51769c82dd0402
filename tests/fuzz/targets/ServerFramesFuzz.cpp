#include "sample/server/SocketPort.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{

using namespace Orvane;

/// Keeps what the port hands over of each connection, and says when the services heard it come and go.
class Recorder final : public Sample::SocketService
{
public:
    void Connected(int client, Send, Close) override
    {
        const std::scoped_lock lock(m_Lock);
        m_Arrived = client;
        m_Changed.notify_all();
    }

    void Disconnected(int client) override
    {
        const std::scoped_lock lock(m_Lock);
        m_Gone = client;
        m_Changed.notify_all();
    }

    void Received(int, std::span<const std::uint8_t> frame) override
    {
        const std::scoped_lock lock(m_Lock);
        m_Frames.emplace_back(frame.begin(), frame.end());
        m_Changed.notify_all();
    }

    void Tick(double) override {}

    /// Waits until the services heard the connection arrive.
    void AwaitArrival(int client)
    {
        std::unique_lock lock(m_Lock);
        m_Changed.wait(lock, [&] { return m_Arrived == client; });
    }

    /// Waits until `count` frames came or the connection is gone, and tells whether it is gone.
    bool AwaitFrames(int client, std::size_t count)
    {
        std::unique_lock lock(m_Lock);
        m_Changed.wait(lock, [&] { return m_Frames.size() >= count || m_Gone == client; });
        return m_Gone == client;
    }

    /// The frames of the connection, once it is gone.
    std::vector<Frame> FramesOf(int client)
    {
        std::unique_lock lock(m_Lock);
        m_Changed.wait(lock, [&] { return m_Gone == client; });
        return std::exchange(m_Frames, {});
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<Frame> m_Frames;
    int m_Arrived = 0;
    int m_Gone = 0;
};

constexpr std::int32_t mc_LargestFrame = 4096;

Recorder* g_Recorder = nullptr;
Sample::SocketPort* g_Port = nullptr;
int g_Client = 0;

std::int32_t LengthAt(const std::uint8_t* bytes)
{
    std::uint32_t length = 0;
    for (int index = 0; index < 4; ++index)
        length |= std::uint32_t{bytes[index]} << (8 * index);
    std::int32_t signedLength = 0;
    std::memcpy(&signedLength, &length, sizeof length);
    return signedLength;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::Quiet();
    auto recorder = std::make_unique<Recorder>();
    g_Recorder = recorder.get();
    Sample::SocketPort::Services services;
    services.push_back(std::move(recorder));
    // Bounds that no input reaches but the frame length: the cutter alone decides what arrives.
    g_Port = new Sample::SocketPort(0, std::move(services),
                                    {.largestFrame = mc_LargestFrame,
                                     .inboundBytes = std::size_t{1} << 20,
                                     .framesPerSecond = 1e9,
                                     .burstFrames = 1e9});
    return 0;
}

/// The first byte sets the size of the writes in which the rest reaches the port; the port must cut the same
/// frames from it whatever the split: each whole frame of a length from 2 up to the bound, in order, up to
/// the first length that ends the connection or the bytes that make no whole frame. The port serves nothing
/// of a connection that has left, so the client stays until its frames came or the port ended it; of one that
/// the port ended, what came is the first of those frames.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane::Engine;
    if (size == 0)
        return 0;
    const std::size_t piece = std::size_t{data[0]} * 16 + 1;
    std::vector<std::uint8_t> bytes(data + 1, data + size);

    // A heartbeat would be answered, and a connection closed with the answer unread is reset, which may take
    // frames with it: heartbeats become frames of another id.
    std::vector<Sample::SocketService::Frame> expected;
    for (std::size_t start = 0; bytes.size() - start >= 4;)
    {
        const std::int32_t length = LengthAt(bytes.data() + start);
        if (length < 0 || length > mc_LargestFrame || bytes.size() - start - 4 < std::size_t(length))
            break;
        const auto first = bytes.begin() + std::ptrdiff_t(start);
        const auto end = first + 4 + length;
        if (length == 2 && first[4] == 0x10 && first[5] == 0x27)
            first[5] = 0x28;
        if (length >= 2)
            expected.emplace_back(first, end);
        start += 4 + std::size_t(length);
    }

    ++g_Client;
    bool ended = false;
    try
    {
        const auto stream = std::make_shared<TcpStream>();
        stream->Connect("127.0.0.1", g_Port->Port());
        g_Recorder->AwaitArrival(g_Client);
        try
        {
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                stream->Write(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
        }
        catch (const TcpError&)
        {
            // The port may close the connection before everything is written.
        }
        ended = g_Recorder->AwaitFrames(g_Client, expected.size());
        stream->Close();
    }
    catch (const TcpError&)
    {
        std::abort();
    }
    const std::vector<Sample::SocketService::Frame> frames = g_Recorder->FramesOf(g_Client);
    if (ended ? frames.size() > expected.size() || !std::equal(frames.begin(), frames.end(), expected.begin())
              : frames != expected)
        std::abort();
    return 0;
}
