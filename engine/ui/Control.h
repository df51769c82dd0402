#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvents.h"

namespace Orvane::Engine
{

/// The tints that show the state of a control.
struct ControlColors
{
    Color normal = Color::White;
    Color hovered{0.94f, 0.94f, 0.94f};
    Color pressed{0.78f, 0.78f, 0.78f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};

    ORVANE_TYPE(ControlColors, void, normal, hovered, pressed, disabled)
};

/// Base of what the user operates. A press selects it.
class Control : public UiComponent, public PressHandler, public HoverHandler, public SelectionHandler
{
public:
    /// Its own switch.
    bool IsInteractable() const { return m_Interactable; }
    void SetInteractable(bool interactable) { Change(m_Interactable, interactable); }

    /// Whether it is enabled and interactable, and every canvas group above it is interactable too.
    bool AcceptsInput() const;

    /// The graphic that is tinted: that of its own object unless one was set.
    Ref<Graphic> TargetGraphic() const;
    void ShowState();

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;

protected:
    void OnChanged() override { ShowState(); }
    void OnDisable() override;

private:
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic;
    ControlColors m_Colors;
    bool m_Hovered = false;
    bool m_Pressed = false;

    ORVANE_TYPE(Control, UiComponent, m_Interactable, m_TargetGraphic, m_Colors)
};

/// A listener that a template can hold: it sends a message to an object.
struct MessageCall
{
    Ref<SceneObject> target;
    std::string method;

    void Send() const;

    ORVANE_TYPE(MessageCall, void, target, method)
};

class Button : public Control, public ClickHandler
{
public:
    Event<> onClick;

    /// Sends the template's messages and then raises `onClick`, whatever the button's state.
    void Click();

    void OnPointerClick(PointerEvent& event) override;
    void OnSubmit(UiEvent& event) override;

private:
    std::vector<MessageCall> m_Calls;

    ORVANE_TYPE(Button, Control, m_Calls)
};

} // namespace Orvane::Engine
