/*
 * Runs the camera follow system after TransformSystemGroup, so that it comes once that group has
 * updated the transforms.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/draw/render/CameraMainSystem.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<CameraFollowSystem>;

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
