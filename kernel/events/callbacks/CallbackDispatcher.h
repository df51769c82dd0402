#pragma once

#include "kernel/events/listeners/Listener.h"

namespace Orvane
{

/// Callbacks by an id of 1 or more, delivered at once. Main thread only; works even before `Initialize`.
///
/// Delivery follows the rules of `EventDispatcher`, except that no argument is converted to a base class.
class CallbackDispatcher
{
public:
    using EventTick = Engine::Action<>;

    CallbackDispatcher() = delete;

    static void Initialize();

    /// Drops the tick hook and every listener.
    static void Exit();

    static void Clear();

    /// Once a frame: calls the hook, whose exceptions reach the caller.
    static void Tick();

    /// There is one hook; a new one replaces it.
    static void RegisterTick(EventTick tickFunc);
    static void UnregisterTick();

    /// A listener of another signature than the id's is refused without a message.
    static void AddListener(int id, const Listener& listener);
    static void RemoveListener(int id, const Listener& listener);

    template <class... Args>
    static void Trigger(int id, const Args&... args)
    {
        Deliver(id, {Argument(Passed(args))...});
    }

private:
    static void Deliver(int id, Arguments arguments);
};

} // namespace Orvane
