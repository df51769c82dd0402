/*
 * Fires or wipes a queued event; either way its shared hold on the router ends.
 */
#include "kernel/events/EventParameter.h"

namespace Orvane
{

void EventParameterBase::TriggerEvent()
{
    if (!m_Router)
        return;
    Fire(*m_Router);
    m_Router.reset();
}

void EventParameterBase::Clear()
{
    m_DelayFrame = 0;
    m_Router.reset();
    Reset();
}

} // namespace Orvane
