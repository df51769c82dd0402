/*
 * Changes an event's listeners by copy on write, so that a pass which holds the list never sees it
 * change.
 */
#include "engine/base/Event.h"

#include <algorithm>

namespace Orvane::Engine
{

void EventBase::Append(ActionBase listener)
{
    if (!listener)
        return;
    List& listeners = Edit();
    // Sweeping here keeps dead entries from piling up as listeners come and go.
    std::erase_if(listeners, [](const ActionBase& entry) { return !entry.IsAlive(); });
    listeners.push_back(std::move(listener));
}

void EventBase::Erase(const ActionBase& listener)
{
    List& listeners = Edit();
    const auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    // `base()` points one element past the one found, so the iterator steps on first.
    if (found != listeners.rend())
        listeners.erase(std::next(found).base());
}

EventBase::List& EventBase::Edit()
{
    // The count is zero when there is no list yet, and above one while a pass or a copy shares it.
    if (m_Listeners.use_count() != 1)
        m_Listeners = m_Listeners ? std::make_shared<List>(*m_Listeners) : std::make_shared<List>();
    return *m_Listeners;
}

} // namespace Orvane::Engine
