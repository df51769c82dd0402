#pragma once

#include "engine/base/Console.h"
#include "engine/input/Input.h"
#include "engine/ui/UiComponent.h"

namespace Orvane::Engine
{

class Camera;
class EventSystem;

/// Something that lies under a screen point.
struct UiHit
{
    Ref<SceneObject> object;
    /// Through which it is seen; none on an overlay canvas.
    Ref<Camera> camera;
    /// Of two hits, the one with the greater order is in front.
    struct Order
    {
        float cameraDepth = 0.0f;
        int sortingOrder = 0;
        int canvas = 0;
        int graphic = 0;

        auto operator<=>(const Order&) const = default;
    } order;
};

struct UiEvent
{
    Ref<EventSystem> system;
};

/// An arrow key, pressed while something is selected.
struct AxisEvent : UiEvent
{
    Vector2 direction;
};

/// The state of one finger or button. Positions are screen pixels.
struct PointerEvent : UiEvent
{
    int fingerID = Input::mc_PointerFinger;
    Vector2 position;
    Vector2 pressPosition;
    /// The movement since the last frame.
    Vector2 delta;
    Vector2 scrollDelta;

    /// The front-most hit, now and at the press.
    UiHit hit;
    UiHit pressHit;

    /// The objects that took the press, that would take the click and that take the drag.
    Ref<SceneObject> pressed;
    Ref<SceneObject> clickable;
    Ref<SceneObject> dragged;

    bool isDragging = false;
    /// Cleared in `OnDragPossible` by a handler that wants to follow even the smallest move.
    bool useDragThreshold = true;
};

// A component receives events by deriving from these. An event goes to every enabled component of one object:
// the one that was hit, or else the nearest above it that has a handler of that kind.

struct PressHandler
{
    virtual ~PressHandler() = default;
    virtual void OnPointerDown(PointerEvent&) {}
    /// Also comes when a drag takes the press over to another object.
    virtual void OnPointerUp(PointerEvent&) {}
};

struct ClickHandler
{
    virtual ~ClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

/// These go to the object that is hit and to all above it.
struct HoverHandler
{
    virtual ~HoverHandler() = default;
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
};

struct DragHandler
{
    virtual ~DragHandler() = default;
    /// At the press.
    virtual void OnDragPossible(PointerEvent&) {}
    virtual void OnDragBegin(PointerEvent&) {}
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnDragEnd(PointerEvent&) {}
};

struct DropHandler
{
    virtual ~DropHandler() = default;
    /// Before the drag ends; `event.dragged` is what is dropped.
    virtual void OnDrop(PointerEvent& event) = 0;
};

struct ScrollHandler
{
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEvent& event) = 0;
};

/// These go to the selected object only.
struct SelectionHandler
{
    virtual ~SelectionHandler() = default;
    virtual void OnSelect(UiEvent&) {}
    virtual void OnDeselect(UiEvent&) {}
    virtual void OnUpdateSelected(UiEvent&) {}
    virtual void OnMove(AxisEvent&) {}
    virtual void OnSubmit(UiEvent&) {}
    virtual void OnCancel(UiEvent&) {}
};

struct AllEventsHandler : PressHandler,
                          ClickHandler,
                          HoverHandler,
                          DragHandler,
                          DropHandler,
                          ScrollHandler,
                          SelectionHandler
{
};

/// Calls the enabled handlers on `target` itself, which may be missing, and tells whether there was one:
/// `SendEvent(target, &ClickHandler::OnPointerClick, event)`.
template <class Handler, class Data>
bool SendEvent(Ref<SceneObject> target, void (Handler::*method)(Data&), std::type_identity_t<Data>& event)
{
    if (!target)
        return false;

    bool handled = false;
    for (const Ref<Component>& component : target->GetComponents<Component>())
    {
        auto* handler = dynamic_cast<Handler*>(component.Get());
        if (handler && component->IsActiveAndEnabled())
        {
            handled = true;
            RunGuarded(method, handler, event);
        }
    }
    return handled;
}

/// The nearest object from `start` upwards that has an enabled `Handler`.
template <class Handler>
Ref<SceneObject> FindHandler(Ref<SceneObject> start)
{
    while (start && !FindEnabled<Handler>(*start))
        start = ParentOf(*start);
    return start;
}

} // namespace Orvane::Engine
