#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// Heals the unit by `amount` every `interval` seconds that it stands still.
struct RestComponent
{
    std::int32_t amount = 0;
    float interval = 0.0f;
    float time = 0.0f;
    Engine::Vector3 position{0.0f};
};

} // namespace Orvane
