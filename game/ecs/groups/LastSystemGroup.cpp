/*
 * Groups the systems that close the simulation: collisions, sending of entities and transforms,
 * state control and entity removal. UpdateLast puts them behind the other groups, and one list
 * serves both adding and removing.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/elements/StateSystems.h"
#include "game/ecs/lifecycle/EntityRemoveSystem.h"
#include "game/ecs/sync/EntitySendSystem.h"
#include "game/ecs/sync/TransformSystems.h"
#include "game/physics/CollisionCommonSystem.h"
#include "game/physics/StatefulEventSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<CollisionCommonSystem, EntitySendSystem, TransformSendSystem,
                              CollisionBufferClearSystem, StateControlSystem, EntityRemoveSystem>;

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
