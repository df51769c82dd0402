/*
 * Relays pointer events in two directions: to the callbacks set by the step, and to the target
 * when a raycast finds it under the pointer. Down starts a timed press, which `OnUpdate` turns
 * into a long press unless up or exit ends it first.
 */
#include "kernel/ui/guide/GuidePermeatePointer.h"

#include "engine/scene/FrameTime.h"
#include "engine/ui/EventSystem.h"

namespace Orvane
{

using namespace Engine;

void GuidePermeatePointer::Clear()
{
    m_Pressing = false;
    m_TargetDown = false;
    m_PressTime = 0.0f;
    m_PointerClick = {};
    m_PointerDown = {};
    m_PointerUp = {};
    m_PointerEnter = {};
    m_PointerExit = {};
    m_PointerPress = {};
}

template <class Handler>
bool GuidePermeatePointer::PassPointer(PointerEvent& eventData, void (Handler::*method)(PointerEvent&))
{
    if (!m_Target)
        return false;
    std::vector<UiHit> hits;
    EventSystem::RaycastAll(eventData, hits);
    // Searches the whole hit list, because other objects may lie in front of the target. Only the
    // target object itself matches; a hit on one of its children does not.
    for (const UiHit& hit : hits)
    {
        if (hit.object == m_Target)
        {
            SendEvent(m_Target, method, eventData);
            return true;
        }
    }
    return false;
}

void GuidePermeatePointer::OnPointerDown(PointerEvent& eventData)
{
    m_EventData = eventData;
    m_Pressing = true;
    m_PressTime = FrameTime::Now();
    if (m_PointerDown)
        m_PointerDown(eventData);
    // Remembers whether the target received the down event, so that `OnPointerUp` can complete the
    // pair even after the pointer has left it.
    m_TargetDown = PassPointer(eventData, &PressHandler::OnPointerDown);
}

void GuidePermeatePointer::OnPointerUp(PointerEvent& eventData)
{
    m_EventData = eventData;
    if (m_Pressing)
        EndPress();
    if (m_PointerUp)
        m_PointerUp(eventData);
    if (m_TargetDown)
        SendEvent(m_Target, &PressHandler::OnPointerUp, m_EventData);
    else
        PassPointer(eventData, &PressHandler::OnPointerUp);
}

void GuidePermeatePointer::OnPointerClick(PointerEvent& eventData)
{
    // Without a click callback the target gets no click either, whereas down and up are passed on
    // regardless.
    if (!m_PointerClick)
        return;
    m_PointerClick(eventData);
    PassPointer(eventData, &ClickHandler::OnPointerClick);
}

void GuidePermeatePointer::OnPointerEnter(PointerEvent& eventData)
{
    if (!m_PointerEnter)
        return;
    m_PointerEnter(eventData);
    PassPointer(eventData, &HoverHandler::OnPointerEnter);
}

void GuidePermeatePointer::OnPointerExit(PointerEvent& eventData)
{
    if (m_Pressing)
        EndPress();
    if (!m_PointerExit)
        return;
    m_PointerExit(eventData);
    PassPointer(eventData, &HoverHandler::OnPointerExit);
}

void GuidePermeatePointer::OnUpdate()
{
    if (!m_Pressing || !m_PointerPress || !(FrameTime::Now() - m_PressTime > m_PressInterval))
        return;
    // Cleared before the call so that one press reports once. The callback gets the event copied
    // at pointer down.
    m_Pressing = false;
    // A copy: the step may replace the callbacks from inside this one.
    const PointerFunc press = m_PointerPress;
    press(m_EventData);
}

void GuidePermeatePointer::EndPress()
{
    m_Pressing = false;
    m_PressTime = FrameTime::Now();
}

} // namespace Orvane
