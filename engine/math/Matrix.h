#pragma once

#include "engine/math/Vector.h"

namespace Orvane::Engine
{

/// What `TRS` returns, written into `matrix`. A loop over many transforms stores each element once this way,
/// where assigning a returned matrix builds it aside and copies it.
inline void AssignTRS(Matrix4& matrix, const Vector3& position, const Quaternion& rotation,
                      const Vector3& scale)
{
    // The axes of the rotation, as the quaternion's matrix has them, each times its scale.
    const Quaternion& q = rotation;
    const float xx = q.x * q.x;
    const float yy = q.y * q.y;
    const float zz = q.z * q.z;
    const float xz = q.x * q.z;
    const float xy = q.x * q.y;
    const float yz = q.y * q.z;
    const float wx = q.w * q.x;
    const float wy = q.w * q.y;
    const float wz = q.w * q.z;
    matrix[0][0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    matrix[0][1] = 2.0f * (xy + wz) * scale.x;
    matrix[0][2] = 2.0f * (xz - wy) * scale.x;
    matrix[0][3] = 0.0f;
    matrix[1][0] = 2.0f * (xy - wz) * scale.y;
    matrix[1][1] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    matrix[1][2] = 2.0f * (yz + wx) * scale.y;
    matrix[1][3] = 0.0f;
    matrix[2][0] = 2.0f * (xz + wy) * scale.z;
    matrix[2][1] = 2.0f * (yz - wx) * scale.z;
    matrix[2][2] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    matrix[2][3] = 0.0f;
    matrix[3][0] = position.x;
    matrix[3][1] = position.y;
    matrix[3][2] = position.z;
    matrix[3][3] = 1.0f;
}

/// Scales, then turns, then moves.
inline Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    Matrix4 matrix;
    AssignTRS(matrix, position, rotation, scale);
    return matrix;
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
