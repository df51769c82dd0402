/*
 * Declares the two sides of drag and drop in the interface as separate components. They do not
 * refer to each other: the pointer event carries the dragged object to the target. Both report
 * through events, which other code can listen to without deriving from them.
 */
#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvents.h"

namespace Orvane
{

/// Lets the pointer drag its rectangle; the canvas group above it fades while it is dragged.
class UIDragAssistor final : public Engine::Component,
                             public Engine::DragHandler,
                             public Engine::PressHandler,
                             public Engine::ClickHandler
{
public:
    Engine::Event<> onDragBegin;
    Engine::Event<> onDragEnd;
    Engine::Event<float, float> onClick;

    void OnDragBegin(Engine::PointerEvent& event) override;
    void OnDrag(Engine::PointerEvent& event) override;
    void OnDragEnd(Engine::PointerEvent& event) override;
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerClick(Engine::PointerEvent& event) override
    {
        onClick.Raise(event.position.x, event.position.y);
    }

private:
    static constexpr float mc_DragAlpha = 0.8f;

    void OnCreate() override;
    void OnStart() override;

    // An assigned reference is kept. An empty rectangle is looked up on the object itself in
    // OnCreate, an empty group or canvas among the parents in OnStart.
    Engine::Ref<Engine::UiRect> m_RectTransform;
    Engine::Ref<Engine::CanvasGroup> m_CanvasGroup;
    Engine::Ref<Engine::Canvas> m_Canvas;

    ORVANE_TYPE(UIDragAssistor, Engine::Component, m_RectTransform, m_CanvasGroup, m_Canvas)
};

/// A drop target that snaps what is dropped on it onto itself.
class UIDropAssistor final : public Engine::Component, public Engine::DropHandler
{
public:
    Engine::Event<Engine::Ref<Engine::SceneObject>> onDropped;

    void OnDrop(Engine::PointerEvent& event) override;

private:
    void OnCreate() override;

    // When true, the dropped object becomes a child centred on the target; when false, it keeps
    // its parent and copies the target's anchors, pivot and anchored position.
    bool m_AddChild = false;
    Engine::Ref<Engine::UiRect> m_RectTransform;

    ORVANE_TYPE(UIDropAssistor, Engine::Component, m_AddChild, m_RectTransform)
};

} // namespace Orvane
