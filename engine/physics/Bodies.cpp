/*
 * Works out the inverse mass and inverse inertia of a dynamic body from its collider, with moments
 * for a mass of 1 that are then scaled.
 */
#include "engine/physics/Bodies.h"

#include "engine/math/Rotation.h"
#include "engine/physics/ColliderShape.h"

#include <stdexcept>

namespace Orvane::Engine
{
namespace
{

/// For a mass of 1.
Vector3 InertiaOf(const ColliderShape& shape)
{
    if (const auto* const sphere = shape.As<SphereGeometry>())
        return Vector3(0.4f * sphere->radius * sphere->radius);

    const auto* const box = shape.As<BoxGeometry>();
    const Vector3 size = box ? box->size : shape.LocalBounds().Size();
    // Taking an axis's own square from the sum leaves the other two edges: a size of 1, 2, 3 gives
    // 13/12, 10/12 and 5/12.
    return (LengthSquared(size) - size * size) / 12.0f;
}

} // namespace

BodyMass BodyMass::Dynamic(const ColliderShape& shape, float mass)
{
    // Written as a negation so that NaN is refused too.
    if (!(mass > 0.0f))
        throw std::invalid_argument(fmt::format("A dynamic body cannot have the mass {}.", mass));

    BodyMass result{.centerOfMass = shape.LocalBounds().center, .inverseMass = 1.0f / mass};
    if (const auto* const box = shape.As<BoxGeometry>())
        result.inertiaOrientation = Normalized(box->orientation);

    const Vector3 inertia = InertiaOf(shape) * mass;
    // An axis without inertia gets 0 instead of a division by zero.
    for (int axis = 0; axis < 3; ++axis)
        result.inverseInertia[axis] = inertia[axis] > 0.0f ? 1.0f / inertia[axis] : 0.0f;
    return result;
}

} // namespace Orvane::Engine
