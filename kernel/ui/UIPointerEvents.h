#pragma once

#include "engine/ui/Control.h"
#include "kernel/ui/UiForward.h"

// Components that turn the toolkit's events into callbacks.

namespace Orvane
{

/// Relays every event of its object, and detects a press that is held.
///
///     UIEventListener::Get(icon)->onLongPress = {this, &Bag::ShowDetails};
class UIEventListener final : public Component, public AllEventsHandler
{
public:
    using PointerCallback = Action<Ref<SceneObject>, PointerEvent&>;
    using SelectionCallback = Action<Ref<SceneObject>, UiEvent&>;

    PointerCallback onClick;
    PointerCallback onDown;
    PointerCallback onUp;
    PointerCallback onEnter;
    PointerCallback onExit;
    PointerCallback onDragBegin;
    PointerCallback onDragEnd;
    PointerCallback onDragging;
    PointerCallback onDropped;
    /// In every frame of a press, up to and including that of the long press.
    Action<Ref<SceneObject>> onPressing;
    /// At most once in a press. Leaving the object does not end one.
    Action<Ref<SceneObject>> onLongPress;
    PointerCallback onInitPotentialDrag;
    PointerCallback onScroll;
    SelectionCallback onSelect;
    SelectionCallback onDeselect;
    SelectionCallback onUpdateSelected;
    SelectionCallback onSubmit;
    SelectionCallback onCancel;
    Action<Ref<SceneObject>, AxisEvent&> onMove;

    /// The object's listener, which is added if it has none.
    static Ref<UIEventListener> Get(Ref<SceneObject> go);

    /// In seconds.
    void SetLongPressInterval(float interval) { m_PressInterval = interval; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override { onClick(Owner(), event); }
    void OnPointerEnter(PointerEvent& event) override { onEnter(Owner(), event); }
    void OnPointerExit(PointerEvent& event) override { onExit(Owner(), event); }
    void OnDragPossible(PointerEvent& event) override { onInitPotentialDrag(Owner(), event); }
    void OnDragBegin(PointerEvent& event) override { onDragBegin(Owner(), event); }
    void OnDrag(PointerEvent& event) override { onDragging(Owner(), event); }
    void OnDragEnd(PointerEvent& event) override { onDragEnd(Owner(), event); }
    void OnDrop(PointerEvent& event) override { onDropped(Owner(), event); }
    void OnScroll(PointerEvent& event) override { onScroll(Owner(), event); }
    void OnSelect(UiEvent& event) override { onSelect(Owner(), event); }
    void OnDeselect(UiEvent& event) override { onDeselect(Owner(), event); }
    void OnUpdateSelected(UiEvent& event) override { onUpdateSelected(Owner(), event); }
    void OnMove(AxisEvent& event) override { onMove(Owner(), event); }
    void OnSubmit(UiEvent& event) override { onSubmit(Owner(), event); }
    void OnCancel(UiEvent& event) override { onCancel(Owner(), event); }

private:
    void OnUpdate() override;

    bool m_Pressing = false;
    float m_PressTime = 0.0f;
    float m_PressInterval = 1.5f;

    ORVANE_TYPE(UIEventListener, Component)
};

/// Pointer down and up as two events. Each first sends the messages that the template lists for it.
class UIDownUpHandler final : public Component, public PressHandler
{
public:
    Event<> onDown;
    Event<> onUp;

    void OnPointerDown(PointerEvent&) override { Raise(m_DownCalls, onDown); }
    void OnPointerUp(PointerEvent&) override { Raise(m_UpCalls, onUp); }

private:
    static void Raise(const std::vector<MessageCall>& calls, const Event<>& event);

    std::vector<MessageCall> m_DownCalls;
    std::vector<MessageCall> m_UpCalls;

    ORVANE_TYPE(UIDownUpHandler, Component, m_DownCalls, m_UpCalls)
};

/// Lets a click, a press and a release through to one object, where that lies under the pointer.
class UIClickPermeate final : public Component, public ClickHandler, public PressHandler
{
public:
    Ref<SceneObject> target;

    void OnPointerClick(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

private:
    template <class Handler>
    void PassOn(void (Handler::*method)(PointerEvent&), PointerEvent& event);

    /// A target that leads back here would otherwise pass the event round for ever.
    bool m_Passing = false;

    ORVANE_TYPE(UIClickPermeate, Component, target)
};

/// Switches its object's scroll view with `UIEvent::ScrollRectOn` and `UIEvent::ScrollRectOff`.
class UIScrollEventListener final : public Component
{
    void OnCreate() override;
    void OnDestroy() override;

    void ScrollEnabled() { SetScrolling(true); }
    void ScrollDisabled() { SetScrolling(false); }
    void SetScrolling(bool enabled);

    Ref<ScrollView> m_Scroll;

    ORVANE_TYPE(UIScrollEventListener, Component)
};

} // namespace Orvane
