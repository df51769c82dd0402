/*
 * Builds the shape of a scene collider on demand and keeps the collider entered in `ScenePhysics`
 * while it is enabled. Scale goes into the geometry, so the pose carries only rotation and the
 * transformed `center`.
 */
#include "engine/physics/Colliders.h"

#include "engine/physics/ScenePhysics.h"

namespace Orvane::Engine
{

const ColliderBlob& Collider::Shape()
{
    ColliderGeometry geometry = GeometryAt(GetTransform().WorldScale());
    const CollisionFilter filter{.belongsTo = 1u << Owner().Layer()};
    // Size, scale and layer all end in these two values, so the blob is made anew only when one of
    // them changes the result.
    if (!m_Shape || m_Shape->Geometry() != geometry || m_Shape->Filter() != filter)
        m_Shape = ColliderShape::Create(std::move(geometry), filter);
    return m_Shape;
}

Pose Collider::WorldPose() const
{
    return {GetTransform().TransformPoint(center), GetTransform().Rotation()};
}

void Collider::OnEnable()
{
    ScenePhysics::Add(*this);
}

void Collider::OnDisable()
{
    ScenePhysics::Remove(*this);
}

ColliderGeometry BoxCollider::GeometryAt(const Vector3& scale) const
{
    return BoxGeometry{.size = size * scale};
}

ColliderGeometry SphereCollider::GeometryAt(const Vector3& scale) const
{
    return SphereGeometry{.radius =
                              radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)})};
}

ColliderGeometry CapsuleCollider::GeometryAt(const Vector3& scale) const
{
    const float worldRadius = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
    // The segment stops one radius short of each tip: height 2 and radius 0.5 give ends at y -0.5
    // and 0.5. A height below twice the radius leaves a sphere.
    const Vector3 halfAxis = Axis::Up * std::max(0.0f, std::abs(height * scale.y) / 2.0f - worldRadius);
    return CapsuleGeometry{-halfAxis, halfAxis, worldRadius};
}

} // namespace Orvane::Engine
