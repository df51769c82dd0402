#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"

#include <array>

namespace Orvane::Engine
{

/// The space that a projection sees: six planes whose normals point inwards.
///
/// A box is inside a plane when some part of it lies strictly on the inner side. A box that only touches the
/// plane from outside is outside, and so is a point on the plane: culling keeps nothing that would show no
/// pixel, and clients agree on what is seen however the box sits on the edge.
struct Frustum
{
    /// The planes of a view-projection matrix, each normalised by the length of its normal: left, right,
    /// bottom, top, near and far.
    static Frustum FromMatrix(const Matrix4& viewProjection);

    /// False when the box lies outside one of the planes.
    bool Intersects(const Bounds& box) const;

    /// True when some part of the box lies strictly on the inner side of the plane.
    static bool Inside(const Plane& plane, const Bounds& box)
    {
        return plane.SignedDistance(box.center) > -Dot(glm::abs(plane.normal), box.extents);
    }

    std::array<Plane, 6> planes;
};

} // namespace Orvane::Engine
