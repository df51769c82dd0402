/*
 * Each trigger sends one delayed event when it starts, and sends nothing while its ID or delay is
 * below 1, as with the default IDs of 0.
 */
#include "kernel/ui/guide/GuideTriggers.h"

#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

void GuideTrigger::OnStart()
{
    if (m_GuideID < 1 || m_DelayFrame < 1)
        return;
    EventDispatcher::SendDelayEvent(m_Force ? Events::GuideEvent::ForceGuide : Events::GuideEvent::ShowGuide,
                                    m_DelayFrame, m_GuideID);
}

void GuideContinueTrigger::OnStart()
{
    if (m_Affiliation >= 1 && m_DelayFrame >= 1)
        EventDispatcher::SendDelayEvent(Events::GuideEvent::ContinueGuide, m_DelayFrame, m_Affiliation);
}

} // namespace Orvane
