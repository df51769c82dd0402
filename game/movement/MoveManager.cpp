#include "game/movement/MoveManager.h"

#include "game/core/access/EntityCommonSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

/// A fraction of the path: clamped to [0, 1], and 1 for a value that is not a number.
float PathFraction(float value)
{
    return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

// The command-buffer and entity-manager forms share these bodies: both targets add, set and switch alike.

template <class Target>
void BornSwing(Target& target, Entity entity, const Engine::Quaternion& baseRot, float speed, float angle)
{
    if (speed > 0.0f && angle > 0.0f)
        target.Add(entity, MoveSwingComponent{0.0f, angle * mc_DegreesToRadians, speed, baseRot});
}

template <class Target>
void BornBounce(Target& target, Entity entity, const Engine::Vector2& locateWH,
                const Engine::Vector3& velocity, bool move)
{
    target.Add(entity, MoveBounceComponent{.percentWH = locateWH,
                                           .direction = {Sign(velocity.x), Sign(velocity.y)},
                                           .velocity = glm::abs(velocity)});
    target.template Add<MoveLocationRangeTag>(entity);
    target.template SetEnabled<MoveLocationRangeTag>(entity, move);
    if (move)
        target.template Add<MoveBounceTag>(entity);
}

template <class Target>
void BornFlight(Target& target, Entity entity, float arcHeight, float speed, const Engine::Vector3& startPos,
                const Engine::Vector3& endPos)
{
    target.Add(entity, MoveFlightComponent{arcHeight, 0.0f, speed, startPos, endPos});
    target.template Add<MoveFlightTag>(entity);
}

template <class Target>
void BornRandomPoint(Target& target, Entity entity, float interval, bool move)
{
    target.Add(entity, MoveRandomPointComponent{0.0f, interval, Engine::Vector3(0.0f)});
    target.template Add<MoveRandomPointTag>(entity);
    target.template SetEnabled<MoveRandomPointTag>(entity, move);
}

template <class Target>
void BornRandomLinear(Target& target, Entity entity, const MoveManager::RandomLinearParameter& parameter)
{
    target.Add(entity, MoveRandomLinearComponent{.idle = true,
                                                 .findAxis = parameter.findAxis,
                                                 .idleAnimID = parameter.idleAnimID,
                                                 .moveAnimID = parameter.moveAnimID,
                                                 .locateCount = parameter.locateCount,
                                                 .idleInterval = parameter.idleInterval,
                                                 .turnInterval = parameter.turnInterval,
                                                 .estimatedTime = 1.0f,
                                                 .distanceSq = parameter.distance * parameter.distance,
                                                 .locateWH = parameter.locateWH,
                                                 .findRangeZ = parameter.rangeZ});
    target.template Add<MoveRandomLinearTag>(entity);
    target.template Add<MoveLocationRangeTag>(entity);
    target.template SetEnabled<MoveRandomLinearTag>(entity, false);
    target.template SetEnabled<MoveLocationRangeTag>(entity, parameter.move);
}

template <class Target>
void BornLeader(Target& target, Entity entity, const MoveManager::LeaderParameter& parameter)
{
    if (!(parameter.speed > 0.0f))
        return;
    const float totalTime = glm::length(parameter.endPos - parameter.startPos) / parameter.speed;
    target.Add(entity,
               MovePathComponent{parameter.mode, parameter.entryDir, parameter.exitDir, parameter.speed, 0.0f,
                                 totalTime, PathFraction(parameter.hoverStartTime),
                                 PathFraction(parameter.hoverDuration), parameter.amplitude,
                                 parameter.frequency, parameter.startPos, parameter.endPos});
    target.template Add<MoveLeaderTag>(entity);
}

template <class Target>
void BornFollower(Target& target, Entity entity, Entity leader, const Engine::Vector3& offset)
{
    if (leader == Entity{})
        return;
    target.Add(entity, MoveFollowComponent{leader, offset});
    target.template Add<MoveFollowerTag>(entity);
}

template <class Target>
void BornTarget(Target& target, Entity entity, float reachedDistance, bool turn, bool move)
{
    target.Add(entity, MoveTargetComponent{turn, reachedDistance * reachedDistance});
    target.template Add<MoveTargetTag>(entity);
    target.template SetEnabled<MoveTargetTag>(entity, move);
}

} // namespace

void MoveManager::Born(const CommandBuffer& commands, Entity entity)
{
    commands.Add(entity, MovableComponent{false});
}

void MoveManager::Born(EntityManager& entities, Entity entity)
{
    entities.Add(entity, MovableComponent{false});
}

void MoveManager::MovableOn(Entity entity)
{
    EntityCommonSystem::AddComponent(entity, MovableComponent{true});
}

void MoveManager::MovableOff(Entity entity)
{
    EntityCommonSystem::AddComponent(entity, MovableComponent{false});
}

void MoveManager::BornCommon(const CommandBuffer& commands, Entity entity, const Engine::Vector3& direction)
{
    commands.Add(entity, MoveCommonComponent{direction});
}

void MoveManager::BornCommon(EntityManager& entities, Entity entity, const Engine::Vector3& direction)
{
    entities.Add(entity, MoveCommonComponent{direction});
}

void MoveManager::BornSwing(const CommandBuffer& commands, Entity entity, const Engine::Quaternion& baseRot,
                            float speed, float angle)
{
    Orvane::BornSwing(commands, entity, baseRot, speed, angle);
}

void MoveManager::BornSwing(EntityManager& entities, Entity entity, const Engine::Quaternion& baseRot,
                            float speed, float angle)
{
    Orvane::BornSwing(entities, entity, baseRot, speed, angle);
}

