#pragma once

#include "engine/ecs/Entity.h"
#include "game/ground/DamageOrigin.h"
#include "game/ground/movement/SpeedComponent.h"

#include <cstdint>

namespace Orvane
{

/// A slow or haste that a hit carries, and the one that the entity is to take next.
struct ChangeSpeedEventComponent
{
    SpeedAdjustMode mode = SpeedAdjustMode::AccelRate;
    SpeedAdjustValid valid = SpeedAdjustValid::Permanent;
    float rate = 0.0f;
    float duration = 0.0f; ///< Seconds.
};

/// A dizziness that a hit carries, in seconds.
struct DizzinessEventComponent
{
    float duration = 0.0f;
};

/// A silence that a hit carries, in seconds.
struct SilenceEventComponent
{
    float duration = 0.0f;
};

/// Damage over time: a hit of `damageAtk` every `interval` seconds for `duration` seconds, in the name of
/// the attacker.
struct SustainedEventComponent
{
    std::uint32_t userID = 0;
    std::uint32_t uniqueID = 0;
    std::int32_t configID = 0;
    std::int32_t classifyID = 0;
    float damageAtk = 0.0f;
    float interval = 0.0f;
    float duration = 0.0f;
    DamageOrigin originType = DamageOrigin::Unknown;
};

/// A turned status that a hit carries, in seconds.
struct TurnedEventComponent
{
    float duration = 0.0f;
};

} // namespace Orvane
