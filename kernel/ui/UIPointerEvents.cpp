/*
 * Turns pointer events and dispatcher events into callbacks. A press sets a flag and a timer,
 * which the per-frame update advances until the release or the long press ends it. The
 * pass-through component casts a new ray for each event before handing it on, and the scroll
 * component is subscribed from creation to destruction.
 */
#include "kernel/ui/UIPointerEvents.h"

#include "engine/scene/FrameTime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollView.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

Ref<UIEventListener> UIEventListener::Get(Ref<SceneObject> go)
{
    return go ? go->GetOrAddComponent<UIEventListener>() : nullptr;
}

void UIEventListener::OnPointerDown(PointerEvent& event)
{
    m_Pressing = true;
    // Time left over from an earlier short press would bring the long press too soon.
    m_PressTime = 0.0f;
    onDown(Owner(), event);
}

void UIEventListener::OnPointerUp(PointerEvent& event)
{
    m_Pressing = false;
    onUp(Owner(), event);
}

void UIEventListener::OnUpdate()
{
    if (!m_Pressing)
        return;

    const Ref<SceneObject> object = Owner();
    m_PressTime += FrameTime::Delta();
    // With the default 1.5 seconds and frames of 0.5, the third frame fires the long press.
    // Clearing the flag makes it the last one counted, though onPressing still runs in it.
    if (m_PressTime >= m_PressInterval)
    {
        m_Pressing = false;
        onLongPress(object);
    }
    // onLongPress may have destroyed the object, so it is tested before the next callback.
    if (object)
        onPressing(object);
}

void UIDownUpHandler::Raise(const std::vector<MessageCall>& calls, const Event<>& event)
{
    for (const MessageCall& call : calls)
        call.Send();
    event.Raise();
}

template <class Handler>
void UIClickPermeate::PassOn(void (Handler::*method)(PointerEvent&), PointerEvent& event)
{
    if (!target || m_Passing)
        return;

    std::vector<UiHit> hits;
    EventSystem::RaycastAll(event, hits);
    // The target itself must be among the hits; a hit on one of its children does not count.
    if (std::ranges::count(hits, target, &UiHit::object) == 0)
        return;

    m_Passing = true;
    SendEvent(target, method, event);
    m_Passing = false;
}

void UIClickPermeate::OnPointerClick(PointerEvent& event)
{
    PassOn(&ClickHandler::OnPointerClick, event);
}

void UIClickPermeate::OnPointerDown(PointerEvent& event)
{
    PassOn(&PressHandler::OnPointerDown, event);
}

void UIClickPermeate::OnPointerUp(PointerEvent& event)
{
    PassOn(&PressHandler::OnPointerUp, event);
}

void UIScrollEventListener::OnCreate()
{
    m_Scroll = Owner().GetComponent<ScrollView>();
    EventDispatcher::AddEventListener(Events::UIEvent::ScrollRectOn,
                                      {this, &UIScrollEventListener::ScrollEnabled});
    EventDispatcher::AddEventListener(Events::UIEvent::ScrollRectOff,
                                      {this, &UIScrollEventListener::ScrollDisabled});
}

void UIScrollEventListener::OnDestroy()
{
    // Removal names the same object and method pairs as OnCreate, so that the dispatcher keeps no
    // call to a destroyed component.
    EventDispatcher::RemoveEventListener(Events::UIEvent::ScrollRectOn,
                                         {this, &UIScrollEventListener::ScrollEnabled});
    EventDispatcher::RemoveEventListener(Events::UIEvent::ScrollRectOff,
                                         {this, &UIScrollEventListener::ScrollDisabled});
}

void UIScrollEventListener::SetScrolling(bool enabled)
{
    if (m_Scroll)
        m_Scroll->SetEnabled(enabled);
}

} // namespace Orvane
