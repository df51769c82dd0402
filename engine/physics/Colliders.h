#pragma once

#include "engine/physics/ColliderShape.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

/// Base of the components that give a scene object a volume, on its layer, while they are enabled. It follows
/// the object's transform, scale included. Scene physics finds and reports; it never moves an object.
class Collider : public Component
{
public:
    /// In the object's own space.
    Vector3 center{0.0f};
    /// Reports overlaps as trigger messages, not as collisions.
    bool isTrigger = false;

    /// The collider as it is now, at the object's world scale, and its place.
    const ColliderBlob& Shape();
    Pose WorldPose() const;

protected:
    virtual ColliderGeometry GeometryAt(const Vector3& scale) const = 0;

private:
    void OnEnable() override;
    void OnDisable() override;

    ColliderBlob m_Shape;

    ORVANE_TYPE(Collider, Component, center, isTrigger)
};

class BoxCollider final : public Collider
{
public:
    Vector3 size{1.0f};

private:
    ColliderGeometry GeometryAt(const Vector3& scale) const override;

    ORVANE_TYPE(BoxCollider, Collider, size)
};

/// It takes the largest of the three scales.
class SphereCollider final : public Collider
{
public:
    float radius = 0.5f;

private:
    ColliderGeometry GeometryAt(const Vector3& scale) const override;

    ORVANE_TYPE(SphereCollider, Collider, radius)
};

/// Along the object's y axis.
class CapsuleCollider final : public Collider
{
public:
    float radius = 0.5f;
    /// From tip to tip.
    float height = 2.0f;

private:
    ColliderGeometry GeometryAt(const Vector3& scale) const override;

    ORVANE_TYPE(CapsuleCollider, Collider, radius, height)
};

/// A touch of two solid colliders, as one of them sees it.
struct Collision
{
    /// The other one.
    Ref<Collider> collider;
    Vector3 point{0.0f};
    /// Of length 1, away from the other collider.
    Vector3 normal{0.0f};
};

/// An enabled component that also derives from this hears, in the fixed steps, what the colliders of its
/// object begin and cease to touch. A collider that is disabled ceases to; one that is destroyed does so
/// unreported.
class ContactListener
{
public:
    virtual ~ContactListener() = default;

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

} // namespace Orvane::Engine
