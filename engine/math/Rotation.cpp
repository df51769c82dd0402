/*
 * Converts between quaternions, Euler angles, axes and directions, and blends or steps from one
 * rotation to another. Directions are normalised first, and degenerate ones fall back to the
 * identity or a substitute axis. A quaternion and its negative are the same rotation, so blending
 * first picks the sign nearer the start, while comparing ignores the sign.
 */
#include "engine/math/Rotation.h"

namespace Orvane::Engine
{

namespace
{

float ToPositiveDegrees(double radians)
{
    // Rounding noise just below 0 must not come out as 359.9999.
    constexpr double Noise = 1e-4;
    const double degrees = glm::degrees(radians);
    // -90 comes out as 270, while -0.00005 becomes 0.
    return static_cast<float>(degrees < -Noise ? degrees + 360.0 : std::max(0.0, degrees));
}

Quaternion OnSideOf(const Quaternion& reference, const Quaternion& rotation)
{
    return glm::dot(reference, rotation) < 0.0f ? -rotation : rotation;
}

} // namespace

Quaternion FromEuler(const Vector3& degrees)
{
    const Vector3 radians = degrees * DegreesToRadians;
    return glm::angleAxis(radians.y, Axis::Up) * glm::angleAxis(radians.x, Axis::Right) *
           glm::angleAxis(radians.z, Axis::Forward);
}

Vector3 ToEuler(const Quaternion& rotation)
{
    constexpr double Vertical = 1e-5;
    const glm::dmat3 axes = glm::mat3_cast(glm::normalize(glm::dquat(rotation)));
    const glm::dvec3& right = axes[0];
    const glm::dvec3& up = axes[1];
    const glm::dvec3& forward = axes[2];

    const double level = std::hypot(forward.x, forward.z);
    const float pitch = ToPositiveDegrees(std::atan2(-forward.y, level));
    // Forward is nearly vertical here, so its x and z are mostly noise, and turns about y and z
    // have the same effect. The whole turn is read from the right axis and given to y.
    if (level < Vertical)
        return {pitch, ToPositiveDegrees(std::atan2(-right.z, right.x)), 0.0f};
    return {pitch, ToPositiveDegrees(std::atan2(forward.x, forward.z)),
            ToPositiveDegrees(std::atan2(right.y, up.y))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    const Vector3 unit = NormalizeSafe(axis);
    return unit == Vector3(0.0f) ? Quaternion() : glm::angleAxis(degrees * DegreesToRadians, unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    const Vector3 z = NormalizeSafe(forward);
    const Vector3 x = NormalizeSafe(Cross(NormalizeSafe(up), z));
    // `NormalizeSafe` has already turned a zero, parallel or NaN cross product into zero, so one
    // test catches them all.
    if (!(LengthSquared(x) > 0.0f))
        return Quaternion();
    return Normalized(glm::quat_cast(glm::mat3(x, Cross(z, x), z)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    constexpr float Parallel = 1e-6f;
    const Vector3 start = NormalizeSafe(from);
    const Vector3 end = NormalizeSafe(to);
    const Vector3 axis = Cross(start, end);
    const float sine = Length(axis);
    const float cosine = Dot(start, end);
    // Opposite directions have no usable cross product, and any perpendicular axis gives a half
    // turn. The world axis is chosen so that it is never parallel to `start`, which would project
    // to zero.
    if (sine < Parallel && cosine < 0.0f)
        return AngleAxis(180.0f, ProjectOnPlane(std::abs(start.y) < 0.5f ? Axis::Up : Axis::Right, start));
    return AngleAxis(std::atan2(sine, cosine) * RadiansToDegrees, axis);
}

Quaternion SlerpUnclamped(const Quaternion& from, const Quaternion& to, float factor)
{
    constexpr float NearlyStraight = 0.9995f;
    const Quaternion end = OnSideOf(from, to);
    const float cosine = glm::dot(from, end);
    // Close rotations would divide by a sine near 0; the straight blend is practically the same
    // there. The negated test sends NaN this way too.
    if (!(cosine < NearlyStraight))
        return LerpUnclamped(from, end, factor);

    const float angle = std::acos(cosine);
    return (from * std::sin(angle * (1.0f - factor)) + end * std::sin(angle * factor)) / std::sin(angle);
}

Quaternion LerpUnclamped(const Quaternion& from, const Quaternion& to, float factor)
{
    return Normalized(from + (OnSideOf(from, to) - from) * factor);
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    // `atan2` stays accurate for tiny turns, where an arc cosine near 1 loses digits. The absolute
    // w keeps the result within 180.
    const Quaternion turn = Inverse(a) * b;
    return 2.0f * std::atan2(Length(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadiansToDegrees;
}

bool NearlyEqual(const Quaternion& a, const Quaternion& b)
{
    constexpr float Tolerance = 1e-6f;
    return std::abs(glm::dot(a, b)) > 1.0f - Tolerance;
}

Quaternion RotateTowards(const Quaternion& current, const Quaternion& target, float maxDegrees)
{
    const float angle = Angle(current, target);
    // At 90 degrees apart, a limit of 30 gives factor 1/3. The test for 0 keeps a negative limit
    // from dividing by it.
    return angle == 0.0f || angle <= maxDegrees ? target
                                                : SlerpUnclamped(current, target, maxDegrees / angle);
}

} // namespace Orvane::Engine
