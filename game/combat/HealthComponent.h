#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// An entity's health and how its bar shows it.
struct HealthComponent
{
    std::uint8_t fullShow = 0; ///< Whether the bar shows while health is full.
    float offsetY = 0.0f;
    std::int32_t current = 0;
    std::int32_t limit = 0;
    std::int32_t heal = 0;
};

/// The look of a health bar.
enum class BarType : std::int32_t
{
    Player = 0,
    General = 1,
    Elite = 2,
};

} // namespace Orvane
