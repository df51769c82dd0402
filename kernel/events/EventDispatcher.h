#pragma once

#include "kernel/events/EventKey.h"
#include "kernel/events/EventParameter.h"
#include "kernel/events/Events.h"

namespace Orvane
{

/// The event bus. Main thread only; until `Initialize` it ignores everything but the tick hook.
///
///     EventDispatcher::AddEventListener(Events::GuideEvent::ShowGuide, {this, &Guide::OnShow});
///     EventDispatcher::TriggerEvent(Events::GuideEvent::ShowGuide, 3);
///
/// All listeners of an event share one signature. References and const do not count, and all text is a
/// `std::string`; numbers must match exactly. An object (a pointer, `Ref`, `shared_ptr` or polymorphic value)
/// also reaches a listener that takes one of its base classes. Nothing is thrown: errors are logged.
class EventDispatcher
{
public:
    using EventTick = Engine::Action<>;

    EventDispatcher() = delete;

    /// The first call fixes the number of event ids from the local settings.
    static void Initialize();

    /// Drops the tick hook and clears the bus, which stays usable.
    static void Exit();

    /// Forgets every event, listener and sent event.
    static void Clear();

    /// Once a frame: fires the sent events that are due, then the hook, whose exceptions reach the caller.
    static void Tick();

    /// There is one hook; a new one replaces it.
    static void RegisterTick(EventTick tickFunc);
    static void UnregisterTick();

    /// The highest id in use, or -1.
    static int GetCurrentMaxEventID();

    /// -1 for an unknown name.
    static int GetEventID(std::string_view eventName);

    /// Empty for an id without an event.
    static std::string GetEventName(int eventID);

    /// Whether the id is in range, defined or not.
    static bool IsValidEventID(int eventID);

    /// Binds a new name to a free id. Needed only to choose the id: the first add by name takes the next one.
    static bool DefineEvent(int eventID, std::string_view eventName);

    /// A listener of another signature than the event's is refused; by name, without a message.
    static void AddEventListener(const EventKey& event, const Listener& listener);

    /// Removes the last equal entry. A pass that has begun still calls it, unless its `Object` is gone.
    static void RemoveEventListener(const EventKey& event, const Listener& listener);

    /// Calls the listeners at once, in the order in which they were added.
    template <class... Args>
    static void TriggerEvent(const EventKey& event, const Args&... args)
    {
        Deliver(event, {Argument(Passed(args))...});
    }

    /// Fires at the next tick, with copies of the arguments.
    template <class... Args>
    static void SendEvent(const EventKey& event, const Args&... args)
    {
        SendDelayEvent(event, 0, args...);
    }

    /// Lets `delayFrame` ticks pass and fires at the one after them.
    template <class... Args>
    static void SendDelayEvent(const EventKey& event, int delayFrame, const Args&... args)
    {
        Enqueue(event, delayFrame,
                std::make_unique<EventParameter<Plain<Args>...>>(std::in_place, Passed(args)...));
    }

private:
    static void Deliver(const EventKey& event, Arguments arguments);
    static void Enqueue(const EventKey& event, int delayFrame, std::unique_ptr<EventParameterBase> record);
};

} // namespace Orvane
