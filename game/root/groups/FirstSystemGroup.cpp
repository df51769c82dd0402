/*
 * Gathers the systems that prepare a pass: identity, input and mouse, grid setup, target checks,
 * and the managing systems of health, influence, buildings and items. The borrowing systems for
 * effects and bullets and those that add cleanup data belong here too. One list serves both adding
 * and removing.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/buildings/BuildingSystems.h"
#include "game/bullets/BulletBorrowSystem.h"
#include "game/combat/HealthSystems.h"
#include "game/combat/HitSystems.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/identity/IdentifySystem.h"
#include "game/core/lifecycle/EntityCleanupSystems.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/effects/EffectBorrowSystems.h"
#include "game/effects/EffectPoolSystem.h"
#include "game/field/ItemSystems.h"
#include "game/field/MinimapSystems.h"
#include "game/grid/GridSystems.h"
#include "game/influence/InfluenceManageSystem.h"
#include "game/input/InputSystems.h"
#include "game/input/MouseSystems.h"
#include "game/root/creators/Attributes.h"
#include "game/root/creators/EntityAudio.h"
#include "game/scene/SceneBlockCleanupSystems.h"
#include "game/sync/SyncObjSystems.h"
#include "game/targets/TargetManager.h"
#include "game/targets/TargetVerifySystem.h"

namespace Orvane
{

namespace
{

using MemberList =
    SystemList<StaticManageSystem, StaticParamSystem, IdentifySystem, EntityCommonSystem,
               EntityAddCleanupSystem, AudioSystem, TargetManageSystem, TargetVerifySystem, MinimapAddSystem,
               GridInitializeSystem, GridResetSystem, GridSystem, GridAddCleanupSystem, AttributeSystem,
               EffectPoolSystem, EffectSimpleBorrowSystem, EffectSkillBorrowSystem, BulletBorrowSystem,
               HitEffectSystem, SyncObjAddCleanupSystem, SceneBlockAddCleanupSystem, InputManageSystem,
               InputCollectSystem, MouseClickSystem, MousePickSystem, HealthManageSystem,
               InfluenceManageSystem, BuildingManageSystem, ItemManageSystem>;

} // namespace

FirstSystemGroup::FirstSystemGroup()
{
    // The group opens its root group, so input and grid state are brought up to date before the
    // logic groups that follow read them.
    UpdateFirst();
}

void FirstSystemGroup::AddSystem()
{
    Add(MemberList());
}

// Takes out exactly what AddSystem put in, cleanup adders included; their counterparts that do the
// cleaning are members of CleanupSystemGroup and are not touched.
void FirstSystemGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
