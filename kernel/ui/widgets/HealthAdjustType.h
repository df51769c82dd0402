/*
 * Tells damage from healing, each with a plain and a `Crit` kind.
 */
#pragma once

#include "engine/base/Enum.h"

#include <cstdint>

namespace Orvane
{

enum class HealthAdjustType
{
    Damage = 0,
    CritDamage = 1,
    Heal = 2,
    CritHeal = 3,
};
ORVANE_ENUM(HealthAdjustType, Damage, CritDamage, Heal, CritHeal)

} // namespace Orvane
