#pragma once

#include "engine/base/Value.h"

namespace Orvane
{

enum class MessageID
{
    Unkown = 0,
    MaxID = 1000,
};
ORVANE_ENUM(MessageID, Unkown, MaxID)

enum class MessageDelayTime : std::uint32_t
{
    Immediate = 0,
};

/// A message from one numbered party to another.
struct MessageBody
{
    std::uint32_t sendID = 0;
    std::uint32_t receiveID = 0;
    MessageID msg = MessageID::Unkown;
    Engine::Value extra;

    /// Has no effect: the system defines no receivers.
    void HandleMessage() const {}
};

/// A queued message.
struct MessageData
{
    std::uint32_t id = 0;
    std::uint64_t delay = 0; ///< The due time on the controller's clock, in milliseconds.
    std::shared_ptr<MessageBody> body;

    /// Called when the message is due. Has no effect either, and does not reach the body.
    void HandleMessage() const {}
};

} // namespace Orvane
