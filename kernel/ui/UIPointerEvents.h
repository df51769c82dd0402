#pragma once

#include "engine/ui/Control.h"
#include "kernel/ui/UiForward.h"

// Components that turn the toolkit's events into callbacks.

namespace Orvane
{

/// Relays every event of its object, and detects a press that is held.
///
///     UIEventListener::Get(icon)->onLongPress = {this, &Bag::ShowDetails};
class UIEventListener final : public Engine::Component, public Engine::AllEventsHandler
{
public:
    using PointerCallback = Engine::Action<Engine::Ref<Engine::SceneObject>, Engine::PointerEvent&>;
    using SelectionCallback = Engine::Action<Engine::Ref<Engine::SceneObject>, Engine::UiEvent&>;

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
    Engine::Action<Engine::Ref<Engine::SceneObject>> onPressing;
    /// At most once in a press. Leaving the object does not end one.
    Engine::Action<Engine::Ref<Engine::SceneObject>> onLongPress;
    PointerCallback onInitPotentialDrag;
    PointerCallback onScroll;
    SelectionCallback onSelect;
    SelectionCallback onDeselect;
    SelectionCallback onUpdateSelected;
    SelectionCallback onSubmit;
    SelectionCallback onCancel;
    Engine::Action<Engine::Ref<Engine::SceneObject>, Engine::AxisEvent&> onMove;

    /// The object's listener, which is added if it has none.
    static Engine::Ref<UIEventListener> Get(Engine::Ref<Engine::SceneObject> go);

    /// In seconds.
    void SetLongPressInterval(float interval) { m_PressInterval = interval; }

    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;
    void OnPointerClick(Engine::PointerEvent& event) override { onClick(Owner(), event); }
    void OnPointerEnter(Engine::PointerEvent& event) override { onEnter(Owner(), event); }
    void OnPointerExit(Engine::PointerEvent& event) override { onExit(Owner(), event); }
    void OnDragPossible(Engine::PointerEvent& event) override { onInitPotentialDrag(Owner(), event); }
    void OnDragBegin(Engine::PointerEvent& event) override { onDragBegin(Owner(), event); }
    void OnDrag(Engine::PointerEvent& event) override { onDragging(Owner(), event); }
    void OnDragEnd(Engine::PointerEvent& event) override { onDragEnd(Owner(), event); }
    void OnDrop(Engine::PointerEvent& event) override { onDropped(Owner(), event); }
    void OnScroll(Engine::PointerEvent& event) override { onScroll(Owner(), event); }
    void OnSelect(Engine::UiEvent& event) override { onSelect(Owner(), event); }
    void OnDeselect(Engine::UiEvent& event) override { onDeselect(Owner(), event); }
    void OnUpdateSelected(Engine::UiEvent& event) override { onUpdateSelected(Owner(), event); }
    void OnMove(Engine::AxisEvent& event) override { onMove(Owner(), event); }
    void OnSubmit(Engine::UiEvent& event) override { onSubmit(Owner(), event); }
    void OnCancel(Engine::UiEvent& event) override { onCancel(Owner(), event); }

private:
    void OnUpdate() override;

    bool m_Pressing = false;
    float m_PressTime = 0.0f;
    float m_PressInterval = 1.5f;

    ORVANE_TYPE(UIEventListener, Engine::Component)
};

/// Pointer down and up as two events. Each first sends the messages that the template lists for it.
class UIDownUpHandler final : public Engine::Component, public Engine::PressHandler
{
public:
    Engine::Event<> onDown;
    Engine::Event<> onUp;

    void OnPointerDown(Engine::PointerEvent&) override { Raise(m_DownCalls, onDown); }
    void OnPointerUp(Engine::PointerEvent&) override { Raise(m_UpCalls, onUp); }

private:
    static void Raise(const std::vector<Engine::MessageCall>& calls, const Engine::Event<>& event);

    std::vector<Engine::MessageCall> m_DownCalls;
    std::vector<Engine::MessageCall> m_UpCalls;

    ORVANE_TYPE(UIDownUpHandler, Engine::Component, m_DownCalls, m_UpCalls)
};

/// Lets a click, a press and a release through to one object, where that lies under the pointer.
class UIClickPermeate final : public Engine::Component,
                              public Engine::ClickHandler,
                              public Engine::PressHandler
{
public:
    Engine::Ref<Engine::SceneObject> target;

    void OnPointerClick(Engine::PointerEvent& event) override;
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;

private:
    template <class Handler>
    void PassOn(void (Handler::*method)(Engine::PointerEvent&), Engine::PointerEvent& event);

    /// A target that leads back here would otherwise pass the event round for ever.
    bool m_Passing = false;

    ORVANE_TYPE(UIClickPermeate, Engine::Component, target)
};

/// Switches its object's scroll view with `UIEvent::ScrollRectOn` and `UIEvent::ScrollRectOff`.
class UIScrollEventListener final : public Engine::Component
{
    void OnCreate() override;
    void OnDestroy() override;

    void ScrollEnabled() { SetScrolling(true); }
    void ScrollDisabled() { SetScrolling(false); }
    void SetScrolling(bool enabled);

    Engine::Ref<Engine::ScrollView> m_Scroll;

    ORVANE_TYPE(UIScrollEventListener, Engine::Component)
};

} // namespace Orvane
