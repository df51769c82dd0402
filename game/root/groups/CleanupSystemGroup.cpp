/*
 * Gathers the cleanup systems for entity data, sync objects, scene blocks, grid occupation,
 * attributes and interface entities, along with minimap removal, in one group.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/core/lifecycle/EntityCleanupSystems.h"
#include "game/draw/ui/UIEntitySystems.h"
#include "game/field/MapObjectRemoveSystems.h"
#include "game/grid/GridSystems.h"
#include "game/root/creators/Attributes.h"
#include "game/scene/SceneBlockCleanupSystems.h"
#include "game/sync/SyncObjSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<EntityDataCleanupSystem, SyncObjCleanupSystem, SceneBlockCleanupSystem,
                              GridOccupationCleanupSystem, AttributeCleanupSystem, UIEntityCleanupSystem,
                              MinimapRemoveSystem>;

} // namespace

CleanupSystemGroup::CleanupSystemGroup()
{
    // Cleanup follows the late group, so systems there can still use what is cleaned up here.
    UpdateAfter<LateSystemGroup>();
}

void CleanupSystemGroup::AddSystem()
{
    Add(MemberList());
}

void CleanupSystemGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
