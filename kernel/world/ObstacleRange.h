#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"

#include <cstddef>
#include <cstdint>

namespace Orvane
{

enum class RangeType : std::int32_t
{
    Unknown = 0,
    Rectangle = 1,
    Circle = 2,
    Box = 3,
    Sphere = 4,
    Cylinder = 5,
    Capsule = 6,
    Mesh = 7,
};
ORVANE_ENUM(RangeType, Unknown, Rectangle, Circle, Box, Sphere, Cylinder, Capsule, Mesh)

/// A shape: obstacles, areas that steered entities stay inside, debug outlines. `Rectangle` and `Circle`
/// lie in the XY plane; `size` holds full extents; cylinders and capsules run along their local Y axis.
struct ObstacleRange
{
    RangeType type = RangeType::Unknown;
    float radius = 0.0f;
    Engine::Vector3 center{0.0f};
    Engine::Vector3 size{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

    static const ObstacleRange Null;

    bool IsValid() const { return type >= RangeType::Rectangle && type <= RangeType::Capsule; }

    /// Bounds are inclusive and widened by `offset`; always false for `Mesh` and `Unknown`.
    bool InRange(const Engine::Vector3& position, const Engine::Vector3& offset) const;
    bool InRange(const Engine::Vector3& position) const { return InRange(position, Engine::Vector3(0.0f)); }

    /// The position itself when inside, else the closest point of the shape. Beyond a cylinder's end that
    /// point lies on the sphere around the end point.
    Engine::Vector3 RangePosition(const Engine::Vector3& position) const;

    /// The two ends of the axis of a cylinder or capsule.
    void CalculateEndpoints(Engine::Vector3& point0, Engine::Vector3& point1) const;

    void Debug() const;

    bool Equals(const ObstacleRange& other) const;
    bool operator==(const ObstacleRange& other) const { return Equals(other); }
    std::size_t GetHashCode() const;
};

} // namespace Orvane
