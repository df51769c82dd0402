/*
 * Resolves the collision query system on demand and caches its pointer beside a lifetime handle,
 * so a pointer whose system has gone is replaced before use.
 */
#include "game/root/access/EntityCommonManager.h"

#include "engine/ecs/World.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

void EntityCommonManager::InitSystem()
{
    if (ms_CollisionSys && ms_CollisionLife.IsAlive())
        return;
    ms_CollisionSys = &EntityWorldManager::GetWorld().GetOrCreateSystem<CollisionCommonSystem>();
    ms_CollisionLife = ms_CollisionSys->Life();
}

CollisionCommonSystem& EntityCommonManager::CollisionSys()
{
    InitSystem();
    return *ms_CollisionSys;
}

} // namespace Orvane
