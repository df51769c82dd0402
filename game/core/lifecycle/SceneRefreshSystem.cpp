/*
 * Empties scenes by two routes. One system destroys the matching entities on its own updates,
 * while the static clears work at once through a world pointer and a query that OnCreate publishes
 * and OnDestroy withdraws.
 */
#include "game/core/lifecycle/SceneRefreshSystem.h"

#include "engine/ecs/World.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

EntityManager* SceneRefreshSystem::ms_EntityMgr = nullptr;
std::optional<EntityQuery> SceneRefreshSystem::ms_Query;

SceneClearAllSystem::SceneClearAllSystem()
{
    UpdateFirst();
}

void SceneClearAllSystem::OnUpdate()
{
    if (m_Query.Count() >= 1)
        Entities().Destroy(m_Query);
}

void SceneRefreshSystem::ClearEntity()
{
    if (!ms_EntityMgr || !ms_Query)
        return;
    // Taken before the playback, because the query no longer matches these entities once they are
    // destroyed.
    const int count = ms_Query->Count();
    if (count < 1)
        return;

    const CommandBuffer commands;
    commands.Destroy(*ms_Query);
    commands.Playback(*ms_EntityMgr);
    LogManager::Info("SceneRefreshSystem clear entity count: " + std::to_string(count), true);
}

void SceneRefreshSystem::ClearAllEntity()
{
    if (!ms_EntityMgr)
        return;
    // The empty description filters nothing out, and the result is a list, so the recording below
    // does not depend on the query.
    const std::vector<Entity> everything = EntityQuery(*ms_EntityMgr, QueryDescription{}).ToEntities();
    if (everything.empty())
        return;

    const CommandBuffer commands;
    for (const Entity entity : everything)
        commands.Destroy(entity);
    commands.Playback(*ms_EntityMgr);
    LogManager::Info("SceneRefreshSystem clear all entity count: " + std::to_string(everything.size()), true);
}

void SceneRefreshSystem::OnCreate()
{
    ms_EntityMgr = &Entities();
    ms_Query.emplace(Query<BaseTag, Absent<SceneSwitchDontDestroyTag>>(Entities()));
}

void SceneRefreshSystem::OnDestroy()
{
    // Another instance may have published its own world since, so only the one whose world is
    // still published withdraws the statics.
    if (ms_EntityMgr != &Entities())
        return;
    ms_EntityMgr = nullptr;
    ms_Query.reset();
}

} // namespace Orvane
