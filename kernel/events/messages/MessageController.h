#pragma once

#include "kernel/core/collections/KeyedPriorityQueue.h"
#include "kernel/events/messages/Message.h"

namespace Orvane
{

/// Holds messages until their delay, in milliseconds of game time, has passed. Any thread may use it.
///
/// No receivers are defined: releasing a message only ends the queue's share in its body.
class MessageController
{
public:
    /// Returns the id of the message; ids count from 1. It is due once more than `start` has passed.
    std::uint32_t AddMessage(std::uint32_t start, std::shared_ptr<MessageBody> body);

    void RemoveMessage(std::uint32_t id);

    /// Queues a new message, or with no delay only logs it.
    void DispatchMessage(std::uint32_t delay, std::uint32_t sendID, std::uint32_t receiveID, MessageID msg,
                         Engine::Value extra);

    /// Advances the clock by the whole milliseconds of this frame and releases what is due, earliest first.
    void Tick();

    /// Both drop every message and restart the clock and the ids.
    void Reset() { Clear(); }
    void Clear();

private:
    void AdvanceClock(float seconds);
    std::shared_ptr<MessageData> TakeDue();

    std::mutex m_QueueLocker;
    std::uint32_t m_NextID = 0;
    std::uint32_t m_Tick = 0;
    KeyedPriorityQueue<std::uint32_t, MessageData, std::uint64_t> m_Queue;
};

} // namespace Orvane
