#pragma once

#include "engine/math/Ray.h"

#include <optional>

namespace Orvane::Engine
{

/// The points p with `Dot(normal, p) + distance == 0`.
struct Plane
{
    Vector3 normal = Axis::Up;
    float distance = 0.0f;

    static Plane Through(const Vector3& point, const Vector3& normal)
    {
        const Vector3 unit = NormalizeSafe(normal);
        return {unit, -Dot(unit, point)};
    }

    /// Positive on the side to which the normal points.
    float SignedDistance(const Vector3& point) const { return Dot(normal, point) + distance; }
    Vector3 ClosestPoint(const Vector3& point) const { return point - normal * SignedDistance(point); }

    /// How far along the ray the plane lies; nothing when it is parallel or not ahead.
    std::optional<float> Raycast(const Ray& ray) const
    {
        const float along = -SignedDistance(ray.origin) / Dot(normal, ray.direction);
        return along > 0.0f && std::isfinite(along) ? std::optional(along) : std::nullopt;
    }
};

} // namespace Orvane::Engine
