/*
 * Moves and turns entities on each update according to the movement component they carry. An
 * OnUpdate first leaves when no time has passed or a singleton it needs is absent, then runs its
 * query in parallel, mostly through a small job whose Execute handles one entity. Many kinds take
 * their speed from SpeedComponent, while swing, flight, bounce and the sinusoidal path carry their
 * own. Tag changes, tag removals and animation requests are recorded in the end-of-simulation
 * command buffer, so they take effect after the loops that ask for them. Bouncing and random
 * linear movement need their boundary located before they can run properly.
 */
#include "game/movement/MoveSystems.h"

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "game/core/camera/EntityCameraManager.h"
#include "game/movement/MoveUtils.h"
#include "kernel/core/math/TrajectoryUtils.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

// Local +Z is the forward axis: rotating it by an entity's rotation gives its heading, which
// matches what LookRotation aims at a target.
constexpr Engine::Vector3 mc_Forward{0.0f, 0.0f, 1.0f};
constexpr Engine::Vector3 mc_Up{0.0f, 1.0f, 0.0f};
constexpr float mc_DegreesToRadians = 0.017453292f;
constexpr float mc_RadiansToDegrees = 57.29578f;

/// The point with its coordinate outside the plane taken from `standard`.
Engine::Vector3 InPlane(const Engine::Vector3& position, const Engine::Vector3& standard, AxisPair axis)
{
    // With the XZ pair, the point (5, 9, 2) and the standard (1, 3, 4) give (5, 3, 2). The XYZ
    // pair matches none of the tests and leaves the point as it is.
    return {axis == AxisPair::YZ ? standard.x : position.x, axis == AxisPair::XZ ? standard.y : position.y,
            axis == AxisPair::XY ? standard.z : position.z};
}

/// A fraction clamped to [0, 1]; a value that is not a number counts as 1.
float Fraction(float value)
{
    // The test matters for a duration of 0: zero elapsed over zero is not a number, and std::clamp
    // would pass it on.
    return std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace

void MoveDirectionSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                           const MoveDirectionComponent& directionData,
                                           const MoveCommonComponent* commonData,
                                           const SpeedComponent& speedData) const
{
    const float speed = speedData.currentMove;
    if (!(speed > 0.0f))
        return;
    // The common heading replaces the entity's own and is not added to it. A common heading of
    // zero therefore stops the entity instead of falling back to its own direction.
    const Engine::Vector3 direction = commonData ? commonData->direction : directionData.direction;
    if (direction == Engine::Vector3(0.0f))
        return;
    // The direction is not normalised here, so its length is a factor: length 0.5 at speed 4
    // covers 2 units per second.
    transform.position += direction * speed * deltaTime;
}

void MoveDirectionSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    // `common` is a pointer because the component is optional; it is null for an entity that does
    // not carry one.
    m_Query.ForEachParallel([&job](const MoveDirectionComponent& direction, const SpeedComponent& speed,
                                   Engine::LocalTransform& transform, const MoveCommonComponent* common) {
        job.Execute(transform, direction, common, speed);
    });
}

void MoveForwardSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                         const SpeedComponent& speedData) const
{
    const float speed = speedData.currentMove;
    // A rotated unit axis keeps its length, so the step is the speed times the frame time whatever
    // way the entity faces.
    if (speed > 0.0f)
        transform.position += deltaTime * (speed * (transform.rotation * mc_Forward));
}

void MoveForwardSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([&job](const SpeedComponent& speed, Engine::LocalTransform& transform) {
        job.Execute(transform, speed);
    });
}

void MoveLinearSystem::MoveJob::Execute(Engine::LocalTransform& transform, SpeedComponent& speedData,
                                        const MoveLinearComponent& moveData) const
{
    // The step uses `currentMove`, while the acceleration below changes `baseMove`, so the change
    // does not affect the step just taken.
    transform.position += deltaTime * (speedData.currentMove * (transform.rotation * mc_Forward));
    // A base speed of 5 with an acceleration of -2 goes to 3, then 1, and stays at 1 because the
    // next sum would be -1. Slowing down thus never brings the base speed to zero or turns it
    // negative.
    const float baseMove = speedData.baseMove + moveData.accelerate;
    if (baseMove > 0.0f)
        speedData.baseMove = baseMove;
}

void MoveLinearSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [&job](const MoveLinearComponent& move, SpeedComponent& speed, Engine::LocalTransform& transform) {
            job.Execute(transform, speed, move);
        });
}

void Move2DDirectionSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                             const Move2DDirectionComponent& directionData,
                                             const MoveCommonComponent* commonData,
                                             const SpeedComponent& speedData) const
{
    const float speed = speedData.currentMove;
    // Only x and y of the common heading count, so one that points purely along z stops the entity
    // here.
    const Engine::Vector2 direction = commonData
                                          ? Engine::Vector2(commonData->direction.x, commonData->direction.y)
                                          : directionData.direction;
    if (!(speed > 0.0f) || direction == Engine::Vector2(0.0f))
        return;
    // Normalising makes the heading's length irrelevant, unlike in MoveDirectionSystem: (3, 4) at
    // speed 10 moves 6 along x and 8 along y per second. The position's z is left alone.
    const Engine::Vector3 unit = Engine::NormalizeSafe(Engine::Vector3(direction, 0.0f));
    transform.position.x += unit.x * speed * deltaTime;
    transform.position.y += unit.y * speed * deltaTime;
}

void Move2DDirectionSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([&job](const Move2DDirectionComponent& direction, const SpeedComponent& speed,
                                   Engine::LocalTransform& transform, const MoveCommonComponent* common) {
        job.Execute(transform, direction, common, speed);
    });
}

// Gets the unsigned angle from the dot product and its sign from the cross product, then builds a
// rotation about z. From (1, 0) to (0, -1) the dot is 0, giving 90 degrees, and the cross is -1,
// giving -90. Opposite directions have a cross of 0 and turn by +180.
Engine::Quaternion Move2DTurnSystem::TurnRotation(const Engine::Vector2& defaultDir,
                                                  const Engine::Vector2& direction)
{
    // Multiplying the squared lengths first yields the product of both lengths with a single root.
    const float root = std::sqrt(Engine::LengthSquared(defaultDir) * Engine::LengthSquared(direction));
    float degrees = 0.0f;
    // When either vector is almost zero the angle stays 0 and the result is the identity. The
    // clamp is needed because rounding can push the quotient just past 1, where acos has no
    // result.
    if (!(root < 1e-15f))
        degrees = std::acos(std::clamp(Engine::Dot(defaultDir, direction) / root, -1.0f, 1.0f)) *
                  mc_RadiansToDegrees;
    if (defaultDir.x * direction.y - defaultDir.y * direction.x < 0.0f)
        degrees = -degrees;
    // A quaternion holds the sine and cosine of half the angle.
    const float half = degrees * mc_DegreesToRadians * 0.5f;
    return Engine::MakeQuaternion(0.0f, 0.0f, std::sin(half), std::cos(half));
}

void Move2DTurnSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    // The unturned direction gives the identity too, so that an entity facing elsewhere is turned back.
    const auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&commands](Entity entity, int queryIndex,
                                        const Move2DDirectionComponent& direction,
                                        Engine::LocalTransform& transform) {
        // The whole rotation is replaced, so a tilt about x or y is lost as well.
        transform.rotation = TurnRotation(ms_Right, direction.direction);
        // The turn happens once for each time the tag is enabled. A later change of direction does
        // not show in the rotation until the tag is switched on again.
        commands.SetEnabled<Move2DTurnTag>(queryIndex, entity, false);
    });
}

// Gives the middle control point of a curve with three points. Such a curve passes its control
// point at half the offset, so a `curve` of 4 bows the path by 2 at its midpoint.
Engine::Vector3 MoveArcSystem::MoveJob::CalculateControlPoint(MoveArcMode mode, const Engine::Vector3& start,
                                                              const Engine::Vector3& end, float curve)
{
    const Engine::Vector3 middle = (start + end) * 0.5f;
    switch (mode)
    {
    case MoveArcMode::Vertical:
        return middle + Engine::Vector3(0.0f, curve, 0.0f);
    case MoveArcMode::Horizontal:
    {
        // Turns the chord by a quarter in the XZ plane: a chord along +X with a `curve` of 2
        // shifts the control point by (0, 0, 2), and a negative `curve` bows to the other side. A
        // purely vertical chord has no sideways part, so its path stays straight.
        const Engine::Vector3 normal = Engine::NormalizeSafe(end - start);
        return middle + Engine::Vector3(-normal.z, 0.0f, normal.x) * curve;
    }
    }
    // A mode outside the listed ones gets the midpoint, which makes the path a straight line.
    return middle;
}

