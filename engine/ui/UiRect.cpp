/*
 * Keeps a rectangle, given by anchors, pivot, position and size delta, in step with its parent and
 * its transform. `LocalRect` first asks the parent for its rectangle, and so on upwards, then
 * resolves this one and, where it changed, its children. Setters go through `Edit`, which resolves
 * before and after the change. `m_Resolved` holds the last result and `m_SeenPlacement` tells
 * whether the transform was moved since.
 */
#include "engine/ui/UiRect.h"

#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/ui/Layout.h"

namespace Orvane::Engine
{

template <class Change>
void UiRect::Edit(Change change)
{
    const Rect parent = ParentRect();
    // Takes in a move of the transform first. Otherwise the resolve after the change would still
    // see that move and overwrite a position just set.
    Resolve(parent);
    change(parent);
    ResolveDownwards(parent);
}

void UiRect::SetAnchors(Vector2 min, Vector2 max)
{
    Edit([&](const Rect&) {
        m_AnchorMin = min;
        m_AnchorMax = max;
    });
}

void UiRect::SetPivot(Vector2 pivot)
{
    Edit([&](const Rect&) { m_Pivot = pivot; });
}

Vector2 UiRect::AnchoredPosition()
{
    LocalRect();
    return m_Position;
}

void UiRect::SetAnchoredPosition(Vector2 position)
{
    Edit([&](const Rect&) { m_Position = position; });
}

void UiRect::SetSizeDelta(Vector2 sizeDelta)
{
    Edit([&](const Rect&) { m_SizeDelta = sizeDelta; });
}

Rect UiRect::LocalRect()
{
    ResolveDownwards(ParentRect());
    return m_Resolved;
}

void UiRect::SetSize(UiAxis axis, float size)
{
    Edit([&](const Rect& parent) {
        // With a parent 200 wide and anchors at 0.25 and 0.75, the anchors span 100, so a size of
        // 150 is stored as 50.
        m_SizeDelta[axis] = size - (parent.Size() * (m_AnchorMax - m_AnchorMin))[axis];
    });
}

void UiRect::SetSize(Vector2 size)
{
    Edit([&](const Rect& parent) { m_SizeDelta = size - parent.Size() * (m_AnchorMax - m_AnchorMin); });
}

void UiRect::SetSpan(UiAxis axis, float inset, float size)
{
    Edit([&](const Rect&) {
        m_AnchorMin[axis] = m_AnchorMax[axis] = axis == Horizontal ? 0.0f : 1.0f;
        m_SizeDelta[axis] = size;
        // With inset 10, size 40 and pivot 0.5, x becomes 30 and the left edge lies at 10; y
        // becomes -30 and the top edge lies 10 below the parent's.
        m_Position[axis] = axis == Horizontal ? inset + size * m_Pivot.x : -inset - size * (1.0f - m_Pivot.y);
    });
}

std::array<Vector3, 4> UiRect::WorldCorners()
{
    const Rect rect = LocalRect();
    const auto corner = [this](float x, float y) { return GetTransform().TransformPoint({x, y, 0.0f}); };
    return {corner(rect.x, rect.y), corner(rect.x, rect.YMax()), corner(rect.XMax(), rect.YMax()),
            corner(rect.XMax(), rect.y)};
}

std::optional<Vector2> UiRect::ScreenToLocal(Vector2 point, Ref<Camera> camera)
{
    LocalRect();
    const Transform& transform = GetTransform();
    const Ray ray = camera ? camera->ScreenPointToRay(point) : Ray(Vector3(point, 0.0f), Axis::Forward);
    const Plane plane = Plane::Through(transform.Position(), transform.Forward());
    const float along = -plane.SignedDistance(ray.origin) / Dot(plane.normal, ray.direction);
    // A ray parallel to the plane gives an infinite or undefined distance. Through a camera, a
    // plane behind the ray's origin is no hit either.
    if (!std::isfinite(along) || (camera && along < 0.0f))
        return std::nullopt;
    return Vector2(transform.InverseTransformPoint(ray.PointAt(along)));
}

bool UiRect::ContainsScreenPoint(Vector2 point, Ref<Camera> camera)
{
    const std::optional<Vector2> local = ScreenToLocal(point, camera);
    const Vector3 scale = GetTransform().WorldScale();
    // A rectangle scaled to nothing holds no point. `m_Resolved` is current here, because
    // `ScreenToLocal` has just resolved it.
    return local && scale.x != 0.0f && scale.y != 0.0f && m_Resolved.Contains(*local);
}

Ref<UiRect> UiRect::Parent() const
{
    const Ref<SceneObject> parent = ParentOf(Owner());
    return parent ? parent->GetComponent<UiRect>() : nullptr;
}

void UiRect::OnAnimated()
{
    LocalRect();
}

void UiRect::OnEnable()
{
    LocalRect();
    UiComponent::NoteStructureChange();
}

void UiRect::OnDisable()
{
    UiComponent::NoteStructureChange();
}

Rect UiRect::ParentRect() const
{
    const Ref<UiRect> parent = Parent();
    return parent ? parent->LocalRect() : Rect{};
}

Vector2 UiRect::AnchorPoint(const Rect& parent) const
{
    return parent.Min() + parent.Size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

bool UiRect::Resolve(const Rect& parent)
{
    if (!m_FollowsScreen)
    {
        Transform& transform = GetTransform();
        const Vector3 local = transform.LocalPosition();
        // A changed count means that something else moved the transform, so the position follows
        // it. Otherwise the position rules and the transform is moved, with its z kept.
        if (transform.PlacementCount() != m_SeenPlacement)
            m_Position = Vector2(local) - AnchorPoint(parent);
        else if (const Vector2 wanted = AnchorPoint(parent) + m_Position; wanted != Vector2(local))
            transform.SetLocalPosition({wanted, local.z});
        // Read after the write above, so that the rectangle's own move isn't taken for a foreign
        // one next time.
        m_SeenPlacement = transform.PlacementCount();
    }

    const Vector2 size = parent.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    const Rect rect{-size.x * m_Pivot.x, -size.y * m_Pivot.y, size.x, size.y};
    if (rect == m_Resolved || !IsFinite(rect.Min()))
        return false;
    m_Resolved = rect;
    Layout::MarkDirty(*this);
    return true;
}

void UiRect::ResolveDownwards(const Rect& parent)
{
    // Children depend on this rectangle alone, which is measured from the pivot, so a mere move
    // stops here.
    if (!Resolve(parent))
        return;
    const Transform& transform = GetTransform();
    for (int index = 0; index < transform.ChildCount(); ++index)
    {
        if (const Ref<UiRect> child = transform.Child(index).Owner().GetComponent<UiRect>())
            child->ResolveDownwards(m_Resolved);
    }
}

FillRect::FillRect()
{
    m_AnchorMin = m_SizeDelta = Vector2(0.0f);
    m_AnchorMax = Vector2(1.0f);
}

Vector2 WorldToScreen(const Vector3& point, Ref<Camera> camera)
{
    return Vector2(camera ? camera->WorldToScreenPoint(point) : point);
}

} // namespace Orvane::Engine
