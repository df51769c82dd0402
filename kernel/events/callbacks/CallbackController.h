#pragma once

#include "kernel/events/callbacks/CallbackRouter.h"

#include <unordered_map>

namespace Orvane
{

/// Keeps a router for each callback id that has listeners. Ids start at 1. A bad id, a null listener and a
/// listener of another signature than the id's are ignored without a message.
class CallbackController
{
public:
    void AddListener(int id, const Listener& listener);
    void RemoveListener(int id, const Listener& listener);
    void Trigger(int id, Arguments arguments) const;
    void Clear();

private:
    /// Null for an id without listeners.
    std::shared_ptr<CallbackRouter> GetRouter(int id) const;

    std::unordered_map<int, std::shared_ptr<CallbackRouter>> m_Routers;
};

} // namespace Orvane
