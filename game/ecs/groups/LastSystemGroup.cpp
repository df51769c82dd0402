#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/elements/StateSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<StateControlSystem>;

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
