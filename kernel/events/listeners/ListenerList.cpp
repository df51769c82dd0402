#include "kernel/events/listeners/ListenerList.h"

#include "engine/base/Diagnostics.h"
#include "kernel/core/log/GenericName.h"
#include "kernel/core/log/LogManager.h"

#include <algorithm>
#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

const std::type_info& SpellingOf(const ArgumentType* type)
{
    return type->spelling;
}

bool HasExactTypes(const Listener& listener, Arguments arguments)
{
    return std::ranges::equal(listener.Parameters(), arguments,
                              [](const ArgumentType* type, const Argument& argument) {
                                  return type->spelling == argument.Type().spelling;
                              });
}

std::string SignatureName(const Listener& listener)
{
    std::vector<std::string> names;
    for (const ArgumentType* type : listener.Parameters())
        names.push_back(Engine::Demangle(type->exact));
    return fmt::format("Action<{}>", fmt::join(names, ", "));
}

void Report(std::string_view kind, int id, std::size_t arity, std::string_view problem)
{
    LogManager::Error(fmt::format("{}( {} ) {} {}", kind, id, GenericName("listener", arity), problem), true);
}

} // namespace

bool ListenerList::CheckListener(const Listener& listener) const
{
    return !m_Listeners || std::ranges::equal(m_Listeners->front().Parameters(), listener.Parameters(), {},
                                              SpellingOf, SpellingOf);
}

void ListenerList::Add(int id, const Listener& listener)
{
    if (!listener)
        return;
    if (!CheckListener(listener))
    {
        Report(m_Rules.kind, id, listener.Parameters().size(),
               fmt::format("add type mismatch: src={} dest={}", SignatureName(m_Listeners->front()),
                           SignatureName(listener)));
        return;
    }

    std::vector<Listener> listeners = m_Listeners ? *m_Listeners : std::vector<Listener>();
    std::erase_if(listeners, [](const Listener& entry) { return !entry.Delegate().IsAlive(); });
    listeners.push_back(listener);
    Replace(std::move(listeners));
}

void ListenerList::Remove(const Listener& listener)
{
    if (!listener || !m_Listeners || !CheckListener(listener))
        return;

    std::vector<Listener> listeners = *m_Listeners;
    const auto found = std::find_if(listeners.rbegin(), listeners.rend(), [&](const Listener& entry) {
        return entry.Delegate() == listener.Delegate();
    });
    if (found == listeners.rend())
        return;
    listeners.erase(std::next(found).base());
    Replace(std::move(listeners));
}

void ListenerList::Deliver(int id, Arguments arguments) const
{
    // A listener may destroy this list, so the pass works on copies.
    const auto listeners = m_Listeners;
    const Rules rules = m_Rules;
    if (!listeners)
        return;

    for (const Listener& listener : *listeners)
    {
        try
        {
            const bool acceptable = rules.acceptsBaseClasses || HasExactTypes(listener, arguments);
            if (!acceptable || !listener.TryCall(arguments))
                Report(rules.kind, id, arguments.size(), "trigger error: types of parameters are not match.");
        }
        catch (...)
        {
            Report(rules.kind, id, arguments.size(),
                   "trigger exception: " + Engine::DescribeCurrentException());
        }
    }
}

void ListenerList::Replace(std::vector<Listener> listeners)
{
    m_Listeners = listeners.empty() ? nullptr : std::make_shared<std::vector<Listener>>(std::move(listeners));
}

} // namespace Orvane
