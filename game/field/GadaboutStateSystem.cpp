/*
 * Runs the monsters' state machine in two parallel passes. The first serves a pending state
 * switch: it turns off what the old state used, then sets up the new one. The second measures the
 * distance to the target and the path's end, and requests the next switch through the state
 * control or renews a chase path. Component fields are written directly in both passes, while
 * tags, animation entries and the weapon's target go through end-of-simulation commands and so
 * change later than the fields.
 */
#include "game/field/GadaboutStateSystem.h"

#include "game/ground/StaticComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/targets/TargetComponents.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

using State = GadaboutStateID;

constexpr std::int32_t Id(State state)
{
    return static_cast<std::int32_t>(state);
}

/// A cell coordinate as the grid computes it: floored, held within the grid's limit, NaN far outside.
int CellOf(float value)
{
    // 2^30 is exact as a float and fits an int, so the cast below stays defined even for huge or
    // infinite input.
    constexpr float limit = static_cast<float>(1 << 30);
    // NaN has to be caught first: std::clamp would pass it through, and casting it to int is
    // undefined.
    if (std::isnan(value))
        return -(1 << 30);
    return static_cast<int>(std::clamp(std::floor(value), -limit, limit));
}

float DistanceSq(const Vector3& first, const Vector3& second)
{
    const Vector3 d = first - second;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

bool GadaboutStateSystem::SameCell(const Vector3& first, const Vector3& second, const GridComponent& grid)
{
    // Height plays no part. Flooring keeps the cells beside the origin apart: with origin 0 and
    // cell size 2, x = -0.5 lies in cell -1 and x = 0.5 in cell 0, where truncation would put both
    // in 0.
    return CellOf((first.x - grid.origin.x) / grid.cellSize) ==
               CellOf((second.x - grid.origin.x) / grid.cellSize) &&
           CellOf((first.z - grid.origin.z) / grid.cellSize) ==
               CellOf((second.z - grid.origin.z) / grid.cellSize);
}

void GadaboutStateSystem::OnUpdate()
{
    // Written as a negation so that a NaN delta is turned away as well as zero. A switch requested
    // meanwhile stays pending.
    if (!(Time().deltaTime > 0.0f) || (m_ChangeQuery.IsEmpty() && m_UpdateQuery.IsEmpty()))
        return;
    const GridComponent* const gridSingleton = Entities().Singleton<GridComponent>();
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (!gridSingleton || !param)
        return;
    const AxisPair axis = param->axis;
    const GridComponent grid = *gridSingleton;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Lookup<const LocalToWorld> worlds(Entities());
    const Lookup<const DieTag> dying(Entities());

    m_ChangeQuery.ForEachParallel([&](Entity entity, int queryIndex, const GadaboutStateComponent&,
                                      const LocalToWorld& world, StateControlComponent& control,
                                      MovableComponent& movable, PathRequestComponent& request,
                                      PathMoveComponent& move, TargetComponent& target) {
        if (control.process != StateProcess::Change && control.process != StateProcess::Revert)
            return;
        const State from = static_cast<State>(control.currentState);
        const State to = static_cast<State>(control.nextState);
        // Finished before the entry code below, since entering Idle, or Chase without a target,
        // requests a further change that must come after this one is closed.
        control.InformFinish(true);

        switch (from)
        {
        case State::Chase:
            commands.SetEnabled<PathFindTag>(queryIndex, entity, false);
            commands.SetEnabled<PathMoveTag>(queryIndex, entity, false);
            commands.SetEnabled<BulletUnitTag>(queryIndex, entity, false);
            commands.Set(queryIndex, entity, BulletTargetComponent{});
            break;
        // Entering Wander enables neither PathFindTag nor PathMoveTag, yet both are cleared here,
        // so that a walk under way does not run on into the next state. Going on to Chase enables
        // them again below, so the leaving commands must be recorded before the entering ones.
        case State::Wander:
            commands.SetEnabled<PathRandomTag>(queryIndex, entity, false);
            commands.SetEnabled<PathFindTag>(queryIndex, entity, false);
            commands.SetEnabled<PathMoveTag>(queryIndex, entity, false);
            commands.SetEnabled<TargetRangeFindTag>(queryIndex, entity, false);
            break;
        case State::EntityCommand:
            commands.SetEnabled<IgnoreAnimSwitchTag>(queryIndex, entity, false);
            break;
        default:
            break;
        }

        switch (to)
        {
        case State::Idle:
            movable.movable = false;
            // With the target dropped, the Wander that follows cannot take up the abandoned
            // opponent again until a target is set anew.
            target.entity = Entity{};
            request.endPos = request.startPos;
            commands.Append(queryIndex, entity, AnimBufElement{.ignoreDie = false, .animID = 0});
            control.InformChange(Id(State::Wander));
            break;
        case State::EntityCommand:
            movable.movable = false;
            commands.SetEnabled<IgnoreAnimSwitchTag>(queryIndex, entity, true);
            break;
        case State::Wander:
            movable.movable = true;
            commands.Append(queryIndex, entity, AnimBufElement{.ignoreDie = false, .animID = 1});
            commands.SetEnabled<PathRandomTag>(queryIndex, entity, true);
            commands.SetEnabled<TargetRangeFindTag>(queryIndex, entity, true);
            break;
        case State::Chase:
        {
            const Entity chased = target.Target();
            const LocalToWorld* const chasedWorld = chased ? worlds.Find(chased) : nullptr;
            // The target can vanish between the request for Chase and its entry. The old state's
            // tags are already off by then, so the monster falls back to Idle without starting a
            // path or its weapon.
            if (!chasedWorld)
            {
                control.InformChange(Id(State::Idle));
                break;
            }
            movable.movable = true;
            const Vector3 start = world.Position();
            const Vector3 end = AxisPairUtils::AxisPosition(chasedWorld->Position(), start, axis);
            request.startPos = start;
            request.endPos = end;
            move.currentIndex = 0;
            commands.Append(queryIndex, entity, AnimBufElement{.ignoreDie = false, .animID = 1});
            commands.SetEnabled<PathFindTag>(queryIndex, entity, true);
            commands.SetEnabled<PathMoveTag>(queryIndex, entity, true);
            commands.SetEnabled<BulletUnitTag>(queryIndex, entity, true);
            commands.Set(queryIndex, entity,
                         BulletTargetComponent{.target = chased, .targetPos = Vector3(0.0f)});
            break;
        }
        default:
            break;
        }
    });

    m_UpdateQuery.ForEachParallel([&](Entity entity, int queryIndex, const GadaboutStateComponent& distances,
                                      const LocalToWorld& world, const TargetComponent& target,
                                      StateControlComponent& control, MovableComponent& movable,
                                      PathRequestComponent& request, PathMoveComponent& move) {
        if (!control.IsValidTick())
            return;
        const Vector3 own = world.Position();
        const Entity chased = target.Target();
        const LocalToWorld* const chasedWorld = chased ? worlds.Find(chased) : nullptr;
        const bool valid = chasedWorld && !dying.IsEnabled(chased);
        // Without a valid target the distance comes out as 0, which would pass for very close.
        // Each use of it below therefore depends on `valid` being tested first.
        const Vector3 at = valid ? AxisPairUtils::AxisPosition(chasedWorld->Position(), own, axis) : own;
        const float distanceSq = DistanceSq(at, own);

        switch (static_cast<State>(control.currentState))
        {
        case State::Chase:
            if (!valid)
            {
                control.InformChange(Id(State::Idle));
                break;
            }
            // All distances are compared as squares. With attackDistSq 4 and ignoreDistSq 100, a
            // target 3 away (9) is followed, one 1.5 away (2.25) makes the monster stand, and one
            // exactly 10 away (100) is given up.
            movable.movable = distanceSq >= distances.attackDistSq;
            if (distanceSq >= distances.ignoreDistSq)
                control.InformChange(Id(State::Idle));
            else if (!SameCell(at, request.endPos, grid))
            {
                // Reached only once the target has left the cell of the last requested end, so
                // movement within one cell costs no new search. The index restarts because it
                // counted along the previous path.
                request.startPos = own;
                request.endPos = at;
                move.currentIndex = 0;
                commands.SetEnabled<PathFindTag>(queryIndex, entity, true);
            }
            break;
        case State::Wander:
            // The comparison is strict, while giving up includes equality: with both squares at
            // 64, a target exactly 8 away is not chased. Arriving at the path's end leads through
            // Idle, whose entry requests Wander again and so a new random path.
            if (valid && distanceSq < distances.chaseDistSq)
                control.InformChange(Id(State::Chase));
            else if (DistanceSq(AxisPairUtils::AxisPosition(request.endPos, own, axis), own) <=
                     move.reachedDistanceSq)
                control.InformChange(Id(State::Idle));
            break;
        // Idle needs no decision here, having requested Wander on entry; EntityCommand lasts until
        // a change is requested from elsewhere.
        default:
            break;
        }
    });
}

} // namespace Orvane
