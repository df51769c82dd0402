#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/draw/systems/DirectionSystems.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/ecs/sync/SyncObjSystems.h"
#include "game/ecs/sync/TransformSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<TransformResetSystem, TransformAgentSystem, TransformSyncSystem,
                              SyncEntitySystem, DirectionForceFlipSystem, DirectionOriginSystem>;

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
    // The game-logic module makes it; the group only takes it away again.
    Remove<LayerAutoYZSystem>();
}

} // namespace Orvane
