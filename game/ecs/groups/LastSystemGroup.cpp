#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/lifecycle/EntityRemoveSystem.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<EntityRemoveSystem>;

} // namespace

LastSystemGroup::LastSystemGroup()
{
    UpdateLast();
}

void LastSystemGroup::AddSystem()
{
    Add(MemberList());
}

void LastSystemGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
