/*
 * Attaches the component, and where one is needed the tag, that makes an entity move in a given
 * way; the movement systems do the moving later. Simple kinds are written straight to the writer,
 * while kinds with conditions, derived values or tags go through the templates in the unnamed
 * namespace. Those templates square distances, convert degrees and work out travel times once at
 * birth, so that the systems need not do it on each step. A tag that can be switched is added
 * first and set on or off afterwards. Once an entity is born, its movable flag is changed through
 * EntityCommonSystem instead of a writer.
 */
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
    // The explicit test is needed because a value that is not a number fails both comparisons
    // inside std::clamp and would come back unchanged.
    return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

// Zero counts as positive, so an axis without speed still gets a direction of 1 and not 0. A
// velocity of (-3, 0) gives the signs (-1, 1).
float Sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

// The command-buffer and entity-manager forms share these bodies: both targets add, set and switch alike.

template <class Target>
void BornSwing(Target& target, Entity entity, const Engine::Quaternion& baseRot, float speed, float angle)
{
    // An angle of 90 is stored as about 1.571, since MoveSwingSystem works in radians. The swing
    // starts at 0, the middle of its range, and goes to the positive side first.
    if (speed > 0.0f && angle > 0.0f)
        target.Add(entity, MoveSwingComponent{0.0f, angle * mc_DegreesToRadians, speed, baseRot});
}

template <class Target>
void BornBounce(Target& target, Entity entity, const Engine::Vector2& locateWH,
                const Engine::Vector3& velocity, bool move)
{
    // Speed and sign are kept apart so that MoveBounceSystem can turn the entity round by writing
    // the sign alone.
    target.Add(entity, MoveBounceComponent{.percentWH = locateWH,
                                           .direction = {Sign(velocity.x), Sign(velocity.y)},
                                           .velocity = glm::abs(velocity)});
    target.template Add<MoveLocationRangeTag>(entity);
    // An enabled range tag asks for the boundary to be worked out, and MoveBounceSystem switches
    // it off once that is done. With `move` false this tag is present but off, and MoveBounceTag
    // is not added at all.
    target.template SetEnabled<MoveLocationRangeTag>(entity, move);
    if (move)
        target.template Add<MoveBounceTag>(entity);
}

template <class Target>
void BornFlight(Target& target, Entity entity, float arcHeight, float speed, const Engine::Vector3& startPos,
                const Engine::Vector3& endPos)
{
    // The second value is the progress, which starts at 0. `speed` is a share of the path per
    // second, not a distance: 0.5 takes two seconds however far apart the ends are.
    target.Add(entity, MoveFlightComponent{arcHeight, 0.0f, speed, startPos, endPos});
    target.template Add<MoveFlightTag>(entity);
}

template <class Target>
void BornRandomPoint(Target& target, Entity entity, float interval, bool move)
{
    // The heading starts at zero, so the entity does not travel until the first interval has run
    // out and MoveRandomPointSystem draws a direction.
    target.Add(entity, MoveRandomPointComponent{0.0f, interval, Engine::Vector3(0.0f)});
    target.template Add<MoveRandomPointTag>(entity);
    target.template SetEnabled<MoveRandomPointTag>(entity, move);
}

template <class Target>
void BornRandomLinear(Target& target, Entity entity, const MoveManager::RandomLinearParameter& parameter)
{
    // `estimatedTime` starts at 1 and not 0, because MoveRandomLinearSystem compares the leg's
    // clock with it and divides by it.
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
    // The wander tag starts off whatever `move` says, because the boundary must be located before
    // a destination is chosen. MoveRandomLinearSystem turns it on after handling the range tag, so
    // enabling the range tag is what sets the wanderer going.
    target.template SetEnabled<MoveRandomLinearTag>(entity, false);
    target.template SetEnabled<MoveLocationRangeTag>(entity, parameter.move);
}

template <class Target>
void BornLeader(Target& target, Entity entity, const MoveManager::LeaderParameter& parameter)
{
    // Written as a negated comparison so that a speed that is not a number is refused along with
    // zero and negative ones; the division below relies on it.
    if (!(parameter.speed > 0.0f))
        return;
    // Twelve units at speed 4 give three seconds. Equal start and end points give 0, and
    // MovePathSystem then enables RemoveTag on the leader's first step.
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
    // Squared because MoveTargetSystem compares it with a squared length: a distance of 2 is
    // stored as 4, and the test needs no root.
    target.Add(entity, MoveTargetComponent{turn, reachedDistance * reachedDistance});
    target.template Add<MoveTargetTag>(entity);
    target.template SetEnabled<MoveTargetTag>(entity, move);
}

} // namespace

