#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/sync/SyncObjSystems.h"
#include "game/ecs/sync/TransformSystems.h"

namespace Orvane
{

namespace
{

using MemberList =
    SystemList<TransformResetSystem, TransformAgentSystem, TransformSyncSystem, SyncEntitySystem>;

} // namespace

PreTransformGroup::PreTransformGroup()
{
    UpdateBefore<TransformSystemGroup>();
}

void PreTransformGroup::AddSystem()
{
    Add(MemberList());
}

void PreTransformGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
