#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/DieComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/effects/EffectDieComponent.h"

namespace Orvane
{

/// Carries out requested deaths (the death animation, and the effect when one is wanted) and counts down the
/// dead that cannot revive, removing each when its time is up.
class Die2DSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnCreate() override { Require<Die2DComponent>(); }
    void OnUpdate() override;

    Engine::Query<const DieTag, Die2DComponent, Engine::Without<RemoveTag, DeadTag>> m_DieQuery{*this};
    Engine::Query<const DeadTag, Die2DComponent, Engine::Without<RemoveTag>,
                  Engine::Absent<DeadInformComponent>>
        m_DeadQuery{*this};
};

/// Shows the death effect of every entity whose effect is due, from the default pool at its position plus
/// the effect's offset. Without a default pool the effects of the frame are dropped; the tags still go off.
class DieEffectSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<const DieEffectTag, const Engine::LocalToWorld, const EffectDieComponent,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Counts down the dead that can revive; at the end it tells whoever asked for the death, then removes or
/// revives the entity.
class DeadInformSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<const DeadTag, const DeadInformComponent, const UniqueIDComponent, Die2DComponent,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
