#pragma once

#include "engine/ui/UiEvents.h"

#include <map>

namespace Orvane::Engine
{

/// Lets the pointer reach the graphics of its object and of all below it, which must lie in a canvas.
class Raycaster final : public UiComponent
{
public:
    /// Appends what lies at the event's position, front-most first.
    void Raycast(const PointerEvent& event, std::vector<UiHit>& hits) const;

private:
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(Raycaster, UiComponent)
};

/// Turns each frame's input into the events of "engine/ui/UiEvents.h". Of several, the one that was enabled
/// first does the work.
class EventSystem final : public Component
{
public:
    /// The pixels that a press may wander before it becomes a drag.
    float dragThreshold = 10.0f;

    static Ref<EventSystem> Current();

    /// Replaces `hits` by what all raycasters find at the event's position, front-most first.
    static void RaycastAll(const PointerEvent& event, std::vector<UiHit>& hits);

    /// The object that gets the keys.
    Ref<SceneObject> Selected() const { return m_Selected; }
    void Select(Ref<SceneObject> object);

private:
    struct Pointer
    {
        PointerEvent event;
        /// From the object that is hit upwards.
        std::vector<Ref<SceneObject>> hovered;
    };

    void OnEnable() override;
    void OnDisable() override;

    static void ProcessInput();
    void ProcessTouch(const Touch& touch);
    void ProcessIdleMouse();
    void CancelLostPointers();
    void ProcessWheel();
    void ProcessKeys();

    Pointer& Track(int fingerID, Vector2 position, Vector2 delta);
    static void Hover(Pointer& pointer, Ref<SceneObject> target);
    void Press(PointerEvent& event);
    void Drag(PointerEvent& event) const;
    static void Release(PointerEvent& event, bool canceled);

    std::map<int, Pointer> m_Pointers;
    Ref<SceneObject> m_Selected;
    /// Off from a real touch until the mouse moves, since the pointer stays where the finger was lifted.
    bool m_MouseHovers = true;
    Vector2 m_LastPointerPosition;

    ORVANE_TYPE(EventSystem, Component, dragThreshold)
};

} // namespace Orvane::Engine
