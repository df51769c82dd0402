#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/DizzinessTags.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/movement/SteerComponents.h"
#include "kernel/world/ObstacleManager.h"

#include <span>

namespace Orvane
{

/// Moves every steerable entity along this frame's joystick heading, or along its own heading without one, at
/// its current move speed, keeping it inside the first detection range that the move would leave. Consumes
/// the joystick heading.
class DirectionalSteerSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// The per-entity step, on one worker.
    struct MovementJob
    {
        Engine::Vector3 direction{0.0f};
        std::span<const DetectionSteerBufElement> detections;
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, DirectionalSteerComponent& steer,
                     const SpeedComponent& speed) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const SpeedComponent, Engine::LocalTransform, DirectionalSteerComponent, InPlay,
                  Engine::Without<IgnoreMoveTag, MoveFlightTag, DizzyingTag>>
        m_Query{*this, Engine::Required};
};

/// Keeps the detection ranges: additions and clears act at once, removals at its next update with time
/// passing. The game-logic module creates it; without it the steer manager drops every call.
class SteerDetectionSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    void AddDetection(int id, const ObstacleManager::Range& detection);

    /// Ids of 0 or below are ignored: such ranges go only with a clear.
    void RemoveDetection(int id);

    /// Queued removals stay queued.
    void ClearDetectionBuffer();

private:
    void OnUpdate() override;

    Engine::Query<DetectionSteerBufElement, DetectionRemoveBufElement> m_Query{*this, Engine::Required};
};

/// Outlines every detection range in the debug layer. The game-logic module creates it.
class SteerDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const DetectionSteerBufElement> m_Query{*this, Engine::Required};
};

} // namespace Orvane
