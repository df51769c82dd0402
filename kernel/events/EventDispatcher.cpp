/*
 * Forwards static calls to the one `EventController` that `Initialize` creates. Until then each
 * forwarder finds an empty optional and does nothing, or returns -1, an empty string or false, so
 * callers need no check of their own. The tick hook sits beside the controller, not inside it, and
 * so works without one and survives `Clear`. Engine shutdown drops both.
 */
#include "kernel/events/EventDispatcher.h"

#include "engine/base/Immortal.h"
#include "engine/scene/MainLoop.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventController.h"

namespace Orvane
{

namespace
{

struct State
{
    // Exit keeps the controller for the rest of the run; a new run of the engine starts without one, so that
    // its first `Initialize` reads the maximum event count of its own settings.
    State() { Engine::MainLoop::On(Engine::Phase::Shutdown).Add(&Restart); }

    static void Restart()
    {
        State& state = Engine::Immortal<State>();
        state.eventTick = nullptr;
        state.controller.reset();
    }

    EventDispatcher::EventTick eventTick;
    std::optional<EventController> controller;
};

std::optional<EventController>& Controller()
{
    return Engine::Immortal<State>().controller;
}

} // namespace

// A call after `Exit` finds the controller still there and keeps it with its old limit: if it was
// created for 500 events, a setting changed to 800 has no effect until the engine has shut down.
void EventDispatcher::Initialize()
{
    LogManager::Info("-----Event Dispatcher Initialize-----", true);
    if (!Controller())
        Controller().emplace(SystemConfig::Setting().MaxEventCount());
}

void EventDispatcher::Exit()
{
    UnregisterTick();
    Clear();
}

void EventDispatcher::Clear()
{
    if (auto& controller = Controller())
        controller->Clear();
}

void EventDispatcher::Tick()
{
    if (auto& controller = Controller())
        controller->Tick();
    // The hook is read only after the controller's tick, so a listener that replaces it there
    // decides what runs in this same frame.
    Engine::Immortal<State>().eventTick();
}

void EventDispatcher::RegisterTick(EventTick tickFunc)
{
    Engine::Immortal<State>().eventTick = std::move(tickFunc);
}

void EventDispatcher::UnregisterTick()
{
    RegisterTick(nullptr);
}

int EventDispatcher::GetCurrentMaxEventID()
{
    auto& controller = Controller();
    return controller ? controller->CurrentMaxEventID() : EventController::mc_NoEvent;
}

int EventDispatcher::GetEventID(std::string_view eventName)
{
    auto& controller = Controller();
    return controller ? controller->GetEventID(eventName) : EventController::mc_NoEvent;
}

std::string EventDispatcher::GetEventName(int eventID)
{
    auto& controller = Controller();
    return controller ? controller->GetEventName(eventID) : std::string();
}

bool EventDispatcher::IsValidEventID(int eventID)
{
    auto& controller = Controller();
    return controller && controller->IsValidEventID(eventID);
}

bool EventDispatcher::DefineEvent(int eventID, std::string_view eventName)
{
    auto& controller = Controller();
    return controller && controller->DefineEvent(eventID, eventName);
}

void EventDispatcher::AddEventListener(const EventKey& event, const Listener& listener)
{
    if (auto& controller = Controller())
        controller->AddEventListener(event, listener);
}

void EventDispatcher::RemoveEventListener(const EventKey& event, const Listener& listener)
{
    if (auto& controller = Controller())
        controller->RemoveEventListener(event, listener);
}

// The arguments last only for this call; an event that has to wait needs the copies held in a
// record instead.
void EventDispatcher::Deliver(const EventKey& event, Arguments arguments)
{
    if (auto& controller = Controller())
        controller->TriggerEvent(event, arguments);
}

// Takes ownership of the record. Without a controller it is destroyed on return, along with its
// copied arguments, and the event is lost.
void EventDispatcher::Enqueue(const EventKey& event, int delayFrame,
                              std::unique_ptr<EventParameterBase> record)
{
    if (auto& controller = Controller())
        controller->SendDelayEvent(event, delayFrame, std::move(record));
}

} // namespace Orvane
