#pragma once

#include "kernel/events/listeners/Listener.h"

#include <vector>

namespace Orvane
{

/// The ordered listeners of one event or callback, all of one signature. The ids serve the messages only.
class ListenerList
{
public:
    /// Whether the list is empty or has exactly the signature of `listener`, which is not null.
    bool CheckListener(const Listener& listener) const;

    bool ExistListener() const { return m_Listeners != nullptr; }

    /// Logs and refuses a listener of another signature.
    void Add(int id, const Listener& listener);

    /// Removes the last entry that is equal to `listener`.
    void Remove(const Listener& listener);

    void Clear() { m_Listeners.reset(); }

    /// Calls the entries that the list holds now, even if one of them changes or destroys the list. An entry
    /// that throws, or that the arguments do not fit, is logged and the pass goes on.
    void Deliver(int id, Arguments arguments) const;

protected:
    struct Rules
    {
        std::string_view kind; ///< The first word of every message.
        bool acceptsBaseClasses;
    };

    explicit ListenerList(Rules rules) : m_Rules(rules) {}

private:
    void Replace(std::vector<Listener> listeners);

    Rules m_Rules;
    std::shared_ptr<const std::vector<Listener>> m_Listeners;
};

} // namespace Orvane
