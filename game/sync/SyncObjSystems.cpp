/*
 * Copies transforms between linked entities and scene objects, and ends a scene object with its
 * entity. Before the world matrices are computed, values queried from `SyncObjManager` go into
 * `LocalTransform`; afterwards, values from `LocalToWorld` go out through it. The link's mode
 * selects the parts copied. A cleanup component carrying the unique id stays behind when the
 * entity is gone, and through it the last system finds the scene object to destroy.
 */
#include "game/sync/SyncObjSystems.h"

#include "engine/ecs/World.h"
#include "game/ground/SystemGroups.h"
#include "game/sync/SyncObjManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The lengths of the first three columns, over their first three rows.
Vector3 ScaleOf(const Matrix4& matrix)
{
    // Lengths drop the sign of a mirrored axis: a first column of (-2, 0, 0) gives 2.
    return {Length(Vector3(matrix[0])), Length(Vector3(matrix[1])), Length(Vector3(matrix[2]))};
}

void FollowObject(const SyncObjComponent& link, LocalTransform& transform)
{
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    // Without this exit, an id with no linker would overwrite the entity with the failed query's
    // zeros, scale included.
    if (!SyncObjManager::QueryTransform(link.uniqueID, position, rotation, scale))
        return;

    switch (link.mode)
    {
    case SyncObjectMode::Transform:
        transform.position = position;
        transform.rotation = rotation;
        // The entity has a single scale, so only x is kept: an object scaled (2, 3, 1) gives 2.
        transform.scale = scale.x;
        return;
    case SyncObjectMode::Position:
        transform.position = position;
        return;
    case SyncObjectMode::Rotation:
        transform.rotation = rotation;
        return;
    case SyncObjectMode::Scale:
        transform.scale = scale.x;
        return;
    case SyncObjectMode::PosAndRot:
        transform.position = position;
        transform.rotation = rotation;
        return;
    case SyncObjectMode::PosAndScale:
        transform.position = position;
        transform.scale = scale.x;
        return;
    }
}

void LeadObject(const SyncObjComponent& link, const LocalToWorld& world)
{
    const std::uint32_t id = link.uniqueID;
    switch (link.mode)
    {
    case SyncObjectMode::Transform:
        return SyncObjManager::SyncTransform(id, world.Position(), world.Rotation(), ScaleOf(world.value));
    case SyncObjectMode::Position:
        return SyncObjManager::SyncPosition(id, world.Position());
    case SyncObjectMode::Rotation:
        return SyncObjManager::SyncRotation(id, world.Rotation());
    case SyncObjectMode::Scale:
        return SyncObjManager::SyncScale(id, ScaleOf(world.value));
    case SyncObjectMode::PosAndRot:
        return SyncObjManager::SyncPositionRotation(id, world.Position(), world.Rotation());
    case SyncObjectMode::PosAndScale:
        return SyncObjManager::SyncPositionScale(id, world.Position(), ScaleOf(world.value));
    }
}

} // namespace

void SyncEntitySystem::OnUpdate()
{
    // Written as a negation so that a NaN time step is skipped too.
    if (!(Time().deltaTime > 0.0f))
        return;
    m_Query.ForEach(
        [](const SyncObjComponent& link, LocalTransform& transform) { FollowObject(link, transform); });
}

void SyncObjectSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    m_Query.ForEach([](const SyncObjComponent& link, const LocalToWorld& world) { LeadObject(link, world); });
}

void SyncObjAddCleanupSystem::OnUpdate()
{
    auto commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const SyncObjComponent& link) {
        // The id is copied because `SyncObjComponent` is already gone when the cleanup runs.
        commands.Add(queryIndex, entity, SyncObjCleanupComponent{link.uniqueID});
    });
}

void SyncObjCleanupSystem::OnUpdate()
{
    const CommandBuffer commands;
    m_Query.ForEach([&](Entity shell, const SyncObjCleanupComponent& cleanup) {
        SyncObjManager::Unregister(cleanup.uniqueID, true);
        // Recorded here and played back after the loop, since removing a component during the walk
        // would change the set being walked.
        commands.Remove<SyncObjCleanupComponent>(shell);
    });
    commands.Playback(Entities());
}

} // namespace Orvane