void MoveManager::BornDirection(const CommandBuffer& commands, Entity entity,
                                const Engine::Vector3& direction)
{
    commands.Add(entity, MoveDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornDirection(EntityManager& entities, Entity entity, const Engine::Vector3& direction)
{
    entities.Add(entity, MoveDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornDirection(const CommandBuffer& commands, Entity entity,
                                const Engine::Vector2& direction)
{
    commands.Add(entity, Move2DDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornDirection(EntityManager& entities, Entity entity, const Engine::Vector2& direction)
{
    entities.Add(entity, Move2DDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornArc(const CommandBuffer& commands, Entity entity, MoveArcMode mode, float curve,
                          float duration, const Engine::Vector3& startPos, const Engine::Vector3& endPos)
{
    commands.Add(entity, MoveArcComponent{false, mode, curve, duration, 0.0f, startPos, endPos});
}

void MoveManager::BornArc(EntityManager& entities, Entity entity, MoveArcMode mode, float curve,
                          float duration, const Engine::Vector3& startPos, const Engine::Vector3& endPos)
{
    entities.Add(entity, MoveArcComponent{false, mode, curve, duration, 0.0f, startPos, endPos});
}

void MoveManager::BornBounce(const CommandBuffer& commands, Entity entity, const Engine::Vector2& locateWH,
                             const Engine::Vector3& velocity, bool move)
{
    Orvane::BornBounce(commands, entity, locateWH, velocity, move);
}

void MoveManager::BornBounce(EntityManager& entities, Entity entity, const Engine::Vector2& locateWH,
                             const Engine::Vector3& velocity, bool move)
{
    Orvane::BornBounce(entities, entity, locateWH, velocity, move);
}

void MoveManager::BornFlight(const CommandBuffer& commands, Entity entity, float arcHeight, float speed,
                             const Engine::Vector3& startPos, const Engine::Vector3& endPos)
{
    Orvane::BornFlight(commands, entity, arcHeight, speed, startPos, endPos);
}

void MoveManager::BornFlight(EntityManager& entities, Entity entity, float arcHeight, float speed,
                             const Engine::Vector3& startPos, const Engine::Vector3& endPos)
{
    Orvane::BornFlight(entities, entity, arcHeight, speed, startPos, endPos);
}

void MoveManager::BornSinusoidal(const CommandBuffer& commands, Entity entity, float amplitude,
                                 float frequency, float phase, const Engine::Vector2& velocity,
                                 const Engine::Vector3& initialPos)
{
    commands.Add(entity, MoveSinusoidalComponent{0.0f, amplitude, frequency, phase, velocity, initialPos});
}

void MoveManager::BornSinusoidal(EntityManager& entities, Entity entity, float amplitude, float frequency,
                                 float phase, const Engine::Vector2& velocity,
                                 const Engine::Vector3& initialPos)
{
    entities.Add(entity, MoveSinusoidalComponent{0.0f, amplitude, frequency, phase, velocity, initialPos});
}

void MoveManager::BornOrbit(const CommandBuffer& commands, Entity entity, bool clockwise, float speed,
                            float radius, const Engine::Vector3& center)
{
    commands.Add(entity, MoveOrbitComponent{clockwise, speed, radius, 0.0f, center});
}

void MoveManager::BornOrbit(EntityManager& entities, Entity entity, bool clockwise, float speed, float radius,
                            const Engine::Vector3& center)
{
    entities.Add(entity, MoveOrbitComponent{clockwise, speed, radius, 0.0f, center});
}

void MoveManager::BornRandomPoint(const CommandBuffer& commands, Entity entity, float interval, bool move)
{
    Orvane::BornRandomPoint(commands, entity, interval, move);
}

void MoveManager::BornRandomPoint(EntityManager& entities, Entity entity, float interval, bool move)
{
    Orvane::BornRandomPoint(entities, entity, interval, move);
}

void MoveManager::BornRandomLinear(const CommandBuffer& commands, Entity entity,
                                   const RandomLinearParameter& parameter)
{
    Orvane::BornRandomLinear(commands, entity, parameter);
}

void MoveManager::BornRandomLinear(EntityManager& entities, Entity entity,
                                   const RandomLinearParameter& parameter)
{
    Orvane::BornRandomLinear(entities, entity, parameter);
}

void MoveManager::BornLeader(const CommandBuffer& commands, Entity entity, const LeaderParameter& parameter)
{
    Orvane::BornLeader(commands, entity, parameter);
}

void MoveManager::BornLeader(EntityManager& entities, Entity entity, const LeaderParameter& parameter)
{
    Orvane::BornLeader(entities, entity, parameter);
}

void MoveManager::BornFollower(const CommandBuffer& commands, Entity entity, Entity leader,
                               const Engine::Vector3& offset)
{
    Orvane::BornFollower(commands, entity, leader, offset);
}

void MoveManager::BornFollower(EntityManager& entities, Entity entity, Entity leader,
                               const Engine::Vector3& offset)
{
    Orvane::BornFollower(entities, entity, leader, offset);
}

void MoveManager::BornTarget(const CommandBuffer& commands, Entity entity, float reachedDistance, bool turn,
                             bool move)
{
    Orvane::BornTarget(commands, entity, reachedDistance, turn, move);
}

void MoveManager::BornTarget(EntityManager& entities, Entity entity, float reachedDistance, bool turn,
                             bool move)
{
    Orvane::BornTarget(entities, entity, reachedDistance, turn, move);
}

} // namespace Orvane
