#include "kernel/events/EventController.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

int EventController::GetEventID(std::string_view eventName) const
{
    const auto found = m_RouterMap.find(eventName);
    return found != m_RouterMap.end() ? found->second.router->ID() : mc_NoEvent;
}

std::string EventController::GetEventName(int eventID) const
{
    const auto& router = Find(eventID);
    return router ? router->Name() : std::string();
}

bool EventController::DefineEvent(int eventID, std::string_view eventName)
{
    if (!IsValidEventID(eventID) || eventName.empty())
    {
        LogManager::FormatError("Event id {0} out of max count {1}, or event name is null!", eventID,
                                m_MaxEventCount);
        return false;
    }
    if (Find(eventID) || m_RouterMap.contains(eventName))
    {
        LogManager::FormatError("Repeat define event id={0} name={1}", eventID, eventName);
        return false;
    }

    const auto router = std::make_shared<EventRouter>(eventID, std::string(eventName));
    m_Routers.resize(static_cast<std::size_t>(m_MaxEventCount));
    m_Routers[static_cast<std::size_t>(eventID)] = router;
    m_RouterMap.emplace(router->Name(), Definition{router});
    m_CurrentMaxEventID = std::max(m_CurrentMaxEventID, eventID);
    LogManager::FormatInfo("Define event finished: {0} --> {1}", eventID, eventName);
    return true;
}

void EventController::AddEventListener(const EventKey& event, const Listener& listener)
{
    if (!event.id)
        AddByName(event.name, listener);
    else if (EventRouter* router = RequireRouter(*event.id, listener))
        router->AddEventListener(listener);
}

void EventController::RemoveEventListener(const EventKey& event, const Listener& listener)
{
    if (!event.id)
        RemoveByName(event.name, listener);
    else if (EventRouter* router = RequireRouter(*event.id, listener))
        router->RemoveEventListener(listener);
}

void EventController::SendDelayEvent(const EventKey& event, int delayFrame,
                                     std::unique_ptr<EventParameterBase> record)
{
    const auto& router = Find(event);
    if (!router)
        return;
    record->SetRouter(router);
    record->SetDelay(delayFrame);
    m_EventBuffer.push_back(std::move(record));
}

void EventController::Tick()
{
    std::swap(m_TriggerEvents, m_EventBuffer);

    // A listener that clears the controller empties the list, so it is walked by index and each record is
    // taken out before it fires.
    for (std::size_t index = 0; index < m_TriggerEvents.size(); ++index)
    {
        std::unique_ptr<EventParameterBase> record = std::move(m_TriggerEvents[index]);
        if (record->IsDelay())
        {
            record->CostDelay();
            m_EventBuffer.push_back(std::move(record));
        }
        else
            record->TriggerEvent();
    }
    m_TriggerEvents.clear();
}

void EventController::Clear()
{
    // Records and listeners go last: what they keep alive may use the bus from its destructor.
    const auto firing = std::exchange(m_TriggerEvents, {});
    const auto waiting = std::exchange(m_EventBuffer, {});
    const auto routers = std::exchange(m_Routers, {});
    m_RouterMap.clear();
    m_CurrentMaxEventID = mc_NoEvent;

    for (const auto& router : routers)
    {
        if (router)
            router->Clear();
    }
}

EventRouter* EventController::RequireRouter(int eventID, const Listener& listener) const
{
    if (!IsValidEventID(eventID) || !listener)
    {
        LogManager::FormatError("Invalid event id {0}, or listener is null!", eventID);
        return nullptr;
    }
    EventRouter* router = Find(eventID).get();
    if (!router)
        LogManager::FormatError("Event definition does not exist: id = {0}", eventID);
    return router;
}

EventRouter* EventController::GetRouter(std::string_view eventName)
{
    if (const auto found = m_RouterMap.find(eventName); found != m_RouterMap.end())
        found->second.isLive = true;
    else
        DefineEvent(m_CurrentMaxEventID + 1, eventName);
    return Find(eventName).get();
}

void EventController::AddByName(std::string_view eventName, const Listener& listener)
{
    if (!listener || eventName.empty())
        return;
    EventRouter* router = GetRouter(eventName);
    if (router && router->CheckListener(listener))
        router->AddEventListener(listener);
}

void EventController::RemoveByName(std::string_view eventName, const Listener& listener)
{
    const std::shared_ptr<EventRouter> router = Find(eventName);
    if (!listener || !router)
        return;
    router->RemoveEventListener(listener);
    if (const auto found = m_RouterMap.find(eventName); found != m_RouterMap.end())
        found->second.isLive = found->second.router->ExistListener();
}

} // namespace Orvane
