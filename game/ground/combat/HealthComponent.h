#pragma once

#include <cstdint>

namespace Orvane
{

/// An entity's health in whole points.
struct HealthComponent
{
    bool fullShow = false; ///< Show the bar also at full health.
    float offsetY = 0.0f;  ///< Where its floating numbers start, above its position.
    std::int32_t current = 0;
    std::int32_t limit = 0;
    std::int32_t heal = 0; ///< Added, after its modifiers, to every heal.
};

} // namespace Orvane
