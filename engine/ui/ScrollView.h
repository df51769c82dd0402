#pragma once

#include "engine/ui/UiEvents.h"

namespace Orvane::Engine
{

/// Lets drags and the wheel move its content within a viewport. Masking is left to a `Mask` on the viewport.
class ScrollView : public UiComponent, public DragHandler, public ScrollHandler
{
public:
    /// Raised with the normalised position, in the late phase of a frame in which that has changed.
    Event<Vector2> onValueChanged;

    bool horizontal = false;
    bool vertical = true;
    /// Whether the content can be pulled past its ends, from where it springs back.
    bool elastic = true;
    /// Whether it glides on after a drag.
    bool inertia = true;
    /// The units to one notch of the wheel.
    float wheelStep = 60.0f;

    Ref<UiRect> Content() const { return m_Content; }
    void SetContent(Ref<UiRect> content) { m_Content = content; }

    /// Its own rectangle unless one was set.
    UiRect& Viewport() const { return m_Viewport ? *m_Viewport : GetRect(); }

    /// (0, 0) shows the bottom left end and (1, 1) the top right; content that is pulled further lies beyond.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);

    void OnDragPossible(PointerEvent& event) override;
    void OnDragBegin(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnDragEnd(PointerEvent& event) override;
    void OnScroll(PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    struct Grip
    {
        int fingerID = 0;
        Vector2 pointer;
        Vector2 content;
    };

    void OnLateUpdate() override;
    void Glide(float seconds);

    /// The anchored positions of the content that show its top right end (`Min`) and its bottom left (`Max`).
    Rect Range() const;
    Vector2 WithinRange(Vector2 position) const;
    void MoveTo(Vector2 position);

    Ref<UiRect> m_Content;
    Ref<UiRect> m_Viewport;
    std::optional<Grip> m_Grip;
    Vector2 m_Velocity;
    Vector2 m_LastPosition;
    std::optional<Vector2> m_Reported;

    ORVANE_TYPE(ScrollView, UiComponent, m_Content, m_Viewport, horizontal, vertical, elastic, inertia,
                wheelStep)
};

} // namespace Orvane::Engine
