#include "kernel/events/callbacks/CallbackDispatcher.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/callbacks/CallbackController.h"

namespace Orvane
{

namespace
{

struct State
{
    CallbackDispatcher::EventTick tick;
    CallbackController controller;
};

CallbackController& Controller()
{
    return Engine::Immortal<State>().controller;
}

} // namespace

void CallbackDispatcher::Initialize()
{
    LogManager::Info("-----Callback Dispatcher Initialize-----", true);
}

void CallbackDispatcher::Exit()
{
    UnregisterTick();
    Clear();
}

void CallbackDispatcher::Clear()
{
    Controller().Clear();
}

void CallbackDispatcher::Tick()
{
    Engine::Immortal<State>().tick();
}

void CallbackDispatcher::RegisterTick(EventTick tickFunc)
{
    Engine::Immortal<State>().tick = std::move(tickFunc);
}

void CallbackDispatcher::UnregisterTick()
{
    RegisterTick(nullptr);
}

void CallbackDispatcher::AddListener(int id, const Listener& listener)
{
    Controller().AddListener(id, listener);
}

void CallbackDispatcher::RemoveListener(int id, const Listener& listener)
{
    Controller().RemoveListener(id, listener);
}

void CallbackDispatcher::Deliver(int id, Arguments arguments)
{
    Controller().Trigger(id, arguments);
}

} // namespace Orvane
