#pragma once

#include "kernel/events/listeners/ListenerList.h"

namespace Orvane
{

/// The listeners of an event. A parameter may be a base class of the object that a trigger passes.
class EventListener final : public ListenerList
{
public:
    EventListener() : ListenerList({.kind = "Event", .acceptsBaseClasses = true}) {}
};

/// One defined event: its id, its name and its listeners.
class EventRouter
{
public:
    EventRouter(int id, std::string name) : m_ID(id), m_Name(std::move(name)) {}

    int ID() const { return m_ID; }
    const std::string& Name() const { return m_Name; }

    bool CheckListener(const Listener& listener) const { return m_Listener.CheckListener(listener); }
    bool ExistListener() const { return m_Listener.ExistListener(); }

    void AddEventListener(const Listener& listener) { m_Listener.Add(m_ID, listener); }
    void RemoveEventListener(const Listener& listener) { m_Listener.Remove(listener); }
    void RemoveAllEventListener() { Clear(); }
    void Clear() { m_Listener.Clear(); }

    template <class... Args>
    void TriggerEvent(const Args&... args) const
    {
        Deliver({Argument(Passed(args))...});
    }

    void Deliver(Arguments arguments) const { m_Listener.Deliver(m_ID, arguments); }

private:
    int m_ID;
    std::string m_Name;
    EventListener m_Listener;
};

} // namespace Orvane
