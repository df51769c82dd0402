#pragma once

#include "engine/math/Vector.h"

namespace Orvane::Engine
{

/// A box along the axes. Its faces belong to it.
struct Bounds
{
    Vector3 center;
    /// Half the size.
    Vector3 extents;

    static Bounds FromSize(const Vector3& center, const Vector3& size) { return {center, size / 2.0f}; }
    static Bounds FromMinMax(const Vector3& min, const Vector3& max)
    {
        return FromSize((min + max) / 2.0f, max - min);
    }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }

    bool Contains(const Vector3& point) const { return Intersects({point, Vector3(0.0f)}); }

    bool Intersects(const Bounds& other) const
    {
        return glm::all(glm::lessThanEqual(Min(), other.Max())) &&
               glm::all(glm::lessThanEqual(other.Min(), Max()));
    }

    Vector3 ClosestPoint(const Vector3& point) const { return glm::min(glm::max(point, Min()), Max()); }

    /// Grows just enough to hold the point or the other box.
    void Encapsulate(const Vector3& point) { Encapsulate(Bounds{point, Vector3(0.0f)}); }
    void Encapsulate(const Bounds& other)
    {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }

    /// The smallest box that holds this one after the transformation.
    Bounds Transformed(const Matrix4& matrix) const
    {
        const Vector4 reach = glm::abs(matrix[0]) * extents.x + glm::abs(matrix[1]) * extents.y +
                              glm::abs(matrix[2]) * extents.z;
        return {Vector3(matrix * Vector4(center, 1.0f)), Vector3(reach)};
    }

    bool operator==(const Bounds&) const = default;
};

ORVANE_EXTERNAL_TYPE(Bounds, center, extents)

} // namespace Orvane::Engine
