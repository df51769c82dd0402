#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/DamageOptions.h"
#include "game/ground/DamageOrigin.h"
#include "game/ground/combat/KnockComponents.h"
#include "game/ground/movement/StatusEventComponents.h"

#include <cstdint>

namespace Orvane
{

/// The current attack-side values of an entity, and the attacker's values that a hit carries: `atk` is the
/// power of a damage or a heal, `increase` adds to the multiplier, `crit` is the critical chance (0 or less
/// never, 1 or more always) and `critDamage` multiplies a critical amount.
struct DamageParamComponent
{
    float atk = 0.0f;
    float increase = 0.0f;
    float crit = 0.0f;
    float critDamage = 0.0f;
};

/// The current defence-side values: `def` is taken from the attack, `reduce` from the multiplier, and
/// `critDef` is the chance to cancel a critical hit.
struct DefendParamComponent
{
    float def = 0.0f;
    float reduce = 0.0f;
    float critDef = 0.0f;
};

/// The attack-side values an entity was born with.
struct DamageBaseComponent
{
    float baseATK = 0.0f;
    float baseIncrease = 0.0f;
    float baseCrit = 0.0f;
    float baseCritDamage = 0.0f;
};

/// The defence-side values an entity was born with.
struct DefendBaseComponent
{
    float baseDEF = 0.0f;
    float baseReduce = 0.0f;
    float baseCritDef = 0.0f;
};

/// The stat that a timed modifier changes.
enum class DamageCalculateParam : std::int32_t
{
    ATK = 0,
    DEF = 1,
    Increase = 2,
    Reduce = 3,
    Crit = 4,
    CritDef = 5,
    CritDamage = 6,
};
ORVANE_ENUM(DamageCalculateParam, ATK, DEF, Increase, Reduce, Crit, CritDef, CritDamage)

/// `Rate` adds to the stat's multiplier, which starts at 1; `Fix` adds to the stat itself.
enum class DamageCalculateMode : std::int32_t
{
    Rate = 0,
    Fix = 1,
};
ORVANE_ENUM(DamageCalculateMode, Rate, Fix)

/// A timed modifier of an entity's stats; it counts while `time` is below `duration` and `value` is not 0.
struct DamageModifier
{
    DamageCalculateParam param = DamageCalculateParam::ATK;
    DamageCalculateMode mode = DamageCalculateMode::Rate;
    float value = 0.0f;
    float duration = 0.0f;
    float time = 0.0f;

    bool IsValid() const { return duration > time && value != 0.0f; }
};

/// A timed modifier of the attack side; only `ATK`, `Increase`, `Crit` and `CritDamage` count here.
struct DamageParamBufElement : DamageModifier
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;
};

/// A timed modifier of the defence side; only `DEF`, `Reduce` and `CritDef` count here.
struct DefendParamBufElement : DamageModifier
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;
};

/// What kind of attacker an entity is; the bullet units stamp their attacks with it.
struct DamageIdentifyComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Shared;

    DamageOrigin origin = DamageOrigin::Unknown;
    std::int32_t configID = 0;
    std::int32_t classifyID = 0;

    bool operator==(const DamageIdentifyComponent&) const = default;
};

/// The entity takes no damage, healing or status from hits while it has this.
struct IgnoreDamageTag
{
};

/// The identity of what caused an attack, copied into the hits that it makes.
struct EffectOrigin
{
    std::uint32_t uniqueID = 0;
    std::int32_t configID = 0;
    std::int32_t classifyID = 0;
    DamageOrigin originType = DamageOrigin::Unknown;
};

/// Multipliers of the values an entity is born with, for callers that scale a configuration row.
struct BornFactor
{
    std::int32_t id = -1;
    float hpFactor = 0.0f;
    float speedFactor = 0.0f;
    float atkFactor = 0.0f;
    float defFactor = 0.0f;
    float increaseFactor = 0.0f;
    float reduceFactor = 0.0f;
    float critFactor = 0.0f;
    float critDefFactor = 0.0f;
    float critDamageFactor = 0.0f;

    static constexpr BornFactor Null() { return {}; }
    static constexpr BornFactor One() { return {-1, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}; }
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

/// One pending hit of an entity, in order of arrival; the damage application empties the buffer every frame.
struct DamageBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    DamageResult data;

    void VisitEntities(auto visit) { visit(data.originEntity); }
};

/// The owner of a hit target whose reported hits also send a hint naming that owner.
struct HitHintTag
{
    std::uint32_t ownerID = 0;
};

} // namespace Orvane
