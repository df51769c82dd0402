/*
 * Converts between camera angles in degrees and frustum sizes, and sets directions at boundaries.
 * The vertical to horizontal conversion passes through a frustum width and back to an angle. The
 * bounce methods share one template that picks each component on its own.
 */
#include "kernel/core/math/GeometryUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

float ViewDistance(float distance)
{
    return NearlyEqual(distance, 0.0f) ? 1.0f : std::abs(distance);
}

// A bounce replaces the whole component with 1 or -1, so 0.3 at the high end becomes -1 and not
// -0.3.
template <class Number>
Number Bounced(Number direction, float position, const Vector2& boundary)
{
    return position <= boundary.x ? 1 : position >= boundary.y ? -1 : direction;
}

} // namespace

float GeometryUtils::CalculateHalfFrustumHeight(float distance, float fov)
{
    return std::abs(distance) * std::tan(fov * 0.5f * DegreesToRadians);
}

float GeometryUtils::CalculateHalfFieldOfView(float distance, float frustumHeight)
{
    return std::atan(frustumHeight * 0.5f / ViewDistance(distance)) * RadiansToDegrees;
}

float GeometryUtils::CalculateFieldOfViewVtoH(float distance, float verticalFov, float aspect)
{
    // The distance cancels out: 90 degrees at aspect 2 gives a width of 4 times the distance, then
    // 2 * atan(2), about 127 degrees.
    const float width = 2.0f * CalculateHalfFrustumHeight(ViewDistance(distance), verticalFov) * aspect;
    return 2.0f * CalculateHalfFieldOfView(distance, width);
}

int GeometryUtils::BoundaryBounce(int direction, float position, const Vector2& boundary)
{
    return Bounced(direction, position, boundary);
}

void GeometryUtils::BounceDirection(Vector2& direction, const Vector3& position, const Vector2& boundaryX,
                                    const Vector2& boundaryY)
{
    direction = {Bounced(direction.x, position.x, boundaryX), Bounced(direction.y, position.y, boundaryY)};
}

void GeometryUtils::BounceDirection(Vector3& direction, const Vector3& position, const Vector2& boundaryX,
                                    const Vector2& boundaryY, const Vector2& boundaryZ)
{
    Vector2 planar(direction);
    BounceDirection(planar, position, boundaryX, boundaryY);
    direction = {planar, Bounced(direction.z, position.z, boundaryZ)};
}

} // namespace Orvane
