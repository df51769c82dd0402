#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/CollisionMode.h"

#include <vector>

namespace Orvane::inline Data
{

/// The player's health, body, attack and defence, and what the game logic picks and shoots with.
struct PlayerSOData : DataSOBase
{
    std::int32_t healthLimit = 100;
    std::int32_t healthHeal = 1;
    CollisionMode colliderMode = CollisionMode::Capsule;
    Engine::Vector3 colliderCenter{0.0f};
    Engine::Vector3 cubeSize{1.0f};
    float sphereRadius = 1.0f;
    /// How near an item must be to be picked up.
    float pickRadius = 1.5f;
    float damageAtk = 1.0f;
    float damageDef = 0.0f;
    float damageIncrease = 0.0f;
    float damageReduce = 0.0f;
    float damageCrit = 0.0f;
    float damageCritDef = 0.0f;
    float damageCritDamage = 2.0f;
    std::int32_t shootID = -1;
    /// A row of the bullet socket table.
    std::int32_t socketID = -1;
    Engine::Vector3 shootDirection{0.0f};
    /// Rows of the skill table.
    std::vector<std::int32_t> skills;

    std::string_view JsonFilename() const override { return "Player"; }

    ORVANE_TYPE(PlayerSOData, DataSOBase, healthLimit, healthHeal, colliderMode, colliderCenter, cubeSize,
                sphereRadius, pickRadius, damageAtk, damageDef, damageIncrease, damageReduce, damageCrit,
                damageCritDef, damageCritDamage, shootID, socketID, shootDirection, skills)
};

struct PlayerSOConfig : DataSOConfigBase<PlayerSOData>
{
    std::string_view InspectorName() const override { return "玩家"; }

    ORVANE_TYPE(PlayerSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
