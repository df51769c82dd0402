#pragma once

#include "engine/animation/AnimationTarget.h"
#include "engine/math/Rect.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

class Camera;

/// Indexes a `Vector2`.
enum UiAxis
{
    Horizontal,
    Vertical,
};

/// The rectangle of an interface object, which hangs on two anchors in its parent's rectangle.
///
/// It sets x and y of its transform, which lies at the pivot. Moving the transform moves the rectangle too.
class UiRect : public Component, public AnimationTarget
{
public:
    /// Fractions of the parent's rectangle. Where the two differ, the rectangle stretches with its parent.
    Vector2 AnchorMin() const { return m_AnchorMin; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);

    /// In fractions of the rectangle itself.
    Vector2 Pivot() const { return m_Pivot; }
    void SetPivot(Vector2 pivot);

    /// From the anchors to the pivot.
    Vector2 AnchoredPosition();
    void SetAnchoredPosition(Vector2 position);

    /// The size less the distance between the anchors.
    Vector2 SizeDelta() const { return m_SizeDelta; }
    void SetSizeDelta(Vector2 sizeDelta);

    /// Around the pivot, in the object's own space.
    Rect LocalRect();
    Vector2 Size() { return LocalRect().Size(); }

    /// These keep the anchors.
    void SetSize(UiAxis axis, float size);
    void SetSize(Vector2 size);

    /// Anchors one axis to the parent's left or top edge, at `inset` from it.
    void SetSpan(UiAxis axis, float inset, float size);

    /// Bottom left, top left, top right, bottom right. On an overlay canvas the world is the screen.
    std::array<Vector3, 4> WorldCorners();

    /// Where a screen point meets the rectangle's plane, in its own space. An overlay needs no camera.
    std::optional<Vector2> ScreenToLocal(Vector2 point, Ref<Camera> camera);
    bool ContainsScreenPoint(Vector2 point, Ref<Camera> camera);

    /// The rectangle of the parent object, if that has one.
    Ref<UiRect> Parent() const;

    void OnAnimated() override;

protected:
    Vector2 m_AnchorMin{0.5f};
    Vector2 m_AnchorMax{0.5f};
    Vector2 m_Pivot{0.5f};
    Vector2 m_Position;
    Vector2 m_SizeDelta{100.0f};

private:
    friend class Canvas;
    friend class CanvasTree;

    void OnEnable() override;
    void OnDisable() override;

    Rect ParentRect() const;
    Vector2 AnchorPoint(const Rect& parent) const;

    /// Brings the rectangle and the transform into agreement, and tells whether the rectangle changed.
    bool Resolve(const Rect& parent);
    void ResolveDownwards(const Rect& parent);

    template <class Change>
    void Edit(Change change);

    Rect m_Resolved;
    std::uint32_t m_SeenPlacement = 0;
    /// The transform of a canvas on the screen is set by the canvas.
    bool m_FollowsScreen = false;

    ORVANE_TYPE(UiRect, Component, m_AnchorMin, m_AnchorMax, m_Pivot, m_Position, m_SizeDelta)
};

/// A rectangle that starts out covering its parent.
class FillRect final : public UiRect
{
public:
    FillRect();

    ORVANE_TYPE(FillRect, UiRect)
};

/// An overlay needs no camera.
Vector2 WorldToScreen(const Vector3& point, Ref<Camera> camera);

} // namespace Orvane::Engine
