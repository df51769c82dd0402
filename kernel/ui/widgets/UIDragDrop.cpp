/*
 * Moves a rectangle with the pointer and places it when it is dropped on a target. During a drag
 * the canvas group above the rectangle is faded and stops blocking raycasts, and the end of the
 * drag undoes both. The drop side works on the dragged object named by the event, and needs no
 * drag component on it.
 */
#include "kernel/ui/widgets/UIDragDrop.h"

#include "engine/scene/SceneObject.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The first of the parents, starting at the direct one, that has a `T`.
template <class T>
Ref<T> FindAbove(const Transform& transform)
{
    // Starts at the parent, so a component on the object itself is not found.
    for (Ref<Transform> parent = transform.Parent(); parent; parent = parent->Parent())
    {
        if (const Ref<T> found = parent->Owner().GetComponent<T>())
            return found;
    }
    return nullptr;
}

constexpr Vector2 Centre{0.5f, 0.5f};

} // namespace

void UIDragAssistor::OnCreate()
{
    if (!m_RectTransform)
        m_RectTransform = Owner().GetComponent<UiRect>();
}

void UIDragAssistor::OnStart()
{
    if (!m_Canvas)
        m_Canvas = FindAbove<Canvas>(GetTransform());
    if (!m_CanvasGroup)
        m_CanvasGroup = FindAbove<CanvasGroup>(GetTransform());
}

void UIDragAssistor::OnDragBegin(PointerEvent& /*event*/)
{
    if (m_CanvasGroup)
    {
        m_CanvasGroup->SetAlpha(mc_DragAlpha);
        // Lets raycasts pass through the dragged group to the drop target beneath it.
        m_CanvasGroup->SetBlocksRaycasts(false);
    }
    onDragBegin.Raise();
}

void UIDragAssistor::OnDrag(PointerEvent& event)
{
    // The pointer moves in screen pixels, the anchored position in canvas units: 30 pixels at a
    // scale factor of 1.5 are 20 units.
    if (m_RectTransform && m_Canvas)
        m_RectTransform->SetAnchoredPosition(m_RectTransform->AnchoredPosition() +
                                             event.delta / m_Canvas->ScaleFactor());
}

void UIDragAssistor::OnDragEnd(PointerEvent& /*event*/)
{
    if (m_CanvasGroup)
    {
        m_CanvasGroup->SetAlpha(1.0f);
        m_CanvasGroup->SetBlocksRaycasts(true);
    }
    onDragEnd.Raise();
}

void UIDragAssistor::OnPointerDown(PointerEvent& /*event*/)
{
    // The last sibling is drawn over the others, so the pressed rectangle comes to the front.
    if (m_RectTransform)
        m_RectTransform->GetTransform().SetAsLastSibling();
}

void UIDropAssistor::OnCreate()
{
    if (!m_RectTransform)
        m_RectTransform = Owner().GetComponent<UiRect>();
}

void UIDropAssistor::OnDrop(PointerEvent& event)
{
    if (!m_RectTransform || !event.dragged)
        return;
    const Ref<SceneObject> dropped = event.dragged;
    if (const Ref<UiRect> rect = dropped->GetComponent<UiRect>())
    {
        if (m_AddChild)
        {
            // Reparented first, because anchors and position are relative to the parent; zero then
            // means the target's centre.
            rect->GetTransform().SetParent(&m_RectTransform->GetTransform(), KeepPose::World);
            rect->SetAnchors(Centre, Centre);
            rect->SetPivot(Centre);
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
        else
        {
            rect->SetAnchors(m_RectTransform->AnchorMin(), m_RectTransform->AnchorMax());
            rect->SetPivot(m_RectTransform->Pivot());
            rect->SetAnchoredPosition(m_RectTransform->AnchoredPosition());
        }
    }
    // Raised even when the dropped object has no rectangle to place.
    onDropped.Raise(dropped);
}

} // namespace Orvane
