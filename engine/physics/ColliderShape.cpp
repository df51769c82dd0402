/*
 * Reduces a geometry to corner points and a rounding radius, so that one form describes all convex
 * leaves. `Create` picks the `HullOf` overload by the type held in the variant, while
 * `CreateCompound` flattens its children into one list of leaves with poses of their own. Both
 * grow the local bounds part by part and hand the finished shape out as a blob.
 */
#include "engine/physics/ColliderShape.h"

#include "engine/math/Rotation.h"

#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

constexpr int MinSideCount = 3;
constexpr int MaxSideCount = 64;

// One corner with a rounding is a sphere, two are a capsule; the flat-sided solids keep a rounding
// of 0.
struct RoundedHull
{
    std::vector<Vector3> corners;
    float rounding = 0.0f;
};

// Yields no corners, so `Create` throws for a geometry left empty; compounds are made by
// `CreateCompound`.
RoundedHull HullOf(std::monostate)
{
    return {};
}

RoundedHull HullOf(const HullGeometry& hull)
{
    return {hull.points};
}

RoundedHull HullOf(const SphereGeometry& sphere)
{
    return {{sphere.center}, sphere.radius};
}

RoundedHull HullOf(const CapsuleGeometry& capsule)
{
    return {{capsule.vertex0, capsule.vertex1}, capsule.radius};
}

template <std::size_t Count>
RoundedHull HullOf(const PolygonGeometry<Count>& polygon)
{
    return {{polygon.vertices.begin(), polygon.vertices.end()}};
}

RoundedHull HullOf(const BoxGeometry& box)
{
    const Pose pose{box.center, Normalized(box.orientation)};
    RoundedHull hull;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three low bits choose the side on x, y and z: corner 5 is binary 101, which gives
        // (1, 0, 1) and, less 0.5, half an edge towards +x, -y and +z.
        const Vector3 side(corner & 1, corner >> 1 & 1, corner >> 2);
        hull.corners.push_back(pose.TransformPoint((side - 0.5f) * box.size));
    }
    return hull;
}

RoundedHull HullOf(const CylinderGeometry& cylinder)
{
    if (cylinder.sideCount < MinSideCount || cylinder.sideCount > MaxSideCount)
        throw std::invalid_argument(fmt::format("A cylinder cannot have {} sides.", cylinder.sideCount));

    const Pose pose{cylinder.center, Normalized(cylinder.orientation)};
    const Vector3 halfAxis = Axis::Up * (cylinder.height / 2.0f);
    RoundedHull hull;
    for (int side = 0; side < cylinder.sideCount; ++side)
    {
        const float angle = 2.0f * Pi * static_cast<float>(side) / static_cast<float>(cylinder.sideCount);
        const Vector3 rim = Vector3(std::cos(angle), 0.0f, std::sin(angle)) * cylinder.radius;
        hull.corners.push_back(pose.TransformPoint(rim - halfAxis));
        hull.corners.push_back(pose.TransformPoint(rim + halfAxis));
    }
    return hull;
}

/// Unlike `Bounds::Encapsulate`, this never loses a NaN.
void Grow(std::optional<Bounds>& bounds, const Bounds& part)
{
    // A part that is not finite replaces the bounds, and from then on finite parts are ignored, so
    // one bad corner marks the whole collider as not finite.
    if (!bounds || !IsFinite(part.center) || !IsFinite(part.extents))
        bounds = part;
    else if (IsFinite(bounds->center) && IsFinite(bounds->extents))
        bounds->Encapsulate(part);
}

} // namespace

ColliderBlob ColliderShape::Create(ColliderGeometry geometry, const CollisionFilter& filter,
                                   const SurfaceMaterial& material)
{
    // Has to come before `geometry` is moved into the shape below.
    RoundedHull hull = std::visit([](const auto& kind) { return HullOf(kind); }, geometry);
    if (hull.corners.empty())
        throw std::invalid_argument("A collider needs at least one point.");

    ColliderShape shape;
    shape.m_Geometry = std::move(geometry);
    shape.m_Filter = filter;
    shape.m_Material = material;
    // The sign goes before the bounds are made, as a negative rounding would turn their extents
    // inside out.
    shape.m_Rounding = std::abs(hull.rounding);
    shape.m_Corners = std::move(hull.corners);

    std::optional<Bounds> bounds;
    // Each corner counts as a cube of the rounding: capsule ends at y -1 and 1 with a rounding of
    // 0.5 give extents of 0.5, 1.5 and 0.5.
    for (const Vector3& corner : shape.m_Corners)
        Grow(bounds, {corner, Vector3(shape.m_Rounding)});
    // There is a corner: that was checked above.
    shape.m_Bounds = bounds.value_or(Bounds{});
    return MakeBlob(std::move(shape));
}

ColliderBlob ColliderShape::CreateCompound(std::span<const Child> children)
{
    if (children.empty() || std::ranges::any_of(children, [](const Child& child) { return !child.shape; }))
        throw std::invalid_argument("A compound collider needs children, and each of them a shape.");

    ColliderShape shape;
    std::optional<Bounds> bounds;
    for (const Child& child : children)
    {
        const Pose pose{child.pose.position, Normalized(child.pose.rotation)};
        // A convex child is itself the leaf and has no children, so the loop below adds nothing
        // for it. A compound child goes through the loop alone; one level is enough, because its
        // own children were flattened when it was made.
        if (child.shape->IsConvex())
            shape.m_Children.push_back({child.shape, pose});
        for (const Child& leaf : child.shape->Children())
            shape.m_Children.push_back({leaf.shape, pose * leaf.pose});
        Grow(bounds,
             child.shape->LocalBounds().Transformed(TRS(pose.position, pose.rotation, Vector3(1.0f))));
    }
    // There is a child: that was checked above.
    shape.m_Bounds = bounds.value_or(Bounds{});
    return MakeBlob(std::move(shape));
}

ColliderExtent ColliderExtent::Of(const ColliderShape& collider)
{
    if (const auto* const sphere = collider.As<SphereGeometry>())
        return {{sphere->center, Vector3(sphere->radius)}, true};
    return {collider.LocalBounds()};
}

} // namespace Orvane::Engine
