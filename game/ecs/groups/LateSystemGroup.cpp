/*
 * Groups the scene clear, scene refresh and entity release systems at the start of the
 * presentation phase, before CleanupSystemGroup, which orders itself after this group.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/lifecycle/EntityReleaseSystem.h"
#include "game/ecs/lifecycle/SceneRefreshSystem.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<SceneClearAllSystem, SceneRefreshSystem, EntityReleaseSystem>;

} // namespace

LateSystemGroup::LateSystemGroup()
{
    UpdateIn<PresentationSystemGroup>().UpdateFirst();
}

void LateSystemGroup::AddSystem()
{
    Add(MemberList());
}

void LateSystemGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
