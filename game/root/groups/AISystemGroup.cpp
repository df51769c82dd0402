/*
 * Places the state command, gadabout and minecart systems in a group that runs after
 * PreTransformGroup, adding and removing them through one shared list.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/core/elements/StateSystems.h"
#include "game/field/GadaboutStateSystem.h"
#include "game/field/MinecartSystem.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<StateCommandSystem, GadaboutStateSystem, MinecartSystem>;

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
