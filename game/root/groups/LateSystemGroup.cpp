/*
 * Puts scene clearing, scene refresh and entity release into one list that serves both adding and
 * removing, and asks to be updated first, whatever its name suggests.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/SceneRefreshSystem.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<SceneClearAllSystem, SceneRefreshSystem, EntityReleaseSystem>;

} // namespace

LateSystemGroup::LateSystemGroup()
{
    UpdateFirst();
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
