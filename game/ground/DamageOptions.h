#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

/// What a hit does; any combination of the bits.
enum class DamageOptions : std::int32_t
{
    None = 0,
    Damage = 1,
    Heal = 2,
    ChangeSpeed = 4,
    Dizziness = 8,
    Knockback = 16,
    Silence = 32,
    Sustained = 64,
    Turned = 128,
};
ORVANE_ENUM(DamageOptions, None, Damage, Heal, ChangeSpeed, Dizziness, Knockback, Silence, Sustained, Turned)

constexpr DamageOptions operator|(DamageOptions left, DamageOptions right)
{
    return static_cast<DamageOptions>(static_cast<std::int32_t>(left) | static_cast<std::int32_t>(right));
}

constexpr DamageOptions operator&(DamageOptions left, DamageOptions right)
{
    return static_cast<DamageOptions>(static_cast<std::int32_t>(left) & static_cast<std::int32_t>(right));
}

/// Whether `options` carries every bit of `option`.
constexpr bool HasOption(DamageOptions options, DamageOptions option)
{
    return (options & option) == option;
}

} // namespace Orvane
