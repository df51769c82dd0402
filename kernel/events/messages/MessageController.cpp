/*
 * Holds delayed messages in a queue keyed by id and ordered by due time. `Tick` moves the clock on
 * by the frame time, then takes out the due messages one by one. One mutex guards the queue, the
 * clock and the id counter, and it is held just for each single step, so a message is handled
 * without it.
 */
#include "kernel/events/messages/MessageController.h"

#include "engine/base/Numeric.h"
#include "engine/scene/FrameTime.h"
#include "kernel/core/log/LogManager.h"

// Messages are let go outside the lock, since what they carry may use the queue from its destructor.

namespace Orvane
{

using namespace Engine;

std::uint32_t MessageController::AddMessage(std::uint32_t start, std::shared_ptr<MessageBody> body)
{
    const std::lock_guard guard(m_QueueLocker);
    const std::uint32_t id = ++m_NextID;
    // With the clock at 100 and a start of 50 the message is due at 151. `TakeDue` lets it go once
    // the clock has reached that number, so 50 elapsed milliseconds are not yet enough.
    const std::uint32_t dueTime = start + m_Tick + 1;
    m_Queue.Enqueue(id, std::make_shared<MessageData>(id, dueTime, std::move(body)), dueTime);
    return id;
}

void MessageController::RemoveMessage(std::uint32_t id)
{
    // Locals are destroyed in reverse order, so declaring this before the guard lets the message
    // go after the mutex is unlocked. `Clear` does the same with its vector.
    std::shared_ptr<MessageData> removed;
    const std::lock_guard guard(m_QueueLocker);
    removed = m_Queue.Remove(id);
}

void MessageController::DispatchMessage(std::uint32_t delay, std::uint32_t sendID, std::uint32_t receiveID,
                                        MessageID msg, Value extra)
{
    if (MessageDelayTime{delay} == MessageDelayTime::Immediate)
    {
        LogManager::FormatDebug("DispatchMessage Handle: send={0} receive={1} msg={2}", sendID, receiveID,
                                msg);
        return;
    }
    AddMessage(delay, std::make_shared<MessageBody>(sendID, receiveID, msg, std::move(extra)));
    LogManager::FormatDebug("DispatchMessage Add: delay={0} send={1} receive={2} msg={3}", delay, sendID,
                            receiveID, msg);
}

void MessageController::Tick()
{
    AdvanceClock(FrameTime::Delta());
    while (const std::shared_ptr<MessageData> message = TakeDue())
        message->HandleMessage();
}

void MessageController::Clear()
{
    std::vector<std::shared_ptr<MessageData>> dropped;
    const std::lock_guard guard(m_QueueLocker);
    dropped = m_Queue.Values();
    m_Queue.Clear();
    m_NextID = 0;
    m_Tick = 0;
}

void MessageController::AdvanceClock(float seconds)
{
    constexpr float millisecondsPerSecond = 1000.0f;
    const std::lock_guard guard(m_QueueLocker);
    m_Tick += Saturate<std::uint32_t>(seconds * millisecondsPerSecond);
}

std::shared_ptr<MessageData> MessageController::TakeDue()
{
    const std::lock_guard guard(m_QueueLocker);
    const std::shared_ptr<MessageData> head = m_Queue.Peek();
    return head && head->delay <= m_Tick ? m_Queue.Dequeue() : nullptr;
}

} // namespace Orvane
