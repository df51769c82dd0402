#pragma once

#include "engine/base/Action.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Orvane::Engine
{

/// A list of delegates that are called in the order in which they were added.
///
/// A listener may change or destroy the event: the running pass goes on over the listeners it began with.
/// An exception ends the pass and reaches whoever raised the event.
template <class... Args>
class Event
{
public:
    using Listener = Action<Args...>;

    void Add(Listener listener)
    {
        if (!listener)
            return;
        List& listeners = Edit();
        std::erase_if(listeners, [](const Listener& entry) { return !entry.IsAlive(); });
        listeners.push_back(std::move(listener));
    }

    /// Removes the last entry that is equal to `listener`.
    void Remove(const Listener& listener)
    {
        List& listeners = Edit();
        const auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
        if (found != listeners.rend())
            listeners.erase(std::next(found).base());
    }

    void Clear() { m_Listeners.reset(); }
    bool IsEmpty() const { return !m_Listeners || m_Listeners->empty(); }

    void Raise(Args... args) const { RaiseThrough(std::mem_fn(&Listener::CallHeld), args...); }

    /// As `Raise`, but each listener is called through `call(listener, args...)`.
    template <class Call>
    void RaiseThrough(Call call, Args... args) const
    {
        if (const std::shared_ptr<const List> held = m_Listeners)
        {
            for (const Listener& listener : *held)
                call(listener, args...);
        }
    }

private:
    using List = std::vector<Listener>;

    /// Copies the list only while a pass, or a copy of the event, shares it.
    List& Edit()
    {
        if (m_Listeners.use_count() != 1)
            m_Listeners = m_Listeners ? std::make_shared<List>(*m_Listeners) : std::make_shared<List>();
        return *m_Listeners;
    }

    std::shared_ptr<List> m_Listeners;
};

} // namespace Orvane::Engine
