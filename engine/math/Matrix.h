#pragma once

#include "engine/math/Vector.h"

namespace Orvane::Engine
{

/// Scales, then turns, then moves.
inline Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return Matrix4(Vector4(axes[0] * scale.x, 0.0f), Vector4(axes[1] * scale.y, 0.0f),
                   Vector4(axes[2] * scale.z, 0.0f), Vector4(position, 1.0f));
}

inline Vector3 PositionOf(const Matrix4& matrix)
{
    return Vector3(matrix[3]);
}

/// The lengths of the axes; x is negative for a matrix that mirrors.
Vector3 ScaleOf(const Matrix4& matrix);
Quaternion RotationOf(const Matrix4& matrix);

/// All zero for a matrix that has no inverse.
Matrix4 Inverse(const Matrix4& matrix);

/// For a matrix without perspective.
inline Vector3 TransformPoint(const Matrix4& matrix, const Vector3& point)
{
    return Vector3(matrix * Vector4(point, 1.0f));
}

/// Turns and scales, but does not move.
inline Vector3 TransformDirection(const Matrix4& matrix, const Vector3& direction)
{
    return glm::mat3(matrix) * direction;
}

/// Transforms and divides by w; zero where w is 0.
Vector3 ProjectPoint(const Matrix4& matrix, const Vector3& point);

/// From the world to the space of a camera with this pose, which looks along -z.
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);

/// From camera space to clip space, whose depth runs from -1 to 1.
Matrix4 Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane);
Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);

} // namespace Orvane::Engine
