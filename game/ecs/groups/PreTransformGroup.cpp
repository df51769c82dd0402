#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/movement/SteerSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<DirectionalSteerSystem>;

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
