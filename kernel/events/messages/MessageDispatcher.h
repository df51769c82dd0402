#pragma once

#include "kernel/events/messages/Message.h"

namespace Orvane
{

/// The process's one `MessageController`, which describes the operations. The game-logic module ticks it.
class MessageDispatcher
{
public:
    MessageDispatcher() = delete;

    static std::uint32_t AddMessage(std::uint32_t start, std::shared_ptr<MessageBody> body);
    static void RemoveMessage(std::uint32_t id);
    static void DispatchMessage(std::uint32_t delay, std::uint32_t sendID, std::uint32_t receiveID,
                                MessageID msg, Engine::Value extra);
    static void Tick();
    static void Reset();
    static void Clear();
};

} // namespace Orvane