void MoveArcSystem::MoveJob::Execute(Engine::LocalTransform& transform, MoveArcComponent& moveData,
                                     const SpeedComponent& speedData) const
{
    if (moveData.arrived)
        return;
    // The curve begins where the entity really is, so there is no jump on the first step. While
    // the move speed is 0 the elapsed time stays 0, and the start keeps following the entity.
    if (moveData.elapsedTime == 0.0f)
        moveData.startPos = transform.position;
    // The clock runs at the move speed, so a duration of 6 at speed 2 lasts three seconds.
    moveData.elapsedTime += deltaTime * speedData.currentMove;
    const Engine::Vector3 control =
        CalculateControlPoint(moveData.mode, moveData.startPos, moveData.endPos, moveData.curve);
    // A duration of 0 gives 1 at once, and the entity lands on the end in its first step.
    const float t = Fraction(moveData.elapsedTime / moveData.duration);
    transform.position =
        TrajectoryUtils::CalculateBezierPoint(moveData.startPos, control, moveData.endPos, t);
    if (t >= 1.0f)
    {
        // The exact end is written so that rounding in the curve leaves no gap. The component
        // stays on the entity, and `arrived` is what keeps later steps from touching the position.
        moveData.arrived = true;
        transform.position = moveData.endPos;
    }
}

void MoveArcSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [&job](MoveArcComponent& arc, const SpeedComponent& speed, Engine::LocalTransform& transform) {
            job.Execute(transform, arc, speed);
        });
}

// Advances along the straight line from start to end and adds height on top. Returns true once the
// progress has reached 1, which tells OnUpdate to end the flight.
bool MoveFlightSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                        MoveFlightComponent& moveData) const
{
    const float progress = std::clamp(moveData.progress + moveData.speed * deltaTime, 0.0f, 1.0f);
    moveData.progress = progress;
    // A parabola that is 0 at both ends and reaches `arcHeight` halfway. With a height of 3,
    // progress 0.25 gives 2.25, progress 0.5 gives 3 and progress 1 gives 0.
    const float height = moveData.arcHeight * 4.0f * (progress - progress * progress);
    transform.position = moveData.startPos + (moveData.endPos - moveData.startPos) * progress;
    transform.position.y += height;
    return moveData.progress >= 1.0f;
}

void MoveFlightSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&job, &commands](Entity entity, int queryIndex, MoveFlightComponent& flight,
                                              Engine::LocalTransform& transform) {
        // The removal is recorded rather than done here, because taking a component off an entity
        // changes the set that the loop is walking. MoveFlightComponent itself stays behind.
        if (job.Execute(transform, flight))
            commands.Remove<MoveFlightTag>(queryIndex, entity);
    });
}

// Turns towards the target if there is one, then flies along the new heading. Losing the target,
// or having no turn speed, ends only the steering: the entity keeps flying straight on.
void MoveGuideSystem::PursueJob::Execute(Engine::LocalTransform& transform, MoveGuideComponent& moveData,
                                         const TargetComponent& targetData,
                                         const SpeedComponent& speedData) const
{
    const Engine::LocalToWorld* const world =
        targetData.entity == Entity{} ? nullptr : worldLookup.Find(targetData.entity);
    if (world && speedData.currentTurn > 0.0f)
    {
        const Engine::Vector3 target = world->Position();
        const Engine::Vector3 self = transform.position;
        const Engine::Vector3 offset = target - self;
        // Inside this distance the entity stops steering and holds its last heading.
        if (Engine::LengthSquared(offset) > moveData.distanceSq)
        {
            bool turn = true;
            Engine::Vector3 aim = offset;
            if (moveData.guideMode == MovementGuide::Predictive)
            {
                // The prediction compares the target's position with the one remembered from
                // before, so `lastPos` may be overwritten only after this call.
                const Engine::Vector3 meeting = TrajectoryUtils::CalculatePredict(
                    self, target, moveData.lastPos, speedData.currentMove, deltaTime);
                moveData.lastPos = target;
                aim = meeting - self;
            }
            else if (moveData.guideMode != MovementGuide::Guided)
                turn = false;
            // A zero aim has no direction to look along, so the rotation is kept. The turn covers
            // a share of the remaining angle: a turn speed of 5 over 0.02 seconds closes a tenth
            // of it, so the turning slows as the aim gets near.
            if (turn && aim != Engine::Vector3(0.0f))
                transform.rotation = Engine::SlerpUnclamped(
                    transform.rotation, Engine::LookRotation(aim, mc_Up), speedData.currentTurn * deltaTime);
        }
    }

    // Runs after the turn, so the step already follows the new rotation.
    if (speedData.currentMove > 0.0f)
        transform.position += deltaTime * (speedData.currentMove * (transform.rotation * mc_Forward));
}

