/*
 * Takes matrices apart, inverts them and builds the view and projection matrices of a camera.
 */
#include "engine/math/Matrix.h"

#include "engine/math/Rotation.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace Orvane::Engine
{

Vector3 ScaleOf(const Matrix4& matrix)
{
    const glm::mat3 axes(matrix);
    // The mirroring is put on x alone, since RotationOf reads just the y and z axes.
    const float mirror = glm::determinant(axes) < 0.0f ? -1.0f : 1.0f;
    return {mirror * Length(axes[0]), Length(axes[1]), Length(axes[2])};
}

Quaternion RotationOf(const Matrix4& matrix)
{
    return LookRotation(Vector3(matrix[2]), Vector3(matrix[1]));
}

Matrix4 Inverse(const Matrix4& matrix)
{
    // Zero, denormal, infinite and NaN determinants all fail: a uniform scale of 1e-13 gives about
    // 1e-39 and so the zero matrix.
    return std::isnormal(glm::determinant(matrix)) ? glm::inverse(matrix) : Matrix4(0.0f);
}

Vector3 ProjectPoint(const Matrix4& matrix, const Vector3& point)
{
    const Vector4 clip = matrix * Vector4(point, 1.0f);
    return clip.w == 0.0f ? Vector3(0.0f) : Vector3(clip) / clip.w;
}

Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation)
{
    // The scale of -1 makes the pose's forward z come out as -z in camera space.
    return Inverse(TRS(position, rotation, {1.0f, 1.0f, -1.0f}));
}

Matrix4 Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane)
{
    const float top = nearPlane * std::tan(verticalDegrees * DegreesToRadians / 2.0f);
    return glm::frustumRH_NO(-top * aspect, top * aspect, -top, top, nearPlane, farPlane);
}

Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    return glm::orthoRH_NO(left, right, bottom, top, nearPlane, farPlane);
}

} // namespace Orvane::Engine
