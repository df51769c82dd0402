#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/GhostTag.h"
#include "game/ground/HealthBarComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HealthComponents.h"

namespace Orvane
{

/// Shows and fills each entity's instanced health bar from its health: shown below the effective limit, or
/// full when the entity shows its bar at full health.
class HealthBarSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    HealthBarSystem();

    struct BarState
    {
        bool show = false;
        float progress = 1.0f;
    };

    /// Not clamped: health above the limit is full, negative health gives a negative fraction.
    static BarState State(const HealthComponent& health, const HealthCommonComponent& common);

private:
    void OnUpdate() override;

    Engine::Query<const HealthComponent, const HealthCommonComponent, DrawHealthBarComponent,
                  Engine::Without<RemoveTag, GhostTag>>
        m_Query{*this, Engine::Required};
};

/// Shows and fills the mesh bars among each owner's children by the rule of `HealthBarSystem`. It runs before
/// the frame's health changes, so the mesh bars show the health of the frame before. Only the game-logic
/// module makes it.
class HealthUISystem final : public Engine::System
{
public:
    using UpdateInGroup = SyncShaderGroup;

private:
    void OnUpdate() override;

    Engine::Query<HealthUITag, const HealthComponent, const HealthCommonComponent,
                  const Engine::Buffer<Engine::Child>, Engine::Without<RemoveTag, GhostTag>>
        m_Query{*this, Engine::Required};
    Engine::Lookup<HPropertyHealthComponent> m_Fills{Entities()};
    Engine::Lookup<HPropertyShowComponent> m_Shows{Entities()};
};

} // namespace Orvane
