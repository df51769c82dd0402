/*
 * Passes messages between threads through two queues that recycle their byte buffers in a pool.
 * The send pipe merges everything waiting into one length-prefixed payload. The receive pipe keeps
 * events in order and counts them by connection; its reader looks at the oldest with `TryPeek` and
 * then removes it with `TryDequeue`. In each pipe one lock covers the queue and the pool together.
 */
#include "kernel/net/tcp/NetPipes.h"

#include "kernel/core/log/LogManager.h"

#include <algorithm>

namespace Orvane
{
namespace
{

constexpr int mc_LengthSize = 4;

void WriteLength(std::uint8_t* target, int length)
{
    // Least significant byte first: a length of 300 becomes 2C 01 00 00.
    const auto value = static_cast<std::uint32_t>(length);
    for (int index = 0; index < mc_LengthSize; ++index)
        target[index] = static_cast<std::uint8_t>(value >> (8 * index));
}

std::function<std::vector<std::uint8_t>()> BufferMaker(int maxMessageSize)
{
    // New buffers get the full maximum size, so a message that `Fits` accepts can be copied in
    // without resizing. A negative maximum counts as 0.
    const auto size = static_cast<std::size_t>(std::max(maxMessageSize, 0));
    return [size] { return std::vector<std::uint8_t>(size); };
}

bool Fits(std::span<const std::uint8_t> message, int maxMessageSize, std::string_view pipe)
{
    if (message.size() <= static_cast<std::size_t>(std::max(maxMessageSize, 0)))
        return true;
    LogManager::FormatError("{0} refuses a message of {1} bytes above the maximum of {2}!", pipe,
                            message.size(), maxMessageSize);
    return false;
}

NetPooledSegment Copy(StackPool<std::vector<std::uint8_t>>& pool, std::span<const std::uint8_t> message)
{
    // The message must have passed `Fits`, and the caller must hold the pipe's lock, which also
    // guards the pool. `count` marks the used part of the larger buffer.
    NetPooledSegment segment{pool.Borrow(), static_cast<int>(message.size())};
    std::copy(message.begin(), message.end(), segment.buffer.begin());
    return segment;
}

} // namespace

NetSendPipe::NetSendPipe(int maxMessageSize)
    : m_MaxMessageSize(maxMessageSize), m_Pool(BufferMaker(maxMessageSize))
{
}

bool NetSendPipe::Enqueue(std::span<const std::uint8_t> message)
{
    if (!Fits(message, m_MaxMessageSize, "NetSendPipe"))
        return false;
    const std::lock_guard guard(m_Lock);
    m_Queue.push_back(Copy(m_Pool, message));
    return true;
}

bool NetSendPipe::DequeueAndSerializeAll(std::vector<std::uint8_t>& payload, int& packetSize)
{
    const std::lock_guard guard(m_Lock);
    packetSize = 0;
    if (m_Queue.empty())
        return false;

    // Summed first so that the payload grows at most once. Messages of 3 and 5 bytes need 7 + 9 =
    // 16, and the second starts at offset 7. A payload that is already longer keeps its size, so
    // only `packetSize` tells where the data ends.
    std::size_t total = 0;
    for (const NetPooledSegment& segment : m_Queue)
        total += static_cast<std::size_t>(segment.count) + mc_LengthSize;
    if (payload.size() < total)
        payload.resize(total);

    std::size_t offset = 0;
    while (!m_Queue.empty())
    {
        NetPooledSegment& segment = m_Queue.front();
        WriteLength(payload.data() + offset, segment.count);
        std::copy_n(segment.buffer.begin(), segment.count, payload.begin() + offset + mc_LengthSize);
        offset += static_cast<std::size_t>(segment.count) + mc_LengthSize;
        m_Pool.Revert(std::move(segment.buffer));
        m_Queue.pop_front();
    }
    packetSize = static_cast<int>(total);
    return true;
}

int NetSendPipe::Count() const
{
    const std::lock_guard guard(m_Lock);
    return static_cast<int>(m_Queue.size());
}

int NetSendPipe::PoolCount() const
{
    const std::lock_guard guard(m_Lock);
    return m_Pool.Count();
}

void NetSendPipe::Clear()
{
    const std::lock_guard guard(m_Lock);
    for (NetPooledSegment& segment : m_Queue)
        m_Pool.Revert(std::move(segment.buffer));
    m_Queue.clear();
}

NetReceivePipe::NetReceivePipe(int maxMessageSize)
    : m_MaxMessageSize(maxMessageSize), m_Pool(BufferMaker(maxMessageSize))
{
}

bool NetReceivePipe::Enqueue(int connectionID, NetEventType eventType, std::span<const std::uint8_t> message)
{
    if (!Fits(message, m_MaxMessageSize, "NetReceivePipe"))
        return false;
    const std::lock_guard guard(m_Lock);
    // An event without bytes borrows no buffer; its empty one tells `Release` that there is
    // nothing to return.
    Entry entry{connectionID, eventType, {}};
    if (!message.empty())
        entry.netData = Copy(m_Pool, message);
    m_Queue.push_back(std::move(entry));
    // `Count` takes `m_Lock` again on the same thread, which is why this pipe's mutex is
    // recursive.
    m_Counter[connectionID] = Count(connectionID) + 1;
    return true;
}

int NetReceivePipe::Count(int connectionID) const
{
    const std::lock_guard guard(m_Lock);
    const auto found = m_Counter.find(connectionID);
    return found != m_Counter.end() ? found->second : 0;
}

bool NetReceivePipe::TryPeek(int& connectionID, NetEventType& eventType,
                             std::span<const std::uint8_t>& data) const
{
    const std::lock_guard guard(m_Lock);
    if (m_Queue.empty())
    {
        connectionID = 0;
        eventType = NetEventType::Disconnected;
        data = {};
        return false;
    }
    const Entry& entry = m_Queue.front();
    connectionID = entry.netID;
    eventType = entry.netEvent;
    // The span points into the queued buffer, not a copy. An `Enqueue` from another thread leaves
    // it valid, but `Clear` ends it just as `TryDequeue` does.
    data = entry.netData.Bytes();
    return true;
}

bool NetReceivePipe::TryDequeue()
{
    const std::lock_guard guard(m_Lock);
    if (m_Queue.empty())
        return false;
    Entry& entry = m_Queue.front();
    const auto found = m_Counter.find(entry.netID);
    // A connection's entry goes with its last event, so the map doesn't keep ids that have nothing
    // waiting: 2 becomes 1 and stays, 1 becomes 0 and is erased.
    if (found != m_Counter.end() && --found->second <= 0)
        m_Counter.erase(found);
    // `entry` refers to the front of the queue, so its buffer has to be returned before the pop
    // destroys it.
    Release(entry);
    m_Queue.pop_front();
    return true;
}

int NetReceivePipe::TotalCount() const
{
    const std::lock_guard guard(m_Lock);
    return static_cast<int>(m_Queue.size());
}

int NetReceivePipe::PoolCount() const
{
    const std::lock_guard guard(m_Lock);
    return m_Pool.Count();
}

void NetReceivePipe::Clear()
{
    const std::lock_guard guard(m_Lock);
    for (Entry& entry : m_Queue)
        Release(entry);
    m_Queue.clear();
    m_Counter.clear();
}

void NetReceivePipe::Release(Entry& entry)
{
    if (!entry.netData.buffer.empty())
        m_Pool.Revert(std::move(entry.netData.buffer));
    // Resets `count` too, which would otherwise still describe the buffer that was moved away.
    entry.netData = {};
}

} // namespace Orvane
