#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<>;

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
