/*
 * Pointer callbacks record hover and press in two flags and then derive one tint from the whole
 * state, so the colour doesn't depend on which event came last. Whether input counts is asked anew
 * each time by a walk up the hierarchy. A button turns a click or a submit into its stored
 * messages first and its listeners second.
 */
#include "engine/ui/Control.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Orvane::Engine
{

bool Control::AcceptsInput() const
{
    // Starts at the control's own object, so a group beside it blocks it as well as one further
    // up.
    for (Ref<SceneObject> object = Owner(); object; object = ParentOf(*object))
    {
        if (const CanvasGroup* group = FindEnabled<CanvasGroup>(*object); group && !group->IsInteractable())
            return false;
    }
    return m_Interactable && IsActiveAndEnabled();
}

Ref<Graphic> Control::TargetGraphic() const
{
    return m_TargetGraphic ? m_TargetGraphic : Owner().GetComponent<Graphic>();
}

void Control::ShowState()
{
    const Ref<Graphic> graphic = TargetGraphic();
    if (!graphic)
        return;

    // A disabled control leaves its graphic untinted; the disabled colour is for one that is
    // enabled but refuses input.
    if (!IsActiveAndEnabled())
        graphic->SetTint(Color::White);
    else if (!AcceptsInput())
        graphic->SetTint(m_Colors.disabled);
    else if (m_Pressed)
        graphic->SetTint(m_Colors.pressed);
    else
        graphic->SetTint(m_Hovered ? m_Colors.hovered : m_Colors.normal);
}

void Control::OnPointerDown(PointerEvent& event)
{
    if (!AcceptsInput())
        return;
    m_Pressed = true;
    ShowState();
    if (event.system)
        event.system->Select(Owner());
}

void Control::OnPointerUp(PointerEvent&)
{
    // Cleared without asking for input, or a control blocked during a press would stay pressed.
    m_Pressed = false;
    ShowState();
}

void Control::OnPointerEnter(PointerEvent&)
{
    m_Hovered = true;
    ShowState();
}

void Control::OnPointerExit(PointerEvent&)
{
    m_Hovered = false;
    ShowState();
}

void Control::OnDisable()
{
    m_Hovered = m_Pressed = false;
    UiComponent::OnDisable();
    if (const Ref<EventSystem> system = EventSystem::Current(); system && system->Selected() == &Owner())
        system->Select(nullptr);
}

void MessageCall::Send() const
{
    if (target && !target->SendMessage(method))
        Console::Error(fmt::format("{} has no receiver for \"{}\".", target->Name(), method));
}

void Button::Click()
{
    for (const MessageCall& call : m_Calls)
        call.Send();
    onClick.Raise();
}

void Button::OnPointerClick(PointerEvent&)
{
    if (AcceptsInput())
        Click();
}

void Button::OnSubmit(UiEvent&)
{
    if (AcceptsInput())
        Click();
}

} // namespace Orvane::Engine
