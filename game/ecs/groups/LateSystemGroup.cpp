#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<>;

} // namespace

LateSystemGroup::LateSystemGroup()
{
    UpdateIn<PresentationSystemGroup>().UpdateFirst();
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
