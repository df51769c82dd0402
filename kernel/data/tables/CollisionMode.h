#pragma once

#include "engine/base/Enum.h"

namespace Orvane
{

/// The shape of a collider.
enum class CollisionMode
{
    None = 0,
    Ray = 1,
    Sphere = 2,
    Box = 3,
    Cylinder = 4,
    Capsule = 5,
    Mesh = 6,
};
ORVANE_ENUM(CollisionMode, None, Ray, Sphere, Box, Cylinder, Capsule, Mesh)

} // namespace Orvane
