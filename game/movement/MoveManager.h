#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "game/ground/movement/MoveComponents.h"

namespace Orvane
{

/// Gives entities their movement kinds. Each operation records into the caller's command buffer or applies at
/// once through the entity manager, with the same effect in the same order.
class MoveManager final
{
public:
    /// Not movable until switched on.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// Through the entity access facade, effective when it plays back early in the next first group.
    static void MovableOn(Engine::Entity entity);
    static void MovableOff(Engine::Entity entity);
    static void Reset(Engine::Entity entity) { MovableOff(entity); }

    static void BornCommon(Engine::EntityWriterRef writer, Engine::Entity entity,
                           const Engine::Vector3& direction);

    /// Nothing unless both `speed` and `angle` (degrees) are above 0.
    static void BornSwing(Engine::EntityWriterRef writer, Engine::Entity entity,
                          const Engine::Quaternion& baseRot, float speed, float angle);

    /// Stores the direction normalised, or zero when it is too short to normalise.
    static void BornDirection(Engine::EntityWriterRef writer, Engine::Entity entity,
                              const Engine::Vector3& direction);
    static void BornDirection(Engine::EntityWriterRef writer, Engine::Entity entity,
                              const Engine::Vector2& direction);

    static void BornArc(Engine::EntityWriterRef writer, Engine::Entity entity, MoveArcMode mode, float curve,
                        float duration, const Engine::Vector3& startPos, const Engine::Vector3& endPos);

    /// Splits the velocity into speeds and signs; the entity bounces at once only when `move` is set.
    static void BornBounce(Engine::EntityWriterRef writer, Engine::Entity entity,
                           const Engine::Vector2& locateWH, const Engine::Vector3& velocity, bool move);

    static void BornFlight(Engine::EntityWriterRef writer, Engine::Entity entity, float arcHeight,
                           float speed, const Engine::Vector3& startPos, const Engine::Vector3& endPos);

    static void BornSinusoidal(Engine::EntityWriterRef writer, Engine::Entity entity, float amplitude,
                               float frequency, float phase, const Engine::Vector2& velocity,
                               const Engine::Vector3& initialPos);

    static void BornOrbit(Engine::EntityWriterRef writer, Engine::Entity entity, bool clockwise, float speed,
                          float radius, const Engine::Vector3& center);

    static void BornRandomPoint(Engine::EntityWriterRef writer, Engine::Entity entity, float interval,
                                bool move);

    struct RandomLinearParameter
    {
        MovementAxis findAxis = MovementAxis::XYZ;
        std::uint8_t idleAnimID = 0;
        std::uint8_t moveAnimID = 0;
        int locateCount = 0;
        float idleInterval = 0.0f;
        float turnInterval = 0.0f;
        float distance = 0.0f;
        Engine::Vector2 locateWH{0.0f};
        Engine::Vector2 rangeZ{0.0f};
        bool move = false;
    };

    static void BornRandomLinear(Engine::EntityWriterRef writer, Engine::Entity entity,
                                 const RandomLinearParameter& parameter);

    struct LeaderParameter
    {
        MovePathMode mode = MovePathMode::Linear;
        MoveEntryDirection entryDir = MoveEntryDirection::Right;
        MoveExitDirection exitDir = MoveExitDirection::Left;
        float speed = 0.0f;
        float hoverStartTime = 0.0f;
        float hoverDuration = 0.0f;
        float amplitude = 0.0f;
        float frequency = 0.0f;
        Engine::Vector3 startPos{0.0f};
        Engine::Vector3 endPos{0.0f};
    };

    /// Nothing unless `speed` is above 0.
    static void BornLeader(Engine::EntityWriterRef writer, Engine::Entity entity,
                           const LeaderParameter& parameter);

    /// Nothing for a null leader.
    static void BornFollower(Engine::EntityWriterRef writer, Engine::Entity entity, Engine::Entity leader,
                             const Engine::Vector3& offset);

    static void BornTarget(Engine::EntityWriterRef writer, Engine::Entity entity, float reachedDistance,
                           bool turn, bool move);
};

} // namespace Orvane
