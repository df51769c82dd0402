/*
 * Passes each static call on to the one `MessageController` that `Immortal` hands out for the
 * process. It keeps no state and takes no lock of its own, since the controller guards itself, and
 * it moves bodies and extra values along instead of copying them once more.
 */
#include "kernel/events/messages/MessageDispatcher.h"

#include "engine/base/Immortal.h"
#include "kernel/events/messages/MessageController.h"

namespace Orvane
{

using namespace Engine;

std::uint32_t MessageDispatcher::AddMessage(std::uint32_t start, std::shared_ptr<MessageBody> body)
{
    return Immortal<MessageController>().AddMessage(start, std::move(body));
}

void MessageDispatcher::RemoveMessage(std::uint32_t id)
{
    Immortal<MessageController>().RemoveMessage(id);
}

void MessageDispatcher::DispatchMessage(std::uint32_t delay, std::uint32_t sendID, std::uint32_t receiveID,
                                        MessageID msg, Value extra)
{
    Immortal<MessageController>().DispatchMessage(delay, sendID, receiveID, msg, std::move(extra));
}

void MessageDispatcher::Tick()
{
    Immortal<MessageController>().Tick();
}

void MessageDispatcher::Reset()
{
    Immortal<MessageController>().Reset();
}

void MessageDispatcher::Clear()
{
    Immortal<MessageController>().Clear();
}

} // namespace Orvane
