#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"
#include "kernel/Kernel.h"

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
    static Vector3 AxisPosition(const Vector3& position, const Vector3& standard, AxisPair axis)
    {
        return {axis == AxisPair::YZ ? standard.x : position.x,
                axis == AxisPair::XZ ? standard.y : position.y,
                axis == AxisPair::XY ? standard.z : position.z};
    }

    static Vector3 AxisDirection(const Vector3& direction, AxisPair axis)
    {
        return NormalizeSafe(AxisPosition(direction, Vector3(), axis));
    }

    /// Only the sideways part of the direction: x, or z in the plane `YZ`.
    static Vector3 AxisUnidirection(const Vector3& direction, AxisPair axis)
    {
        if (axis == AxisPair::XY || axis == AxisPair::XZ)
            return NormalizeSafe(Vector3(direction.x, 0.0f, 0.0f));
        return NormalizeSafe(axis == AxisPair::YZ ? Vector3(0.0f, 0.0f, direction.z) : direction);
    }

    static Vector3 AxisNormal(AxisPair axis)
    {
        return axis == AxisPair::XY ? Axis::Forward : axis == AxisPair::YZ ? Axis::Right : Axis::Up;
    }

    static Vector3 AxisScatter(AxisPair) { return Axis::Right; }
    static bool Is3DAxis(AxisPair axis) { return axis == AxisPair::XZ || axis == AxisPair::XYZ; }
};

/// The direction from one point to another: of length 1, or zero.
class DirectionUtils
{
public:
    static Vector3 Convert3D(const Vector3& origin, const Vector3& target)
    {
        return NormalizeSafe(target - origin);
    }

    static Vector3 Convert2D(const Vector3& origin, const Vector3& target, AxisPair axis = AxisPair::XY)
    {
        return AxisPairUtils::AxisDirection(target - origin, axis);
    }
};

} // namespace Orvane
