#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/AnimComponents.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/grid/PathMoveTag.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "game/ground/targets/TargetComponent.h"

#include <cstdint>
#include <optional>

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

    Engine::Query<const MoveDirectionComponent, const SpeedComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag>>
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

    Engine::Query<MoveForwardTag, const SpeedComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag>>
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

/// Moves each entity in the plane along its planar direction, or the planar part of its common heading, at
/// exactly its current move speed.
class Move2DDirectionSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, const Move2DDirectionComponent& directionData,
                     const MoveCommonComponent* commonData, const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const Move2DDirectionComponent, const SpeedComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Turns each entity whose planar turn is asked for to face along its planar direction, about z, once.
class Move2DTurnSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    /// The direction of the unrotated facing.
    static constexpr Engine::Vector2 ms_Right{1.0f, 0.0f};

    /// The rotation about z that takes `defaultDir` to `direction`.
    static Engine::Quaternion TurnRotation(const Engine::Vector2& defaultDir,
                                           const Engine::Vector2& direction);

private:
    void OnUpdate() override;

    Engine::Query<const Move2DDirectionComponent, Move2DTurnTag, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Carries each entity along a quadratic curve to its end point, on a clock that its move speed runs.
/// Dying entities finish their arc.
class MoveArcSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        static Engine::Vector3 CalculateControlPoint(MoveArcMode mode, const Engine::Vector3& start,
                                                     const Engine::Vector3& end, float curve);

        void Execute(Engine::LocalTransform& transform, MoveArcComponent& moveData,
                     const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveArcComponent, const SpeedComponent, Engine::LocalTransform,
                  Engine::Without<RemoveTag, IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Carries each flying entity along a parabolic hop and ends the flight on landing. Dying entities finish
/// their flight. The game-logic module creates it.
class MoveFlightSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        /// True when the flight has landed.
        bool Execute(Engine::LocalTransform& transform, MoveFlightComponent& moveData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveFlightTag, MoveFlightComponent, Engine::LocalTransform,
                  Engine::Without<RemoveTag, IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Turns each homing entity towards its target, or where it will meet it, and moves it forward. The
/// game-logic module creates it.
class MoveGuideSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct PursueJob
    {
        Engine::Lookup<const Engine::LocalToWorld> worldLookup;
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, MoveGuideComponent& moveData,
                     const TargetComponent& targetData, const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveGuideComponent, const TargetComponent, const SpeedComponent, Engine::LocalTransform,
                  InPlay, Engine::Without<IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Swings each entity to and fro about the axis normal to the play field, between plus and minus its limit.
class MoveSwingSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct SwingJob
    {
        AxisPair axis = AxisPair::XY;
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, MoveSwingComponent& moveData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveSwingComponent, Engine::LocalTransform, InPlay, Engine::Without<IgnoreMoveTag>> m_Query{
        *this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Turns each entity smoothly towards its wanted facing at its current turn speed.
class MoveTurnSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct TurnJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, const MoveTurnComponent& moveData,
                     const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const MoveTurnComponent, const SpeedComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
};

/// Moves each movable entity straight towards its target in the plane of the play field until it is within
/// its reach, turning it to face the way when asked.
class MoveTargetSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        Engine::Lookup<const Engine::LocalToWorld> worldLookup;
        AxisPair axis = AxisPair::XY;
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, const MoveTargetComponent& moveData,
                     const TargetComponent& targetData, const MovableComponent& movableData,
                     const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveTargetTag, const MoveTargetComponent, const TargetComponent, const MovableComponent,
                  const SpeedComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<PathMoveTag, IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Drifts each entity inside a rectangle of the screen in the x-y plane, turning back at its edges. The
/// rectangle is located once each time that it is asked for. The game-logic module creates it.
class MoveBounceSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::LocalTransform& transform, MoveBounceComponent& moveData) const;
    };

private:
    void OnCreate() override { Require<MoveBounceComponent>(); }
    void OnUpdate() override;

    Engine::Query<MoveLocationRangeTag, const Engine::LocalToWorld, MoveBounceComponent, InPlay,
                  Engine::Without<IgnoreMoveTag, MoveFlightTag>>
        m_LocationQuery{*this};
    Engine::Query<MoveBounceTag, MoveBounceComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag, MoveFlightTag, MoveLocationRangeTag>>
        m_MoveQuery{*this};
    Engine::Query<const CameraComponent> m_CameraQuery{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Circles each entity about its centre in the plane of the play field at its turn speed, on a radius that
/// grows at its own rate. The game-logic module creates it.
class MoveOrbitSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;
        AxisPair axis = AxisPair::XY;

        void Execute(Engine::LocalTransform& transform, MoveOrbitComponent& moveData,
                     const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveOrbitComponent, const SpeedComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Drifts each entity at a constant velocity in the plane of the play field while it bobs on a sine wave
/// along y. It stands still while the world is paused. The game-logic module creates it.
class MoveSinusoidalSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        AxisPair axis = AxisPair::XY;
        float deltaTime = 0.0f;

        void Execute(MoveSinusoidalComponent& moveData, Engine::LocalTransform& transform) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveSinusoidalComponent, Engine::LocalTransform, InPlay, Engine::Without<IgnoreMoveTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Flies formation leaders along their paths, marking each for removal when its time is up, and keeps
/// followers at their offsets from their leaders, marking them for removal once the leader is gone.
class MovePathSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<MoveLeaderTag, MovePathComponent, Engine::LocalTransform, Engine::Without<RemoveTag>>
        m_LeaderQuery{*this};
    Engine::Query<MoveFollowerTag, const MoveFollowComponent, Engine::LocalTransform, InPlay,
                  Engine::Without<IgnoreMoveTag>>
        m_FollowerQuery{*this};
};

/// Lets each entity wander: it stands, chooses a destination in a range located once from the camera, turns
/// towards it, walks there, and starts over, asking for its idle and move animations on each change. The
/// game-logic module creates it.
class MoveRandomLinearSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        float deltaTime = 0.0f;
        std::uint32_t seed = 0;

        /// The animation to ask for, or none.
        std::optional<std::uint8_t> Execute(Engine::Entity entity, Engine::LocalTransform& transform,
                                            MoveRandomLinearComponent& moveData,
                                            const SpeedComponent& speedData) const;
    };

private:
    void OnCreate() override { Require<MoveRandomLinearComponent>(); }
    void OnUpdate() override;

    Engine::Query<MoveLocationRangeTag, AnimBufElement, MoveRandomLinearComponent, InPlay,
                  Engine::Without<IgnoreMoveTag, MoveFlightTag, MoveRandomLinearTag>>
        m_LocationQuery{*this};
    Engine::Query<MoveRandomLinearTag, const SpeedComponent, AnimBufElement, MoveRandomLinearComponent,
                  Engine::LocalTransform, InPlay, Engine::Without<IgnoreMoveTag, MoveFlightTag>>
        m_MoveQuery{*this};
    Engine::Query<const CameraComponent> m_CameraQuery{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Drifts each entity in the plane along a direction drawn anew at its interval, turning back 1 unit inside
/// the screen's edges. The game-logic module creates it.
class MoveRandomPointSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct MoveJob
    {
        CameraComponent cameraData;
        CameraOrthoComponent orthoData;
        float deltaTime = 0.0f;
        float offset = 1.0f;
        int screenWidth = 0;
        int screenHeight = 0;
        std::uint32_t seed = 0;

        void Execute(Engine::Entity entity, Engine::LocalTransform& transform,
                     MoveRandomPointComponent& moveData, const SpeedComponent& speedData) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<MoveRandomPointTag, const SpeedComponent, MoveRandomPointComponent, Engine::LocalTransform,
                  InPlay, Engine::Without<IgnoreMoveTag, MoveFlightTag>>
        m_Query{*this, Engine::Required};
    Engine::Query<const CameraComponent> m_CameraQuery{*this, Engine::Required};
    Engine::Query<const CameraOrthoComponent> m_OrthoQuery{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

} // namespace Orvane
