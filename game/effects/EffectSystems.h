#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/effects/EffectComponents.h"

namespace Orvane
{

/// Gives each opposing entity that a team effect's trigger touches one hit with the effect's payload, spends
/// the effect's pierce on it and releases the effect when none is left. A target is hit again once the
/// effect's memory of it has run out.
class EffectCollisionSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const StatefulTriggerEvent, const Engine::LocalToWorld, const EffectComponent,
                  CollisionBufElement, EffectParamComponent, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Adds up the distance that each limited entity travels, frame by frame, and releases it when the sum
/// reaches its limit.
class EffectDistanceSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Movement of at most this much on every axis is not counted.
    static constexpr float Epsilon = 0.00001f;

private:
    void OnUpdate() override;

    Engine::Query<EffectDistanceComponent, const Engine::LocalToWorld, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
