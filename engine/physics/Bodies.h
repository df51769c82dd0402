#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

// The components that make an entity a body. Physics reads position and rotation, never scale.

namespace Orvane::Engine
{

class ColliderShape;

/// With a `LocalTransform` or a `LocalToWorld`, and nothing else, this makes a static body.
struct BodyCollider
{
    Blob<ColliderShape> value;
};

/// Makes a body a moving one. Each step moves its `LocalTransform`, which it needs, unless it has a parent.
struct BodyVelocity
{
    Vector3 linear{0.0f};
    /// In radians a second, about the body's own axes of inertia.
    Vector3 angular{0.0f};
};

/// The default, like a moving body without one, is kinematic: it raises contacts and pushes dynamic bodies,
/// but it is never pushed and does not fall.
struct BodyMass
{
    Vector3 centerOfMass{0.0f};
    Quaternion inertiaOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    float inverseMass = 0.0f;
    Vector3 inverseInertia{0.0f};

    static BodyMass Kinematic() { return {}; }

    /// The inertia is exact for a sphere and a box, and that of its bounds for any other shape. Throws
    /// `std::invalid_argument` unless `mass` is above 0.
    static BodyMass Dynamic(const ColliderShape& shape, float mass);

    bool IsDynamic() const { return inverseMass > 0.0f; }
};

/// Scales the gravity on a dynamic body.
struct BodyGravityFactor
{
    float value = 1.0f;
};

/// Physics simulates the bodies of index 0, and those without one.
struct BodyWorldIndex
{
    static constexpr auto Kind = ComponentKind::Shared;

    std::uint32_t value = 0;

    bool operator==(const BodyWorldIndex&) const = default;
};

inline constexpr Vector3 Gravity{0.0f, -9.81f, 0.0f};

} // namespace Orvane::Engine
