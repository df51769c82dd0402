#pragma once

#include "kernel/events/EventKey.h"
#include "kernel/events/EventParameter.h"

#include <boost/unordered/unordered_flat_map.hpp>

namespace Orvane
{

/// The core of the event bus: binds names to ids, keeps a router for each event, and queues sent events.
/// `EventDispatcher` owns the one that the system uses, and describes the operations.
///
/// A name is live from its definition until a removal by name leaves it without listeners. It is then
/// dormant: it keeps its id and router, but by name only an add reaches it, which makes it live again.
class EventController
{
public:
    static constexpr int mc_NoEvent = -1;

    explicit EventController(int maxEventCount) : m_MaxEventCount(maxEventCount) {}

    int CurrentMaxEventID() const { return m_CurrentMaxEventID; }
    int GetEventID(std::string_view eventName) const;
    std::string GetEventName(int eventID) const;
    bool IsValidEventID(int eventID) const { return eventID >= 0 && eventID < m_MaxEventCount; }

    bool DefineEvent(int eventID, std::string_view eventName);
    void AddEventListener(const EventKey& event, const Listener& listener);
    void RemoveEventListener(const EventKey& event, const Listener& listener);

    /// Inline, with the look-up, so that a trigger costs the dispatcher one call into the listeners.
    void TriggerEvent(const EventKey& event, Arguments arguments) const
    {
        if (const auto& router = Find(event))
            router->Deliver(arguments);
    }

    void SendDelayEvent(const EventKey& event, int delayFrame, std::unique_ptr<EventParameterBase> record);

    /// Fires the sent events that are due. Not to be called by a listener.
    void Tick();

    /// Forgets every event, listener and sent event. A listener may call it; that ends a running tick.
    void Clear();

private:
    static constinit inline const std::shared_ptr<EventRouter> mc_NoRouter;

    struct Definition
    {
        std::shared_ptr<EventRouter> router;
        bool isLive = true;
    };

    /// The router that a trigger or a send reaches, or null.
    const std::shared_ptr<EventRouter>& Find(const EventKey& event) const
    {
        if (event.id)
        {
            const auto slot = static_cast<std::size_t>(*event.id);
            return slot < m_Routers.size() ? m_Routers[slot] : mc_NoRouter;
        }
        const auto found = m_RouterMap.find(event.name);
        return found != m_RouterMap.end() && found->second.isLive ? found->second.router : mc_NoRouter;
    }

    /// The router for an add or a removal by id; logs why there is none.
    EventRouter* RequireRouter(int eventID, const Listener& listener) const;

    /// The router for an add by name. Defines a new name and wakes a dormant one; null if no id is left.
    EventRouter* GetRouter(std::string_view eventName);

    void AddByName(std::string_view eventName, const Listener& listener);
    void RemoveByName(std::string_view eventName, const Listener& listener);

    int m_CurrentMaxEventID = mc_NoEvent;
    int m_MaxEventCount;
    std::vector<std::unique_ptr<EventParameterBase>> m_TriggerEvents;
    std::vector<std::unique_ptr<EventParameterBase>> m_EventBuffer;
    std::vector<std::shared_ptr<EventRouter>> m_Routers;

    /// The standard hash of text mixes every bit of its result already, so the map need not mix it again.
    struct NameHash : std::hash<std::string_view>
    {
        using is_avalanching = std::true_type;
    };

    /// Each key views the name inside its router.
    boost::unordered_flat_map<std::string_view, Definition, NameHash> m_RouterMap;
};

} // namespace Orvane