void MoveGuideSystem::OnUpdate()
{
    const PursueJob job{Entities(), Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [&job](MoveGuideComponent& guide, const TargetComponent& target, const SpeedComponent& speed,
               Engine::LocalTransform& transform) { job.Execute(transform, guide, target, speed); });
}

// Moves the angle between minus and plus the limit, reversing at each end, and rebuilds the
// rotation from it.
void MoveSwingSystem::SwingJob::Execute(Engine::LocalTransform& transform, MoveSwingComponent& moveData) const
{
    float angle = moveData.currentAngle + moveData.speed * deltaTime;
    const float limit = std::abs(moveData.limitAngle);
    if (angle > limit)
    {
        // The overshoot is folded back so that the swing loses no travel at the ends: with a limit
        // of 0.5, an angle of 0.6 becomes 0.4 and the speed changes sign. The branch below mirrors
        // this, and -0.6 becomes -0.4.
        angle = limit - (angle - limit);
        moveData.speed = -moveData.speed;
    }
    else if (angle < -limit)
    {
        angle = -limit - (angle + limit);
        moveData.speed = -moveData.speed;
    }
    moveData.currentAngle = angle;

    const float s = std::sin(angle * 0.5f);
    const float c = std::cos(angle * 0.5f);
    Engine::Quaternion swing = Engine::MakeQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    // The swing turns about the axis that stands upright on the movement plane: z for XY, y for XZ
    // and x for YZ. XYZ is treated like XZ.
    switch (axis)
    {
    case AxisPair::XY:
        swing = Engine::MakeQuaternion(0.0f, 0.0f, s, c);
        break;
    case AxisPair::XZ:
    case AxisPair::XYZ:
        swing = Engine::MakeQuaternion(0.0f, s, 0.0f, c);
        break;
    case AxisPair::YZ:
        swing = Engine::MakeQuaternion(s, 0.0f, 0.0f, c);
        break;
    }
    // The swing is applied after the base rotation, so it turns about the fixed axes and not the
    // entity's own. Starting from `baseRot` each time keeps rounding from adding up, and it
    // overwrites any other change to the rotation.
    transform.rotation = swing * moveData.baseRot;
}

void MoveSwingSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    // The swing plane comes from the singleton, so without it nothing swings; the pointer is used
    // right after this test.
    if (!(deltaTime > 0.0f) || !param)
        return;

    const SwingJob job{param->axis, deltaTime};
    m_Query.ForEachParallel([&job](MoveSwingComponent& swing, Engine::LocalTransform& transform) {
        job.Execute(transform, swing);
    });
}

void MoveTurnSystem::TurnJob::Execute(Engine::LocalTransform& transform, const MoveTurnComponent& moveData,
                                      const SpeedComponent& speedData) const
{
    // A zero direction cannot be looked along, so it leaves the rotation as it is.
    if (!(speedData.currentTurn > 0.0f) || moveData.direction == Engine::Vector3(0.0f))
        return;
    transform.rotation =
        Engine::SlerpUnclamped(transform.rotation, Engine::LookRotation(moveData.direction, mc_Up),
                               speedData.currentTurn * deltaTime);
}

void MoveTurnSystem::OnUpdate()
{
    const TurnJob job{Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [&job](const MoveTurnComponent& turn, const SpeedComponent& speed,
               Engine::LocalTransform& transform) { job.Execute(transform, turn, speed); });
}

