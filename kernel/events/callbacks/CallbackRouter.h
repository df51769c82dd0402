#pragma once

#include "kernel/events/listeners/ListenerList.h"

namespace Orvane
{

/// The listeners of a callback. Unlike an event's, they hear only arguments of exactly their own types.
class CallbackListener final : public ListenerList
{
public:
    CallbackListener() : ListenerList({.kind = "Callback", .acceptsBaseClasses = false}) {}
};

/// One callback id with its listeners.
class CallbackRouter
{
public:
    explicit CallbackRouter(int id) : m_ID(id) {}

    int ID() const { return m_ID; }

    bool CheckListener(const Listener& listener) const { return m_Listener.CheckListener(listener); }
    bool ExistListener() const { return m_Listener.ExistListener(); }

    void AddListener(const Listener& listener) { m_Listener.Add(m_ID, listener); }
    void RemoveListener(const Listener& listener) { m_Listener.Remove(listener); }
    void RemoveAllListener() { Clear(); }
    void Clear() { m_Listener.Clear(); }

    template <class... Args>
    void Trigger(const Args&... args) const
    {
        Deliver({Argument(Passed(args))...});
    }

    void Deliver(Arguments arguments) const { m_Listener.Deliver(m_ID, arguments); }

private:
    int m_ID;
    CallbackListener m_Listener;
};

} // namespace Orvane
