/*
 * Groups entity life, influence and view systems ahead of SyncShaderGroup. The member list serves
 * both adding and removing, while UIUpdateSystem itself asks to run after UIEntitySystem.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/influence/InfluenceManageSystem.h"
#include "game/ecs/lifecycle/EntityReleaseSystem.h"
#include "game/ecs/sync/UIEntitySystems.h"

namespace Orvane
{

namespace
{

using MemberList =
    SystemList<EntityLiveSystem, InfluenceSystem, UIEntitySystem, UIRemoveSystem, UIUpdateSystem>;

} // namespace

CommonLogicGroup::CommonLogicGroup()
{
    UpdateBefore<SyncShaderGroup>();
}

void CommonLogicGroup::AddSystem()
{
    Add(MemberList());
}

void CommonLogicGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
