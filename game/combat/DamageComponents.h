#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// The kind of attacker.
enum class DamageOrigin : std::int32_t
{
    Unknown = 0,
    Player = 1,
    Building = 2,
    Hero = 3,
    Soldier = 4,
    Monster = 5,
    Aircraft = 6,
    Gadabout = 7,
    Robot = 8,
};
ORVANE_ENUM(DamageOrigin, Unknown, Player, Building, Hero, Soldier, Monster, Aircraft, Gadabout, Robot)

/// The parameters of an attack.
struct DamageParamComponent
{
    float atk = 0.0f;
    float increase = 0.0f;
    float crit = 0.0f;
    float critDamage = 0.0f;
};

/// The owner of a hit target whose reported hits also send a hint naming that owner.
struct HitHintTag
{
    std::uint32_t ownerID = 0;
};

} // namespace Orvane