// Walks towards the target within the movement plane and, if asked, turns to face the way it
// walks. It stands still when it is not movable, has no target, or the target has no world
// position to read.
void MoveTargetSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                        const MoveTargetComponent& moveData,
                                        const TargetComponent& targetData,
                                        const MovableComponent& movableData,
                                        const SpeedComponent& speedData) const
{
    if (!movableData.movable || targetData.entity == Entity{})
        return;
    const Engine::LocalToWorld* const world = worldLookup.Find(targetData.entity);
    if (!world)
        return;

    const Engine::Vector3 origin = transform.position;
    // The target is moved into the walker's own plane first. With the XZ pair a difference in
    // height neither counts towards the distance nor makes the walker climb.
    const Engine::Vector3 offset = InPlane(world->Position(), origin, axis) - origin;
    const float distanceSq = Engine::LengthSquared(offset);
    // The equality matters for a reach of 0: a walker exactly on its target stops here.
    if (distanceSq <= moveData.reachedDistanceSq)
        return;
    // A squared distance too tiny to divide by gives a zero direction, hence no step.
    const Engine::Vector3 direction =
        distanceSq > 1.1754944e-38f ? offset / std::sqrt(distanceSq) : Engine::Vector3(0.0f);
    transform.position += direction * speedData.currentMove * deltaTime;
    // The direction has length 1 or 0 here, so this only filters out the zero case, which
    // LookRotation could not use.
    if (!moveData.turn || !(Engine::LengthSquared(direction) > 0.001f))
        return;
    transform.rotation = Engine::SlerpUnclamped(transform.rotation, Engine::LookRotation(direction, mc_Up),
                                                speedData.currentTurn * deltaTime);
}

void MoveTargetSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!(deltaTime > 0.0f) || !param)
        return;

    const MoveJob job{Entities(), param->axis, deltaTime};
    m_Query.ForEachParallel(
        [&job](const MoveTargetComponent& move, const TargetComponent& target,
               const MovableComponent& movable, const SpeedComponent& speed,
               Engine::LocalTransform& transform) { job.Execute(transform, move, target, movable, speed); });
}

// Moves by speed times sign on x and y, then sets the signs for the next step; z does not change.
void MoveBounceSystem::MoveJob::Execute(Engine::LocalTransform& transform,
                                        MoveBounceComponent& moveData) const
{
    if (moveData.velocity == Engine::Vector3(0.0f))
        return;
    Engine::Vector3& position = transform.position;
    position.x += moveData.velocity.x * deltaTime * moveData.direction.x;
    position.y += moveData.velocity.y * deltaTime * moveData.direction.y;
    // The sign is set and not flipped. An entity that is still past the edge on the next step
    // keeps heading inwards, where flipping would send it out again: with the range (-4, 4), both
    // 4.2 and then 4.1 give -1. The position itself is not pulled back.
    const auto bounce = [](float value, const Engine::Vector2& range, float& direction) {
        if (value <= range.x)
            direction = 1.0f;
        else if (value >= range.y)
            direction = -1.0f;
    };
    bounce(position.x, moveData.boundaryX, moveData.direction.x);
    bounce(position.y, moveData.boundaryY, moveData.direction.y);
}

void MoveBounceSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const int locating = m_LocationQuery.Count();
    const int moving = m_MoveQuery.Count();
    const CameraComponent* const camera = m_CameraQuery.Singleton<CameraComponent>();
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!(deltaTime > 0.0f) || (locating == 0 && moving == 0) || !camera || !param)
        return;

    // Locating comes before moving, so an entity found by both queries already moves within its
    // new boundary in this update.
    if (locating > 0)
    {
        const CameraComponent cameraData = *camera;
        const Engine::Vector3 screenCenter = param->screenCenter;
        const auto commands = EndOfSimulationCommands().Parallel();
        m_LocationQuery.ForEachParallel([&](Entity entity, int queryIndex, const Engine::LocalToWorld& world,
                                            MoveBounceComponent& bounce) {
            // The boundary is taken at the entity's own depth, so it is not recomputed here if z
            // changes later; enabling the range tag again renews it.
            bounce.LocateBoundary(cameraData, screenCenter, world.Position().z);
            commands.SetEnabled<MoveLocationRangeTag>(queryIndex, entity, false);
        });
    }
    if (moving > 0)
    {
        const MoveJob job{deltaTime};
        m_MoveQuery.ForEachParallel([&job](MoveBounceComponent& bounce, Engine::LocalTransform& transform) {
            job.Execute(transform, bounce);
        });
    }
}

