#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/movement/MoveComponents.h"
#include "game/movement/SpeedComponent.h"

namespace Orvane
{

/// Moves each entity along its direction, or along its common heading when it has one, at its current move
/// speed. A speed of 0 or below, or an exactly zero heading, moves nothing.
class MoveDirectionSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, const MoveDirectionComponent& directionData,
                     const MoveCommonComponent* commonData, const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const MoveDirectionComponent, const SpeedComponent, Engine::LocalTransform,
                  Engine::Without<RemoveTag, DieTag, IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Moves each entity along its own forward axis at its current move speed, when that is above 0.
class MoveForwardSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveForwardTag, const SpeedComponent, Engine::LocalTransform,
                  Engine::Without<RemoveTag, DieTag, IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Moves each entity forward at its current move speed, whatever its sign, and changes its base move speed
/// every step while the result stays above 0. Dying entities keep moving. The game-logic module creates it.
class MoveLinearSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, SpeedComponent& speedData,
                     const MoveLinearComponent& moveData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const MoveLinearComponent, SpeedComponent, Engine::LocalTransform,
                  Engine::Without<RemoveTag, IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
