#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/ground/tool/ToolMoveTag.h"
#include "game/movement/OscillationComponents.h"

namespace Orvane
{

/// Moves each oscillating entity towards its present end point at its current move speed, and turns it
/// round there. It also sets prepared entities going and asks oscillating ones to reset, at once.
class OscillationSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, OscillationComponent& moveData,
                     const SpeedComponent& speedData) const;
    };

    /// Every entity with an oscillation and neither tag nor removal starts oscillating.
    void Oscillating();

    /// Every oscillating entity without a pending reset gets one.
    void Reset();

private:
    void OnUpdate() override;

    Engine::Query<OscillationTag, const SpeedComponent, OscillationComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag, ToolMoveTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<OscillationTag, const OscillationComponent, Engine::Without<RemoveTag, OscillationResetTag>>
        m_ResetQuery{*this};
    Engine::Query<const OscillationComponent, Engine::Without<RemoveTag, OscillationTag>> m_PrepareQuery{
        *this};
};

/// Puts each entity whose reset is pending back at its initial position, heading for its first end point,
/// and stops it. It runs whatever the time step.
class OscillationResetSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    OscillationResetSystem() { UpdateAfter<OscillationSystem>(); }

private:
    void OnUpdate() override;

    Engine::Query<OscillationTag, OscillationResetTag, const TransformInitialComponent,
                  Engine::LocalTransform, OscillationComponent, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
