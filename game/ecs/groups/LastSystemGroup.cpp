#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/physics/CollisionCommonSystem.h"
#include "game/physics/StatefulEventSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<CollisionCommonSystem, CollisionBufferClearSystem>;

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
