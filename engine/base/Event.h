#pragma once

#include "engine/base/Action.h"

#include <memory>
#include <utility>
#include <vector>

namespace Orvane::Engine
{

/// The list behind every `Event`, whatever its signature.
class EventBase
{
public:
    void Clear() { m_Listeners.reset(); }
    bool IsEmpty() const { return !m_Listeners || m_Listeners->empty(); }

protected:
    using List = std::vector<ActionBase>;

    void Append(ActionBase listener);
    void Erase(const ActionBase& listener);

    std::shared_ptr<List> m_Listeners;

private:
    /// Copies the list only while a pass, or a copy of the event, shares it.
    List& Edit();
};

/// A list of delegates that are called in the order in which they were added.
///
/// A listener may change or destroy the event: the running pass goes on over the listeners it began with.
template <class... Args>
class Event : public EventBase
{
public:
    using Listener = Action<Args...>;

    void Add(const Listener& listener) { Append(listener); }
    void Add(Listener&& listener) { Append(std::move(listener)); }

    /// Removes the last entry that is equal to `listener`.
    void Remove(const Listener& listener) { Erase(listener); }

    /// An exception ends the pass and reaches the caller.
    void Raise(Args... args) const
    {
        RaiseCatching([] { throw; }, args...);
    }

    /// Calls `onError`, inside a catch block, for each listener that throws.
    void RaiseCatching(void (*onError)(), Args... args) const
    {
        const std::shared_ptr<List> held = m_Listeners;
        if (!held)
            return;
        for (const ActionBase& listener : *held)
        {
            try
            {
                Listener::Call(listener, args...);
            }
            catch (...)
            {
                onError();
            }
        }
    }
};

} // namespace Orvane::Engine
