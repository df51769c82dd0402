#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/combat/HealthComponent.h"
#include "kernel/ui/widgets/HealthAdjustType.h"

#include <cstdint>

namespace Orvane
{

/// The owner kind of a server health entry.
enum class HealthOwner : std::int32_t
{
    Player = 0,
    Building = 1,
    Hero = 2,
    Soldier = 3,
    Monster = 4,
    Robot = 5,
};
ORVANE_ENUM(HealthOwner, Player, Building, Hero, Soldier, Monster, Robot)

/// Modifiers of the base limit and heal bonus: limit = `limitRate` × limit + `limitFix`.
struct HealthCommonComponent
{
    float limitRate = 1.0f;
    float limitFix = 0.0f;
    float healRate = 1.0f;
    float healFix = 0.0f;

    float EffectiveLimit(std::int32_t limit) const
    {
        return limitRate * static_cast<float>(limit) + limitFix;
    }
};

/// Steady health loss: `decline` points every `interval` seconds.
struct HealthDeclineComponent
{
    std::int32_t decline = 0;
    float interval = 0.0f;
    float time = 0.0f;
};

/// Switched on when current health reaches zero; only a reset switches it off.
struct HealthZeroTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Switched on while steady loss runs.
struct HealthDeclineTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The server owns the entity's health: its events are reported, never applied here.
struct HealthSendTag
{
};

/// One pending health change of an entity.
struct HealthEventBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    HealthAdjustType adjustType = HealthAdjustType::Damage;
    std::int32_t adjustValue = 0;
    std::int32_t classifyID = 0; ///< -1 for an adjustment.
    std::uint32_t uniqueID = 0;
    std::uint32_t userID = 0;
    Engine::Entity origin;

    template <class Visit>
    void VisitEntities(Visit visit)
    {
        visit(origin);
    }
};

/// One server health value, in the static entity's mailbox.
struct HealthServerBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    HealthOwner owner = HealthOwner::Player;
    std::uint32_t uniqueID = 0;
    std::int32_t current = 0;
    std::int32_t limit = 0;
};

/// One floating number to show, in the static entity's mailbox.
struct HealthFigureBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    HealthAdjustType adjustType = HealthAdjustType::Damage;
    std::int32_t adjustValue = 0;
    Engine::Vector3 position{0.0f};
};

/// One health adjustment request, in the static entity's mailbox.
struct HealthAdjustBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    HealthAdjustType adjustType = HealthAdjustType::Damage;
    std::int32_t adjustValue = 0;
    Engine::Entity entity;

    template <class Visit>
    void VisitEntities(Visit visit)
    {
        visit(entity);
    }
};

} // namespace Orvane
