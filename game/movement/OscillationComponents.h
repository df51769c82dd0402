#pragma once

#include "engine/math/Vector.h"

namespace Orvane
{

/// A to-and-fro between two end points.
struct OscillationComponent
{
    int current = 0; ///< 0 heads for `pointA`, any other value for `pointB`.
    Engine::Vector3 pointA{0.0f};
    Engine::Vector3 pointB{0.0f};
};

/// The entity oscillates.
struct OscillationTag
{
};

/// A reset of the entity's oscillation is pending.
struct OscillationResetTag
{
};

} // namespace Orvane
