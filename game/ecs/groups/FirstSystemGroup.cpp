/*
 * Groups the systems that the rest of the frame builds on: the static entity, ids, entity access,
 * input and the managers of audio, attributes and influence. One list feeds both AddSystem and
 * RemoveSystem, so the two cannot drift apart.
 */
#include "game/ecs/groups/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/ecs/access/EntityCommonSystem.h"
#include "game/ecs/creators/Attributes.h"
#include "game/ecs/creators/EntityAudio.h"
#include "game/ecs/identity/IdentifySystem.h"
#include "game/ecs/influence/InfluenceManageSystem.h"
#include "game/ecs/input/InputSystems.h"
#include "game/ecs/input/MouseSystems.h"
#include "game/ecs/lifecycle/EntityCleanupSystems.h"
#include "game/ecs/lifecycle/StaticManageSystem.h"
#include "game/ecs/sync/SyncObjSystems.h"

namespace Orvane
{

namespace
{

using MemberList = SystemList<StaticManageSystem, StaticParamSystem, IdentifySystem, EntityCommonSystem,
                              EntityAddCleanupSystem, AudioSystem, AttributeSystem, SyncObjAddCleanupSystem,
                              InputManageSystem, InputCollectSystem, MouseClickSystem, MousePickSystem,
                              InfluenceManageSystem>;

} // namespace

FirstSystemGroup::FirstSystemGroup()
{
    // StaticManageSystem makes the static entity when it is created, and systems elsewhere look up
    // their mailboxes and parameters on that entity.
    UpdateFirst();
}

void FirstSystemGroup::AddSystem()
{
    Add(MemberList());
}

void FirstSystemGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
