/*
 * Places the AI group after PreTransformGroup; its member list is empty, so it brings in no
 * systems.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<>;

} // namespace

AISystemGroup::AISystemGroup()
{
    UpdateAfter<PreTransformGroup>();
}

void AISystemGroup::AddSystem()
{
    Add(MemberList());
}

void AISystemGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
