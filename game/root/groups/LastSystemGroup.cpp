/*
 * Gathers the systems that close a frame and asks for the last place in it. The member list covers
 * sending state out, clearing the speed, collision and damage buffers, and removing entities,
 * which is work that has to follow what the other groups did. Adding and removing pass the same
 * list, so a system named there is both brought in and taken away.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/buildings/BuildingSystems.h"
#include "game/bullets/BulletCollisionSystems.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/combat/DamageSystems.h"
#include "game/combat/HealthSystems.h"
#include "game/core/elements/StateSystems.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/physics/CollisionCommonSystem.h"
#include "game/core/physics/StatefulEventSystems.h"
#include "game/effects/EffectSystems.h"
#include "game/movement/SpeedSystems.h"
#include "game/sync/EntitySendSystem.h"
#include "game/sync/TransformSystems.h"
#include "game/traps/BuildingRemoveSystem.h"
#include "game/traps/TrapSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<CollisionCommonSystem, EntitySendSystem, TransformSendSystem, HealthSendSystem,
                              BulletUnitSendSystem, BulletBounceCollisionSystem, SpeedBufferClearSystem,
                              CollisionBufferClearSystem, DamageBufferClearSystem, BuildingRemoveSystem,
                              BuildingSendSystem, TrapRemoveSystem, TrapSendSystem, StateControlSystem,
                              EffectCollisionSystem, EntityRemoveSystem>;

} // namespace

LastSystemGroup::LastSystemGroup()
{
    // ToolGroup and StatsSystemGroup place themselves before this group, so its position also
    // bounds theirs.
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
