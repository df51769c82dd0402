/*
 * Moves oscillating entities between their end points and puts them back on request. Starting and
 * resetting are tag changes: OscillationSystem adds the tags to whole queries at once, and its
 * update moves what carries the oscillation tag. OscillationResetSystem runs after it, restores
 * the initial state and records the removal of both tags for the end of the simulation.
 */
#include "game/movement/OscillationSystems.h"

#include <cmath>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

// The entities are copied out first because adding a tag changes which entities the query matches,
// and that must not happen while the query is being walked.
template <class Tag>
void AddToAll(EntityManager& entities, const EntityQuery& query)
{
    std::vector<Entity> selected;
    selected.reserve(static_cast<std::size_t>(query.Count()));
    query.ForEach([&selected](Entity entity) { selected.push_back(entity); });
    for (const Entity entity : selected)
        entities.Add<Tag>(entity);
}

} // namespace

// Takes one step towards the present goal, then decides from the distance measured before the step
// whether to turn round. With 0.5 left, speed 10 and a time step of 0.1, the step is 1: the entity
// passes the end by 0.5, and since 1 exceeds 0.25 it heads back next time.
void OscillationSystem::MoveJob::Execute(Engine::LocalTransform& transform, OscillationComponent& moveData,
                                         const SpeedComponent& speedData) const
{
    const Engine::Vector3 goal = moveData.current == 0 ? moveData.pointA : moveData.pointB;
    const Engine::Vector3 offset = goal - transform.position;
    const float distanceSq = Engine::LengthSquared(offset);
    // At the goal itself there is no direction to normalise; the zero vector avoids a division by
    // zero, and the short distance still makes the entity turn.
    const Engine::Vector3 direction =
        distanceSq > 1.1754944e-38f ? offset / std::sqrt(distanceSq) : Engine::Vector3(0.0f);
    const float step = speedData.currentMove * deltaTime;
    transform.position += direction * step;
    // A step longer than what was left passes the end point, so it turns round there as well.
    if (distanceSq < 0.01f || step * step > distanceSq)
        moveData.current = 1 - moveData.current;
}

void OscillationSystem::Oscillating()
{
    if (m_PrepareQuery.Count() < 1)
        return;
    AddToAll<OscillationTag>(Entities(), m_PrepareQuery);
}

void OscillationSystem::Reset()
{
    if (m_ResetQuery.Count() < 1)
        return;
    AddToAll<OscillationResetTag>(Entities(), m_ResetQuery);
}

void OscillationSystem::OnUpdate()
{
    const MoveJob job{Time().deltaTime};
    // Without this, a paused frame would still flip the goal of entities standing within 0.1 of
    // it.
    if (!(job.deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [&job](const SpeedComponent& speed, OscillationComponent& oscillation,
               Engine::LocalTransform& transform) { job.Execute(transform, oscillation, speed); });
}

void OscillationResetSystem::OnUpdate()
{
    // Tag removal is recorded, not done in place, because the parallel walk must not change the
    // entities' structure.
    const auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel(
        [&commands](Entity entity, int queryIndex, const TransformInitialComponent& initial,
                    Engine::LocalTransform& transform, OscillationComponent& oscillation) {
            // This query does not exclude IgnoreMoveTag or ToolMoveTag, so entities that the move
            // skips for those tags are still put back.
            transform.position = initial.position;
            oscillation.current = 0;
            commands.Remove<OscillationResetTag>(queryIndex, entity);
            commands.Remove<OscillationTag>(queryIndex, entity);
        });
}

} // namespace Orvane
