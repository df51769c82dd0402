#pragma once

#include "engine/math/Vector.h"

// Angles are degrees. `rotation * vector` turns a vector, and `a * b` applies `b` first.

namespace Orvane::Engine
{

inline Quaternion MakeQuaternion(float x, float y, float z, float w)
{
    return Quaternion(w, x, y, z);
}

/// Turns about z, then x, then y.
Quaternion FromEuler(const Vector3& degrees);

inline Quaternion FromEuler(float x, float y, float z)
{
    return FromEuler(Vector3(x, y, z));
}

/// Each angle is at least 0 and below 360. Looking straight up or down, the angle about z is 0.
Vector3 ToEuler(const Quaternion& rotation);

/// The axis may have any length; a zero axis gives the identity.
Quaternion AngleAxis(float degrees, const Vector3& axis);

/// Takes +z to `forward` and keeps +y as near to `up` as it can. The identity when either is zero or not
/// finite, or when they are parallel.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Axis::Up);

/// The shortest turn that takes one direction to the other.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

/// The opposite turn of a unit quaternion.
inline Quaternion Inverse(const Quaternion& rotation)
{
    return glm::conjugate(rotation);
}

/// The identity for a zero quaternion.
inline Quaternion Normalized(const Quaternion& rotation)
{
    return glm::normalize(rotation);
}

/// Entity flavour: along the shorter arc at an even speed; a factor outside 0 to 1 extrapolates.
Quaternion SlerpUnclamped(const Quaternion& from, const Quaternion& to, float factor);

/// Scene flavour.
inline Quaternion SlerpClamped(const Quaternion& from, const Quaternion& to, float factor)
{
    return SlerpUnclamped(from, to, Clamp01(factor));
}

/// Along the shorter arc by a normalised straight blend: cheaper than a slerp, at an uneven speed.
Quaternion LerpUnclamped(const Quaternion& from, const Quaternion& to, float factor);

/// The size of the turn between two rotations, from 0 to 180.
float Angle(const Quaternion& a, const Quaternion& b);

/// Scene flavour: the same rotation to about a sixth of a degree.
bool NearlyEqual(const Quaternion& a, const Quaternion& b);

Quaternion RotateTowards(const Quaternion& current, const Quaternion& target, float maxDegrees);

} // namespace Orvane::Engine
