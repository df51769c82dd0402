#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/HealthComponents.h"
#include "game/draw/bars/HealthBarComponents.h"
#include "game/draw/systems/DrawHealthBarSystem.h"
#include "game/ground/DieTag.h"
#include "game/ground/GhostTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "kernel/Kernel.h"

#include <unordered_map>

namespace Orvane
{

/// Holds the health mailboxes of the static entity and shows the floating numbers queued in the previous
/// frame. Requests are dropped while their mailbox is missing, and the numbers of a frame without a default
/// effect pool are dropped.
class HealthManageSystem final : public System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    static constexpr int HEALTH_FIGURE_EFFECT = 5000;

    /// Queued when the unique id is not 0 and the limit is above 0.
    void SyncHealth(HealthOwner owner, std::uint32_t uniqueID, std::int32_t current, std::int32_t limit);

    /// Queued when the value is not 0 and the entity is not null.
    void AdjustHealth(Entity adjustEntity, HealthAdjustType adjustType, std::int32_t adjustValue);

private:
    void OnUpdate() override;

    Query<HealthFigureBufElement> m_FigureQuery{*this, Required};
    Query<StaticParamComponent> m_ParamQuery{*this, Required};
};

/// Writes the server's health values into the entities with those unique ids, at the end of the simulation
/// step, so that they win over this frame's local changes. A current value below 1 becomes 0 and switches the
/// zero tag on.
class HealthServerSystem final : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// An entity in the frame's lookup and the health it had.
    struct HealthEntity
    {
        Entity entity;
        HealthComponent health;
    };

private:
    void OnUpdate() override;

    Query<const HealthComponent, const UniqueIDComponent, Without<RemoveTag, DieTag>> m_HealthQuery{*this,
                                                                                                    Required};
    Query<HealthServerBufElement> m_ServerQuery{*this, Required};
    std::unordered_map<std::uint32_t, HealthEntity> m_Lookup;
};

/// Shows and fills each entity's instanced health bar from its health: shown below the effective limit, or
/// full when the entity shows its bar at full health.
class HealthBarSystem final : public System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct BarState
    {
        bool show = false;
        float progress = 1.0f;
    };

    /// Not clamped: health above the limit is full, negative health gives a negative fraction.
    static BarState State(const HealthComponent& health, const HealthCommonComponent& common);

private:
    void OnUpdate() override;

    Query<const HealthComponent, const HealthCommonComponent, DrawHealthBarComponent,
          Without<RemoveTag, GhostTag>>
        m_Query{*this, Required};
};

/// Shows and fills the mesh bars among each owner's children by the rule of `HealthBarSystem`. It runs before
/// the frame's health changes, so the mesh bars show the health of the frame before. Only the game-logic
/// module makes it.
class HealthUISystem final : public System
{
public:
    using UpdateInGroup = SyncShaderGroup;

private:
    void OnUpdate() override;

    Query<HealthUITag, const HealthComponent, const HealthCommonComponent, const Buffer<Child>,
          Without<RemoveTag, GhostTag>>
        m_Query{*this, Required};
    Lookup<HPropertyHealthComponent> m_Fills{Entities()};
    Lookup<HPropertyShowComponent> m_Shows{Entities()};
};

} // namespace Orvane
