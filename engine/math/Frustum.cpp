/*
 * Extracts the six planes of a projection and tests boxes against them.
 */
#include "engine/math/Frustum.h"

#include <algorithm>
#include <glm/gtc/matrix_access.hpp>

namespace Orvane::Engine
{

Frustum Frustum::FromMatrix(const Matrix4& viewProjection)
{
    Frustum frustum;
    for (int index = 0; index < std::ssize(frustum.planes); ++index)
    {
        // Clip space keeps -w <= x <= w, so index 0 gives w + x, index 1 gives w - x, and 2 to 5
        // do the same for y and z.
        const Vector4 plane =
            glm::row(viewProjection, 3) + glm::row(viewProjection, index / 2) * (index % 2 ? -1.0f : 1.0f);
        const float length = Length(Vector3(plane));
        frustum.planes[index] = {Vector3(plane) / length, plane.w / length};
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& box) const
{
    return std::ranges::all_of(planes, [&](const Plane& plane) { return Inside(plane, box); });
}

} // namespace Orvane::Engine
