#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/combat/KnockComponents.h"
#include "game/ground/DamageOptions.h"
#include "game/ground/DamageOrigin.h"
#include "game/movement/StatusEventComponents.h"

#include <cstdint>

namespace Orvane
{

/// The parameters of an attack.
struct DamageParamComponent
{
    float atk = 0.0f;
    float increase = 0.0f;
    float crit = 0.0f;
    float critDamage = 0.0f;
};

/// One hit, whatever produced it: who caused it, what it does, the attacker's values, and one payload per
/// status effect, which counts only when its bit is in `options`.
struct DamageResult
{
    std::uint32_t ownerID = 0;
    std::uint32_t uniqueID = 0;
    std::int32_t configID = 0;
    std::int32_t classifyID = 0;
    DamageOptions options = DamageOptions::None;
    DamageOrigin originType = DamageOrigin::Unknown;
    Engine::Entity originEntity;
    Engine::Vector3 position{0.0f};
    DamageParamComponent paramData;
    ChangeSpeedEventComponent changeSpeedData;
    DizzinessEventComponent dizzinessData;
    KnockEventComponent knockData;
    SilenceEventComponent silenceData;
    SustainedEventComponent sustainedData;
    TurnedEventComponent turnedData;
};

/// The owner of a hit target whose reported hits also send a hint naming that owner.
struct HitHintTag
{
    std::uint32_t ownerID = 0;
};

} // namespace Orvane
