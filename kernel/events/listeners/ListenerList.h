#pragma once

#include "kernel/events/listeners/Listener.h"

#include <utility>
#include <vector>

namespace Orvane
{

/// The ordered listeners of one event or callback, all of one signature. The ids serve the messages only.
class ListenerList
{
public:
    /// Whether the list is empty or has exactly the signature of `listener`, which is not null.
    bool CheckListener(const Listener& listener) const;

    bool ExistListener() const { return m_Entries != nullptr; }

    /// Logs and refuses a listener of another signature.
    void Add(int id, const Listener& listener);

    /// Removes the last entry that is equal to `listener`.
    void Remove(const Listener& listener);

    void Clear() { Release(std::exchange(m_Entries, nullptr)); }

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
    ~ListenerList() { Clear(); }

    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

private:
    /// One state of the list, never changed once made. The list holds the current one, and a pass holds the
    /// one it began with; the last holder deletes it. The list lives on one thread, so the count is plain.
    struct Entries
    {
        explicit Entries(std::vector<Listener> entries) : listeners(std::move(entries)) {}

        const std::vector<Listener> listeners;
        std::size_t holders = 1;
    };

    static void Release(Entries* entries);

    void Replace(std::vector<Listener> listeners);

    Rules m_Rules;
    Entries* m_Entries = nullptr;
};

} // namespace Orvane
