#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Matrix.h"

namespace Orvane::Engine
{

/// An entity's pose, relative to its `Parent` if it has one.
struct LocalTransform
{
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float scale = 1.0f;

    /// Takes the largest of the matrix's three scales.
    static LocalTransform FromMatrix(const Matrix4& matrix);
    Matrix4 ToMatrix() const { return TRS(position, rotation, Vector3(scale)); }
    /// The same, written into `matrix`.
    void ToMatrix(Matrix4& matrix) const { AssignTRS(matrix, position, rotation, Vector3(scale)); }

    Vector3 Right() const { return rotation * Axis::Right; }
    Vector3 Up() const { return rotation * Axis::Up; }
    Vector3 Forward() const { return rotation * Axis::Forward; }
    Vector3 TransformPoint(const Vector3& point) const { return position + rotation * point * scale; }

    bool operator==(const LocalTransform&) const = default;
};

/// The world matrix. The transform group computes it for an entity that has a `LocalTransform` too, and
/// leaves it alone on any other.
struct LocalToWorld
{
    Matrix4 value{1.0f};

    Vector3 Position() const { return PositionOf(value); }
    Quaternion Rotation() const { return RotationOf(value); }

    /// The axes keep their scale.
    Vector3 Right() const { return Vector3(value[0]); }
    Vector3 Up() const { return Vector3(value[1]); }
    Vector3 Forward() const { return Vector3(value[2]); }
};

/// Makes an entity follow another. The transform group removes it when the parent is gone, or when the link
/// would close a circle.
struct Parent
{
    Entity value;

    void VisitEntities(auto visit) { visit(value); }
};

/// The direct children, in the order in which they came. Only the transform group writes this buffer, and an
/// entity without children has none.
struct Child
{
    static constexpr auto Kind = ComponentKind::Buffer | ComponentKind::Uncopied;

    Entity value;
};

} // namespace Orvane::Engine
