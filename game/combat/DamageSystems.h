#pragma once

#include "engine/ecs/System.h"
#include "engine/math/Random.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/DamageComponents.h"
#include "game/ground/combat/HealthComponents.h"

#include <optional>

namespace Orvane
{

/// Ages the timed stat modifiers of every damageable entity.
class DamageBufferSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    DamageBufferSystem();

private:
    void OnUpdate() override;

    Engine::Query<DamageParamBufElement, DefendParamBufElement, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

/// Recomputes the current attack and defence values from the base values and the live modifiers.
class DamageCalculateSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    DamageCalculateSystem();

    static DamageParamComponent Attack(const DamageBaseComponent& base,
                                       const Engine::Buffer<DamageParamBufElement>& buffer);
    static DefendParamComponent Defend(const DefendBaseComponent& base,
                                       const Engine::Buffer<DefendParamBufElement>& buffer);

private:
    void OnUpdate() override;

    Engine::Query<DamageParamComponent, DefendParamComponent, const DamageBaseComponent,
                  const DefendBaseComponent, const DamageParamBufElement, const DefendParamBufElement, InPlay>
        m_Query{*this, Engine::Required};
};

/// Turns each pending hit into health events and status payloads on its target, through the end-of-simulation
/// command buffer, and empties the hit list. Runs only while an attribute table exists.
class DamageSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    static constexpr float mc_Amplification = 10000.0f;

    DamageSystem();

    /// One health change that a hit makes, before it is addressed.
    struct Amount
    {
        bool critical = false;
        std::int32_t value = 0;
    };

    /// The damage of `attack` against `defend`, scaled by `multiplier`; draws from `random` as needed.
    static Amount Damage(const DamageParamComponent& attack, const DefendParamComponent& defend,
                         float multiplier, Engine::Xorshift& random);
    static Amount Heal(const DamageParamComponent& attack, Engine::Xorshift& random);

private:
    void OnUpdate() override;

    Engine::Query<const DefendParamComponent, DamageBufElement, InPlay, Engine::Absent<IgnoreDamageTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<const AttributeBlobComponent> m_AttributeQuery{*this, Engine::Required};
};

/// Drops, at the end of the frame, the modifiers that have run out.
class DamageBufferClearSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<DamageParamBufElement, DefendParamBufElement, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