void MoveOrbitSystem::MoveJob::Execute(Engine::LocalTransform& transform, MoveOrbitComponent& moveData,
                                       const SpeedComponent& speedData) const
{
    // The radius grows or shrinks by `speed` per second, which turns the circle into a spiral
    // unless it is 0.
    moveData.radius += moveData.speed * deltaTime;
    moveData.currentAngle += speedData.currentTurn * deltaTime;
    const float angle = moveData.currentAngle;
    // Swapping sine and cosine reverses the direction and also moves the starting point. In the XY
    // plane the angle 0 lies at (radius, 0) normally and at (0, radius) when clockwise; a quarter
    // turn later the two have changed places.
    const float p = moveData.clockwise ? std::sin(angle) : std::cos(angle);
    const float q = moveData.clockwise ? std::cos(angle) : std::sin(angle);
    const float u = moveData.radius * p;
    const float v = moveData.radius * q;
    Engine::Vector3 offset{0.0f};
    switch (axis)
    {
    case AxisPair::XY:
        offset = {u, v, 0.0f};
        break;
    case AxisPair::XZ:
        offset = {u, 0.0f, v};
        break;
    case AxisPair::YZ:
        offset = {0.0f, u, v};
        break;
    // Without a single plane there is no circle to draw, so the offset stays zero and the entity
    // sits on the centre.
    case AxisPair::XYZ:
        break;
    }
    // The position is computed afresh from the centre, so whatever else moved the entity is
    // overwritten.
    transform.position = moveData.center + offset;
}

void MoveOrbitSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!(deltaTime > 0.0f) || !param)
        return;

    const MoveJob job{deltaTime, param->axis};
    m_Query.ForEachParallel(
        [&job](MoveOrbitComponent& orbit, const SpeedComponent& speed, Engine::LocalTransform& transform) {
            job.Execute(transform, orbit, speed);
        });
}

void MoveSinusoidalSystem::MoveJob::Execute(MoveSinusoidalComponent& moveData,
                                            Engine::LocalTransform& transform) const
{
    moveData.time += deltaTime;
    const float time = moveData.time;
    const Engine::Vector2 planar = moveData.velocity;
    Engine::Vector3 velocity{0.0f};
    // The two planar speeds go to the two axes of the movement plane, in order; XYZ uses x and z.
    switch (axis)
    {
    case AxisPair::XY:
        velocity = {planar.x, planar.y, 0.0f};
        break;
    case AxisPair::XZ:
    case AxisPair::XYZ:
        velocity = {planar.x, 0.0f, planar.y};
        break;
    case AxisPair::YZ:
        velocity = {0.0f, planar.x, planar.y};
        break;
    }
    // Computed from the initial position and the total time rather than added up step by step, so
    // uneven frame times do not bend the path.
    transform.position = moveData.initialPos + velocity * time;
    // The wave is added to y in every plane, so in XZ it is a bobbing in height. The frequency is
    // in radians per second: about 6.283 gives one full wave each second.
    transform.position.y += moveData.amplitude * std::sin(time * moveData.frequency + moveData.phase);
}

void MoveSinusoidalSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    // A world pause also stops this movement's clock, so it resumes at the same point of the wave
    // without a jump.
    if (!param || param->worldPause)
        return;
    const MoveJob job{param->axis, Time().deltaTime};
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel([&job](MoveSinusoidalComponent& sinusoidal, Engine::LocalTransform& transform) {
        job.Execute(sinusoidal, transform);
    });
}

void MovePathSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const int leaders = m_LeaderQuery.Count();
    const int followers = m_FollowerQuery.Count();
    if (!(deltaTime > 0.0f) || (leaders == 0 && followers == 0))
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    if (leaders > 0)
    {
        m_LeaderQuery.ForEachParallel(
            [&](Entity entity, int queryIndex, MovePathComponent& path, Engine::LocalTransform& transform) {
                path.time += deltaTime;
                // Written this way so that a total time of 0 ends the path on the first step. The
                // leader is only marked through RemoveTag, and its position stays as the previous
                // step left it.
                if (!(path.time < path.totalTime))
                {
                    commands.SetEnabled<RemoveTag>(queryIndex, entity, true);
                    return;
                }
                transform.position = MoveUtils::CalculatePathPosition(path, path.time);
            });
    }
    if (followers > 0)
    {
        const Engine::Lookup<const Engine::LocalToWorld> worldLookup{Entities()};
        m_FollowerQuery.ForEachParallel([&](Entity entity, int queryIndex, const MoveFollowComponent& follow,
                                            Engine::LocalTransform& transform) {
            // Read from the leader's LocalToWorld and not its LocalTransform, since this loop
            // writes LocalTransform itself and a leader may be a follower too.
            const Engine::LocalToWorld* const leader =
                follow.leader == Entity{} ? nullptr : worldLookup.Find(follow.leader);
            // The offset is added along the world axes and does not turn with the leader. Once the
            // leader has no world position to read, the follower is marked for removal as well.
            if (leader)
                transform.position = leader->Position() + follow.offset;
            else
                commands.SetEnabled<RemoveTag>(queryIndex, entity, true);
        });
    }
}

// Runs a cycle of standing, turning towards a new point and walking there. Returns an animation
// only on the step where the state changes, and nothing otherwise, so the same one is not
// requested on each frame.
std::optional<std::uint8_t> MoveRandomLinearSystem::MoveJob::Execute(Entity entity,
                                                                     Engine::LocalTransform& transform,
                                                                     MoveRandomLinearComponent& moveData,
                                                                     const SpeedComponent& speedData) const
{
    const Engine::Vector3 position = transform.position;
    const float speed = speedData.currentMove;
    std::optional<std::uint8_t> anim;

    // A leg from a point to itself, as a new wanderer has, counts as standing where it is.
    if (moveData.moveTime >= moveData.estimatedTime || moveData.origin == moveData.destination)
    {
        if (!moveData.idle)
        {
            moveData.idle = true;
            anim = moveData.idleAnimID;
            // Cleared so that the next leg begins with its turning pause again.
            moveData.turnTime = 0.0f;
        }
        moveData.idleTime += deltaTime;
        if (moveData.idleTime < moveData.idleInterval)
            return anim;
        moveData.idleTime = 0.0f;
        // The seed is shared by the whole update and the entity's index is mixed in, so entities
        // that choose in the same frame draw from their own sequences.
        Engine::Xorshift random = Engine::Xorshift::ForIndex(seed, entity.index);
        const Engine::Vector3 destination = moveData.LocateEligibleDestination(random);
        moveData.SyncDestination(position, destination, speed);
        // Only the choice is made in this step; turning towards the new point starts with the next
        // one.
        return anim;
    }

    const Engine::Vector3 offset = moveData.destination - position;
    if (offset != Engine::Vector3(0.0f))
        transform.rotation = Engine::SlerpUnclamped(
            transform.rotation, Engine::LookRotation(Engine::NormalizeSafe(offset), mc_Up),
            speedData.currentTurn * deltaTime);
    moveData.turnTime += deltaTime;
    // Until the interval has passed the entity turns on the spot. Afterwards the timer stays above
    // it, so the walk goes on and the rotation keeps closing in on the destination.
    if (moveData.turnTime < moveData.turnInterval)
        return anim;
    if (moveData.idle)
    {
        moveData.idle = false;
        anim = moveData.moveAnimID;
    }
    // The leg's clock runs in seconds, so that the walk takes the length over the speed of the choice.
    if (speed > 0.0f)
        moveData.moveTime += deltaTime;
    // The position follows from the share of the leg's time: with an estimate of 4 seconds, a
    // clock of 1 puts the entity a quarter of the way. At speed 0 the clock halts and so does the
    // walk.
    const float t = moveData.moveTime / moveData.estimatedTime;
    transform.position = moveData.origin + (moveData.destination - moveData.origin) * t;
    return anim;
}

void MoveRandomLinearSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const int locating = m_LocationQuery.Count();
    const int moving = m_MoveQuery.Count();
    const CameraComponent* const camera = m_CameraQuery.Singleton<CameraComponent>();
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!(deltaTime > 0.0f) || (locating == 0 && moving == 0) || !camera || !param)
        return;

    const auto commands = EndOfSimulationCommands().Parallel();
    if (locating > 0)
    {
        const CameraComponent cameraData = *camera;
        const Engine::Vector3 screenCenter = param->screenCenter;
        m_LocationQuery.ForEachParallel(
            [&](Entity entity, int queryIndex, MoveRandomLinearComponent& wanderer) {
                wanderer.LocateBoundary(cameraData, screenCenter);
                // Wandering is switched on only after the boundary is known, because destinations
                // are chosen from it. Both switches take effect when the command buffer plays
                // back.
                commands.SetEnabled<MoveRandomLinearTag>(queryIndex, entity, true);
                commands.SetEnabled<MoveLocationRangeTag>(queryIndex, entity, false);
            });
    }
    if (moving > 0)
    {
        const MoveJob job{deltaTime, Engine::Xorshift::SeedFromTime(Time().elapsedTime)};
        m_MoveQuery.ForEachParallel([&](Entity entity, int queryIndex, const SpeedComponent& speed,
                                        MoveRandomLinearComponent& wanderer,
                                        Engine::LocalTransform& transform) {
            // An empty result adds nothing, so the animation buffer grows only when the entity
            // starts or stops walking.
            if (const std::optional<std::uint8_t> anim = job.Execute(entity, transform, wanderer, speed))
                commands.Append(queryIndex, entity, AnimBufElement{false, *anim});
        });
    }
}

// Draws a new heading in the XY plane at each interval, steps along it, and keeps the result
// inside the visible area.
void MoveRandomPointSystem::MoveJob::Execute(Entity entity, Engine::LocalTransform& transform,
                                             MoveRandomPointComponent& moveData,
                                             const SpeedComponent& speedData) const
{
    moveData.time += deltaTime;
    if (moveData.time >= moveData.interval)
    {
        moveData.time = 0.0f;
        Engine::Xorshift random = Engine::Xorshift::ForIndex(seed, entity.index);
        const float angle = random.NextFloat() * 3.1415927f * 2.0f;
        moveData.direction = Engine::NormalizeSafe(Engine::Vector3(std::cos(angle), std::sin(angle), 0.0f));
    }
    const float step = speedData.currentMove * deltaTime;
    Engine::Vector3 position = transform.position + moveData.direction * step;

    // The two opposite screen corners are converted at the entity's own depth on each step, so the
    // limits follow the camera as well as a change of z.
    const Engine::Vector3 a = EntityCameraManager::ScreenToWorld(0.0f, 0.0f, position.z, screenWidth,
                                                                 screenHeight, cameraData, orthoData);
    const Engine::Vector3 b =
        EntityCameraManager::ScreenToWorld(static_cast<float>(screenWidth), static_cast<float>(screenHeight),
                                           position.z, screenWidth, screenHeight, cameraData, orthoData);
    const auto keepInside = [this](float& value, float first, float second, float& direction) {
        // Sorting the corners makes the limits hold whichever way the screen axes run in the
        // world. Corners at -10 and 10 with an offset of 1 allow -9 to 9.
        const float low = std::min(first, second) + offset;
        const float high = std::max(first, second) - offset;
        if (value < low)
        {
            value = low;
            direction = std::abs(direction);
        }
        else if (value > high)
        {
            value = high;
            // At 9.5 with an upper limit of 9 the entity is put back on 9 and its heading is made
            // negative. Setting the sign instead of flipping it keeps a heading that already
            // points inwards.
            direction = -std::abs(direction);
        }
    };
    keepInside(position.x, a.x, b.x, moveData.direction.x);
    keepInside(position.y, a.y, b.y, moveData.direction.y);
    transform.position = position;
}

void MoveRandomPointSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const CameraComponent* const camera = m_CameraQuery.Singleton<CameraComponent>();
    const CameraOrthoComponent* const ortho = m_OrthoQuery.Singleton<CameraOrthoComponent>();
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!(deltaTime > 0.0f) || !camera || !ortho || !param)
        return;

    // The values are matched to the job's fields by position, so their order must follow its
    // declaration. The 1.0f is the margin kept from the screen edges, in world units.
    const MoveJob job{*camera,
                      *ortho,
                      deltaTime,
                      1.0f,
                      param->screenWidth,
                      param->screenHeight,
                      Engine::Xorshift::SeedFromTime(Time().elapsedTime)};
    m_Query.ForEachParallel(
        [&job](Entity entity, const SpeedComponent& speed, MoveRandomPointComponent& point,
               Engine::LocalTransform& transform) { job.Execute(entity, transform, point, speed); });
}

} // namespace Orvane
