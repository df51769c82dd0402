#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// The plane in which things move; `XYZ` is none.
enum class AxisPair : std::int32_t
{
    XY = 0,
    XZ = 1,
    YZ = 2,
    XYZ = 3,
};
ORVANE_ENUM(AxisPair, XY, XZ, YZ, XYZ)

/// Keeps positions and directions in the plane of movement. Directions are of length 1, or zero.
class AxisPairUtils
{
public:
    /// Moves `position` into the plane through `standard`.
    static Engine::Vector3 AxisPosition(const Engine::Vector3& position, const Engine::Vector3& standard,
                                        AxisPair axis)
    {
        return {axis == AxisPair::YZ ? standard.x : position.x,
                axis == AxisPair::XZ ? standard.y : position.y,
                axis == AxisPair::XY ? standard.z : position.z};
    }

    static Engine::Vector3 AxisDirection(const Engine::Vector3& direction, AxisPair axis)
    {
        return Engine::NormalizeSafe(AxisPosition(direction, Engine::Vector3(), axis));
    }

    /// Only the sideways part of the direction: x, or z in the plane `YZ`.
    static Engine::Vector3 AxisUnidirection(const Engine::Vector3& direction, AxisPair axis)
    {
        if (axis == AxisPair::XY || axis == AxisPair::XZ)
            return Engine::NormalizeSafe(Engine::Vector3(direction.x, 0.0f, 0.0f));
        return Engine::NormalizeSafe(axis == AxisPair::YZ ? Engine::Vector3(0.0f, 0.0f, direction.z)
                                                          : direction);
    }

    static Engine::Vector3 AxisNormal(AxisPair axis)
    {
        return axis == AxisPair::XY   ? Engine::Axis::Forward
               : axis == AxisPair::YZ ? Engine::Axis::Right
                                      : Engine::Axis::Up;
    }

    static Engine::Vector3 AxisScatter(AxisPair) { return Engine::Axis::Right; }
    static bool Is3DAxis(AxisPair axis) { return axis == AxisPair::XZ || axis == AxisPair::XYZ; }
};

/// The direction from one point to another: of length 1, or zero.
class DirectionUtils
{
public:
    static Engine::Vector3 Convert3D(const Engine::Vector3& origin, const Engine::Vector3& target)
    {
        return Engine::NormalizeSafe(target - origin);
    }

    static Engine::Vector3 Convert2D(const Engine::Vector3& origin, const Engine::Vector3& target,
                                     AxisPair axis = AxisPair::XY)
    {
        return AxisPairUtils::AxisDirection(target - origin, axis);
    }
};

} // namespace Orvane