void MoveManager::Born(EntityWriterRef writer, Entity entity)
{
    writer.Add(entity, MovableComponent{false});
}

void MoveManager::MovableOn(Entity entity)
{
    // Adds the whole component again with the new value instead of editing the one given by Born.
    EntityCommonSystem::AddComponent(entity, MovableComponent{true});
}

void MoveManager::MovableOff(Entity entity)
{
    EntityCommonSystem::AddComponent(entity, MovableComponent{false});
}

void MoveManager::BornCommon(EntityWriterRef writer, Entity entity, const Engine::Vector3& direction)
{
    // The length is kept: MoveDirectionSystem multiplies by it, so (0, 2, 0) doubles the speed,
    // while Move2DDirectionSystem takes x and y alone and normalises them.
    writer.Add(entity, MoveCommonComponent{direction});
}

void MoveManager::BornSwing(EntityWriterRef writer, Entity entity, const Engine::Quaternion& baseRot,
                            float speed, float angle)
{
    // The namespace has to be spelled out, here and in the forwarding calls below: inside the
    // class the plain name finds the member function and hides the template.
    Orvane::BornSwing(writer, entity, baseRot, speed, angle);
}

void MoveManager::BornDirection(EntityWriterRef writer, Entity entity, const Engine::Vector3& direction)
{
    writer.Add(entity, MoveDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornDirection(EntityWriterRef writer, Entity entity, const Engine::Vector2& direction)
{
    writer.Add(entity, Move2DDirectionComponent{Engine::NormalizeSafe(direction)});
}

void MoveManager::BornArc(EntityWriterRef writer, Entity entity, MoveArcMode mode, float curve,
                          float duration, const Engine::Vector3& startPos, const Engine::Vector3& endPos)
{
    // `startPos` is provisional, since MoveArcSystem overwrites it with the entity's own position
    // on the first step.
    writer.Add(entity, MoveArcComponent{false, mode, curve, duration, 0.0f, startPos, endPos});
}

void MoveManager::BornBounce(EntityWriterRef writer, Entity entity, const Engine::Vector2& locateWH,
                             const Engine::Vector3& velocity, bool move)
{
    Orvane::BornBounce(writer, entity, locateWH, velocity, move);
}

void MoveManager::BornFlight(EntityWriterRef writer, Entity entity, float arcHeight, float speed,
                             const Engine::Vector3& startPos, const Engine::Vector3& endPos)
{
    Orvane::BornFlight(writer, entity, arcHeight, speed, startPos, endPos);
}

void MoveManager::BornSinusoidal(EntityWriterRef writer, Entity entity, float amplitude, float frequency,
                                 float phase, const Engine::Vector2& velocity,
                                 const Engine::Vector3& initialPos)
{
    writer.Add(entity, MoveSinusoidalComponent{0.0f, amplitude, frequency, phase, velocity, initialPos});
}

void MoveManager::BornOrbit(EntityWriterRef writer, Entity entity, bool clockwise, float speed, float radius,
                            const Engine::Vector3& center)
{
    // `speed` is the change of the radius per second, so 0 keeps a circle. How fast the entity
    // goes round comes from the turn speed in its SpeedComponent.
    writer.Add(entity, MoveOrbitComponent{clockwise, speed, radius, 0.0f, center});
}

void MoveManager::BornRandomPoint(EntityWriterRef writer, Entity entity, float interval, bool move)
{
    Orvane::BornRandomPoint(writer, entity, interval, move);
}

void MoveManager::BornRandomLinear(EntityWriterRef writer, Entity entity,
                                   const RandomLinearParameter& parameter)
{
    Orvane::BornRandomLinear(writer, entity, parameter);
}

void MoveManager::BornLeader(EntityWriterRef writer, Entity entity, const LeaderParameter& parameter)
{
    Orvane::BornLeader(writer, entity, parameter);
}

void MoveManager::BornFollower(EntityWriterRef writer, Entity entity, Entity leader,
                               const Engine::Vector3& offset)
{
    Orvane::BornFollower(writer, entity, leader, offset);
}

void MoveManager::BornTarget(EntityWriterRef writer, Entity entity, float reachedDistance, bool turn,
                             bool move)
{
    Orvane::BornTarget(writer, entity, reachedDistance, turn, move);
}

} // namespace Orvane
