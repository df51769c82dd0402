#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvents.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// Lets the pointer drag its rectangle; the canvas group above it fades while it is dragged.
class UIDragAssistor final : public Component, public DragHandler, public PressHandler, public ClickHandler
{
public:
    Event<> onDragBegin;
    Event<> onDragEnd;
    Event<float, float> onClick;

    void OnDragBegin(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnDragEnd(PointerEvent& event) override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override { onClick.Raise(event.position.x, event.position.y); }

private:
    static constexpr float mc_DragAlpha = 0.8f;

    void OnCreate() override;
    void OnStart() override;

    Ref<UiRect> m_RectTransform;
    Ref<CanvasGroup> m_CanvasGroup;
    Ref<Canvas> m_Canvas;

    ORVANE_TYPE(UIDragAssistor, Component, m_RectTransform, m_CanvasGroup, m_Canvas)
};

/// A drop target that snaps what is dropped on it onto itself.
class UIDropAssistor final : public Component, public DropHandler
{
public:
    Event<Ref<SceneObject>> onDropped;

    void OnDrop(PointerEvent& event) override;

private:
    void OnCreate() override;

    bool m_AddChild = false;
    Ref<UiRect> m_RectTransform;

    ORVANE_TYPE(UIDropAssistor, Component, m_AddChild, m_RectTransform)
};

} // namespace Orvane
