/*
 * Groups the systems that clean up after entities that are gone. AddSystem and RemoveSystem share
 * one list, so whatever is added is also taken away.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/creators/Attributes.h"
#include "game/ecs/lifecycle/EntityCleanupSystems.h"
#include "game/ecs/sync/SyncObjSystems.h"
#include "game/ecs/sync/UIEntitySystems.h"

namespace Orvane
{

namespace
{

using MemberList =
    SystemList<EntityDataCleanupSystem, SyncObjCleanupSystem, AttributeCleanupSystem, UIEntityCleanupSystem>;

} // namespace

CleanupSystemGroup::CleanupSystemGroup()
{
    // Runs after LateSystemGroup, which holds EntityReleaseSystem, within the same presentation
    // phase.
    UpdateIn<PresentationSystemGroup>().UpdateAfter<LateSystemGroup>();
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
