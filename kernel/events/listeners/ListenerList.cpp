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
    return !m_Entries || std::ranges::equal(m_Entries->listeners.front().Parameters(), listener.Parameters(),
                                            {}, SpellingOf, SpellingOf);
}

void ListenerList::Add(int id, const Listener& listener)
{
    if (!listener)
        return;
    if (!CheckListener(listener))
    {
        Report(m_Rules.kind, id, listener.Parameters().size(),
               fmt::format("add type mismatch: src={} dest={}", SignatureName(m_Entries->listeners.front()),
                           SignatureName(listener)));
        return;
    }

    std::vector<Listener> listeners = m_Entries ? m_Entries->listeners : std::vector<Listener>();
    std::erase_if(listeners, [](const Listener& entry) { return !entry.Delegate().IsAlive(); });
    listeners.push_back(listener);
    Replace(std::move(listeners));
}

void ListenerList::Remove(const Listener& listener)
{
    if (!listener || !m_Entries || !CheckListener(listener))
        return;

    std::vector<Listener> listeners = m_Entries->listeners;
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
    // A listener may change or destroy this list, so the pass holds the entries it began with and copies
    // the rules.
    Entries* const entries = m_Entries;
    if (!entries)
        return;
    ++entries->holders;
    const struct Hold
    {
        Entries* entries;
        ~Hold() { Release(entries); }
    } hold{entries};
    const Rules rules = m_Rules;

    for (const Listener& listener : entries->listeners)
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

void ListenerList::Release(Entries* entries)
{
    if (entries && --entries->holders == 0)
        delete entries;
}

void ListenerList::Replace(std::vector<Listener> listeners)
{
    Entries* const next = listeners.empty() ? nullptr : new Entries(std::move(listeners));
    Release(std::exchange(m_Entries, next));
}

} // namespace Orvane
