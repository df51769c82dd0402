/*
 * Pairs a start point with a direction that the constructor normalises, so that `PointAt` measures
 * true distance along it.
 */
#pragma once

#include "engine/math/Vector.h"

namespace Orvane::Engine
{

struct Ray
{
    Vector3 origin;
    /// Of length 1, or zero.
    Vector3 direction;

    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(NormalizeSafe(direction))
    {
    }

    Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

} // namespace Orvane::Engine
