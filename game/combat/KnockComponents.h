#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A knockback that a hit carries: pushed by `force` for `duration` seconds, away from `position`, or away
/// from the hit's own position when `dynamic` is not 0.
struct KnockEventComponent
{
    std::uint8_t dynamic = 0;
    float duration = 0.0f;
    float force = 0.0f;
    Engine::Vector3 position{0.0f};
};

} // namespace Orvane
