#pragma once

#include "engine/base/Enum.h"
#include "kernel/core/pools/StackPool.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// What happened on a connection of the message TCP classes.
enum class NetEventType
{
    Connected = 0,
    Data = 1,
    Disconnected = 2,
};
ORVANE_ENUM(NetEventType, Connected, Data, Disconnected)

/// A message in a pooled buffer: its first `count` bytes.
struct NetPooledSegment
{
    std::vector<std::uint8_t> buffer;
    int count = 0;

    std::span<const std::uint8_t> Bytes() const { return {buffer.data(), static_cast<std::size_t>(count)}; }
};

/// The messages waiting to be sent on one connection. Any thread may use it.
class NetSendPipe
{
public:
    explicit NetSendPipe(int maxMessageSize);

    /// Copies the message into a pooled buffer. A message above the maximum size is refused with a logged
    /// error.
    bool Enqueue(std::span<const std::uint8_t> message);

    /// Writes every queued message as a 4-byte little-endian length and its bytes into `payload`, which only
    /// grows, and gives their total size. False when nothing is queued.
    bool DequeueAndSerializeAll(std::vector<std::uint8_t>& payload, int& packetSize);

    int Count() const;
    int PoolCount() const;
    void Clear();

private:
    mutable std::mutex m_Lock;
    const int m_MaxMessageSize;
    std::deque<NetPooledSegment> m_Queue;
    StackPool<std::vector<std::uint8_t>> m_Pool;
};

/// The events of connections waiting for the owner's thread, with a count for each connection. Any thread
/// may use it.
class NetReceivePipe
{
public:
    explicit NetReceivePipe(int maxMessageSize);

    /// Copies `message` into a pooled buffer. A message above the maximum size is refused with a logged
    /// error.
    bool Enqueue(int connectionID, NetEventType eventType, std::span<const std::uint8_t> message = {});

    int Count(int connectionID) const;

    /// The oldest event, which stays queued. Its bytes are valid until `TryDequeue` removes it. Empty: false,
    /// with id 0, `Disconnected` and no bytes.
    bool TryPeek(int& connectionID, NetEventType& eventType, std::span<const std::uint8_t>& data) const;

    /// Removes the oldest event and returns its buffer to the pool.
    bool TryDequeue();

    int TotalCount() const;
    int PoolCount() const;
    void Clear();

private:
    struct Entry
    {
        int netID = 0;
        NetEventType netEvent = NetEventType::Disconnected;
        NetPooledSegment netData;
    };

    void Release(Entry& entry);

    mutable std::recursive_mutex m_Lock;
    const int m_MaxMessageSize;
    std::deque<Entry> m_Queue;
    std::unordered_map<int, int> m_Counter;
    StackPool<std::vector<std::uint8_t>> m_Pool;
};

} // namespace Orvane
