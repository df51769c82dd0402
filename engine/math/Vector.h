#pragma once

#include "engine/base/Type.h"
#include "engine/math/Scalar.h"

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Space is left-handed, with y up and z forward. A default vector is zero, and a default quaternion or matrix
// is the identity. GLM's `==` is exact, which is the entity flavour; scene code uses `NearlyEqual`.

namespace Orvane::Engine
{

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
/// Its constructor takes w first; `MakeQuaternion` takes the order in which it is stored and printed.
using Quaternion = glm::quat;
/// Column-major: `matrix[column][row]`.
using Matrix4 = glm::mat4;

template <glm::length_t Size>
using FloatVector = glm::vec<Size, float>;

namespace Axis
{
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
} // namespace Axis

/// Scene code takes shorter vectors for zero.
inline constexpr float VectorTolerance = 1e-5f;

template <glm::length_t Size>
float Dot(const FloatVector<Size>& a, const FloatVector<Size>& b)
{
    return glm::dot(a, b);
}

inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return glm::cross(a, b);
}

template <glm::length_t Size>
float LengthSquared(const FloatVector<Size>& vector)
{
    return Dot(vector, vector);
}

template <glm::length_t Size>
float Length(const FloatVector<Size>& vector)
{
    return std::sqrt(LengthSquared(vector));
}

template <glm::length_t Size>
float DistanceSquared(const FloatVector<Size>& a, const FloatVector<Size>& b)
{
    return LengthSquared(b - a);
}

template <glm::length_t Size>
float Distance(const FloatVector<Size>& a, const FloatVector<Size>& b)
{
    return Length(b - a);
}

/// Scene flavour: zero for a vector no longer than `VectorTolerance`.
template <glm::length_t Size>
FloatVector<Size> Normalized(const FloatVector<Size>& vector)
{
    const float length = Length(vector);
    return length > VectorTolerance ? vector / length : FloatVector<Size>(0.0f);
}

/// Entity flavour: `fallback` only when the squared length is not above the smallest normal float.
template <glm::length_t Size>
FloatVector<Size> NormalizeSafe(const FloatVector<Size>& vector,
                                const FloatVector<Size>& fallback = FloatVector<Size>(0.0f))
{
    const float squared = LengthSquared(vector);
    return squared > std::numeric_limits<float>::min() ? vector / std::sqrt(squared) : fallback;
}

/// Scene flavour: less than `VectorTolerance` apart.
template <glm::length_t Size>
bool NearlyEqual(const FloatVector<Size>& a, const FloatVector<Size>& b)
{
    return DistanceSquared(a, b) < VectorTolerance * VectorTolerance;
}

template <glm::length_t Size>
bool IsFinite(const FloatVector<Size>& vector)
{
    return !glm::any(glm::isnan(vector)) && !glm::any(glm::isinf(vector));
}

template <glm::length_t Size>
FloatVector<Size> ClampLength(const FloatVector<Size>& vector, float maxLength)
{
    const float length = Length(vector);
    return length > maxLength && length > 0.0f ? vector / length * maxLength : vector;
}

/// Goes at most `maxStep` towards the target, and never past it.
template <glm::length_t Size>
FloatVector<Size> MoveTowards(const FloatVector<Size>& current, const FloatVector<Size>& target,
                              float maxStep)
{
    const float distance = Distance(current, target);
    return distance == 0.0f || distance <= maxStep ? target
                                                   : current + (target - current) / distance * maxStep;
}

/// From 0 to 180 degrees; 0 when either vector is zero.
template <glm::length_t Size>
float Angle(const FloatVector<Size>& from, const FloatVector<Size>& to)
{
    constexpr float Degenerate = 1e-15f;
    const float lengths = std::sqrt(LengthSquared(from) * LengthSquared(to));
    return lengths < Degenerate ? 0.0f
                                : std::acos(Clamp(Dot(from, to) / lengths, -1.0f, 1.0f)) * RadiansToDegrees;
}

/// Positive when the turn from x to y is the shorter way.
inline float SignedAngle(const Vector2& from, const Vector2& to)
{
    return from.x * to.y - from.y * to.x < 0.0f ? -Angle(from, to) : Angle(from, to);
}

/// Positive in the sense in which `AngleAxis` turns about `axis`.
inline float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    return Dot(axis, Cross(from, to)) < 0.0f ? -Angle(from, to) : Angle(from, to);
}

/// The part of `vector` along `direction`, which may have any length.
inline Vector3 Project(const Vector3& vector, const Vector3& direction)
{
    const float squared = LengthSquared(direction);
    return squared > 0.0f ? direction * Dot(vector, direction) / squared : Vector3(0.0f);
}

inline Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& normal)
{
    return vector - Project(vector, normal);
}

namespace Detail
{

/// Prints "(1.00, 2.00)". A format specification, as in "{:.4f}", applies to each component.
template <class T>
class ComponentFormatter : fmt::formatter<T>
{
public:
    constexpr auto parse(fmt::format_parse_context& context)
    {
        m_Specified = context.begin() != context.end() && *context.begin() != '}';
        return fmt::formatter<T>::parse(context);
    }

protected:
    auto Write(const T* components, int count, int decimals, fmt::format_context& context) const
    {
        for (int i = 0; i < count; ++i)
        {
            fmt::format_to(context.out(), "{}", i == 0 ? "(" : ", ");
            if (m_Specified || std::is_integral_v<T>)
                fmt::formatter<T>::format(components[i], context);
            else
                fmt::format_to(context.out(), "{:.{}f}", static_cast<double>(components[i]) + 0.0, decimals);
        }
        return fmt::format_to(context.out(), ")");
    }

private:
    bool m_Specified = false;
};

} // namespace Detail

ORVANE_EXTERNAL_TYPE(Vector2, x, y)
ORVANE_EXTERNAL_TYPE(Vector3, x, y, z)
ORVANE_EXTERNAL_TYPE(Vector4, x, y, z, w)
ORVANE_EXTERNAL_TYPE(Vector2Int, x, y)
ORVANE_EXTERNAL_TYPE(Vector3Int, x, y, z)
ORVANE_EXTERNAL_TYPE(Quaternion, x, y, z, w)

extern template const Type& TypeOf<Vector2>();
extern template const Type& TypeOf<Vector3>();
extern template const Type& TypeOf<Vector4>();
extern template const Type& TypeOf<Vector2Int>();
extern template const Type& TypeOf<Vector3Int>();
extern template const Type& TypeOf<Quaternion>();

} // namespace Orvane::Engine

template <glm::length_t Size, class T>
struct fmt::formatter<glm::vec<Size, T>> : Orvane::Engine::Detail::ComponentFormatter<T>
{
    auto format(const glm::vec<Size, T>& vector, fmt::format_context& context) const
    {
        return this->Write(&vector.x, Size, 2, context);
    }
};

template <>
struct fmt::formatter<glm::quat> : Orvane::Engine::Detail::ComponentFormatter<float>
{
    auto format(const glm::quat& rotation, fmt::format_context& context) const
    {
        const float components[] = {rotation.x, rotation.y, rotation.z, rotation.w};
        return Write(components, 4, 5, context);
    }
};

template <glm::length_t Size, class T>
struct std::hash<glm::vec<Size, T>>
{
    std::size_t operator()(const glm::vec<Size, T>& vector) const noexcept
    {
        constexpr std::size_t Spread = 0x9E3779B97F4A7C15;
        std::size_t result = 0;
        for (glm::length_t i = 0; i < Size; ++i)
            result = result * Spread + std::hash<T>()(vector[i]);
        return result;
    }
};
