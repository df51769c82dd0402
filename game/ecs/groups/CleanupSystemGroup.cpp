#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<>;

} // namespace

CleanupSystemGroup::CleanupSystemGroup()
{
    UpdateIn<PresentationSystemGroup>().UpdateAfter<LateSystemGroup>();
}

void CleanupSystemGroup::AddSystem()
{
    Add(MemberList());
}

void CleanupSystemGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
