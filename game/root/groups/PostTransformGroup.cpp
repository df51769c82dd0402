/*
 * Runs its systems after TransformSystemGroup, so that they can read the transforms which that
 * group has worked out in the same frame. One member list serves both adding and removing, so the
 * two stay in step.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/combat/DieSystems.h"
#include "game/draw/render/CameraMainSystem.h"
#include "game/sync/SyncObjSystems.h"
#include "game/sync/TransformSystems.h"
#include "game/targets/TargetVerifySystem.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using MemberList = SystemList<TransformCheckSystem, SyncObjectSystem, TargetToDirectionSystem,
                              CameraFollowSystem, Die2DSystem, DieEffectSystem, DeadInformSystem>;

} // namespace

PostTransformGroup::PostTransformGroup()
{
    UpdateAfter<TransformSystemGroup>();
}

void PostTransformGroup::AddSystem()
{
    Add(MemberList());
}

void PostTransformGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
