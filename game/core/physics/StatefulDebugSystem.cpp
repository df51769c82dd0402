/*
 * Draws colliders as blue debug shapes, taking their local geometry into world space. `OnUpdate`
 * splits each entity's transform into position, rotation and scale for `DrawCollider`, which
 * forwards to `DrawColliderPtr`. That one branches on the geometry type and places centres through
 * `Placement`; capsules and cylinders have helpers, because their radius depends on how the scale
 * lies against their axis.
 */
#include "game/core/physics/StatefulDebugSystem.h"

#include "engine/math/Rotation.h"
#include "game/core/physics/EcsUtils.h"
#include "kernel/core/render/DrawUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr Color DrawColor = Color::Blue;
// Compared with the unscaled distance between the cap centres: any closer and the capsule has no
// usable axis, so it is drawn as a sphere.
constexpr float CoincidentCaps = 1e-6f;

/// The largest magnitude among the components that are numbers.
float LargestAbs(const Vector3& vector)
{
    // NaN fails the comparison below, so (NaN, -3, 2) gives 3 and three NaNs give 0.
    float largest = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        if (const float value = std::abs(vector[axis]); value > largest)
            largest = value;
    return largest;
}

struct Placement
{
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;

    // Scale comes first, along the local axes, then rotation, then translation: (1, 0, 0) scaled
    // by (2, 1, 1), turned from x to y and moved by (10, 0, 0) lands at (10, 2, 0).
    Vector3 Place(const Vector3& local) const { return position + rotation * (local * scale); }
};

void DrawCapsule(const CapsuleGeometry& capsule, const Placement& placement)
{
    const Vector3 first = placement.Place(capsule.vertex0);
    if (Distance(capsule.vertex0, capsule.vertex1) < CoincidentCaps)
    {
        DrawUtils::Sphere(first, capsule.radius * LargestAbs(placement.scale), DrawColor,
                          StatefulDebugSystem::mc_SphereSamples);
        return;
    }
    const Vector3 axis = NormalizeSafe(capsule.vertex1 - capsule.vertex0);
    // Taking away the scale along the axis leaves what widens the capsule: axis (0, 1, 0) and
    // scale (2, 5, 3) leave (2, 0, 3), so the radius triples.
    const float radius = capsule.radius * LargestAbs(placement.scale - axis * Dot(axis, placement.scale));
    const Vector3 second = placement.Place(capsule.vertex1);
    // The drawing runs from tip to tip, a radius beyond each cap centre.
    const Vector3 outward = NormalizeSafe(second - first) * radius;
    DrawUtils::Capsule(first - outward, second + outward, radius, DrawColor,
                       StatefulDebugSystem::mc_CapsuleSegments);
}

void DrawCylinder(const CylinderGeometry& cylinder, const Placement& placement)
{
    // Brings the scale into the cylinder's own axes, y being its height. With an orientation of a
    // quarter turn about z, (2, 1, 1) becomes (1, -2, 1): the height doubles and the radius stays.
    // The turn can flip signs, hence the absolute values.
    const Vector3 turnedScale = Inverse(cylinder.orientation) * placement.scale;
    const float height = cylinder.height * std::abs(turnedScale.y);
    const float radius = cylinder.radius * std::max(std::abs(turnedScale.x), std::abs(turnedScale.z));
    DrawUtils::Cylinder(placement.Place(cylinder.center), placement.rotation * cylinder.orientation, height,
                        radius, DrawColor, StatefulDebugSystem::mc_CylinderSegments);
}

} // namespace

void StatefulDebugSystem::DrawCollider(const ColliderBlob& collider, const Vector3& position,
                                       const Quaternion& rotation, const Vector3& scale)
{
    DrawColliderPtr(collider.get(), position, rotation, scale);
}

void StatefulDebugSystem::DrawColliderPtr(const ColliderShape* collider, const Vector3& position,
                                          const Quaternion& rotation, const Vector3& scale)
{
    if (!collider)
        return;
    const Placement placement{position, rotation, scale};
    if (const auto* const sphere = collider->As<SphereGeometry>())
        DrawUtils::Sphere(placement.Place(sphere->center), sphere->radius * LargestAbs(scale), DrawColor,
                          mc_SphereSamples);
    else if (const auto* const capsule = collider->As<CapsuleGeometry>())
        DrawCapsule(*capsule, placement);
    else if (const auto* const box = collider->As<BoxGeometry>())
        DrawUtils::Box(placement.Place(box->center), rotation * box->orientation, box->size * scale,
                       DrawColor);
    else if (const auto* const cylinder = collider->As<CylinderGeometry>())
        DrawCylinder(*cylinder, placement);
    else if (collider->Kind() == ColliderKind::Triangle)
    {
        const Bounds& bounds = collider->LocalBounds();
        DrawUtils::Box(placement.Place(bounds.center), rotation, bounds.Size() * scale, DrawColor);
    }
}

void StatefulDebugSystem::OnUpdate()
{
    m_Query.ForEach([](const LocalToWorld& transform, const BodyCollider& collider) {
        DrawCollider(collider.value, transform.Position(), transform.Rotation(),
                     EcsUtils::Scale(transform.value));
    });
}

} // namespace Orvane
