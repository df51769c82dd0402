/*
 * Gathers the main play systems, from health, targets, paths and hits to damage, bullets,
 * buildings, traps and mines, in one group. AddSystem and RemoveSystem both work from MemberList,
 * so a system entered there is covered by both. A new member needs its header included and its
 * name in that list, and nothing else here changes.
 */
#include "game/ground/SystemGroups.h"

#include "engine/ecs/World.h"
#include "game/buildings/BuildingSystems.h"
#include "game/buildings/TrapEventSystems.h"
#include "game/bullets/BulletAutoUnitSystems.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/combat/DamageSystems.h"
#include "game/combat/FlickerSystems.h"
#include "game/combat/HealthSystems.h"
#include "game/combat/HitSystems.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/draw/ui/UIEntitySystems.h"
#include "game/effects/EffectSystems.h"
#include "game/field/FlagSystems.h"
#include "game/field/ItemSystems.h"
#include "game/field/MineAdjustSystems.h"
#include "game/field/MineFindSystem.h"
#include "game/field/MinimapSystems.h"
#include "game/grid/GridSystems.h"
#include "game/grid/PathSystems.h"
#include "game/influence/InfluenceManageSystem.h"
#include "game/movement/SpeedSystems.h"
#include "game/movement/StatusSystems.h"
#include "game/root/creators/PlayerManager.h"
#include "game/scene/ProduceBehaviors.h"
#include "game/targets/TargetFindSystem.h"
#include "game/targets/TargetRangeFindSystem.h"
#include "game/traps/TrapSystems.h"

namespace Orvane
{

namespace
{

using MemberList =
    SystemList<PlayerSystem, EntityLiveSystem, EffectDistanceSystem, MinimapSystem, HealthServerSystem,
               HealthDeclineSystem, RandomDestinationSystem, TargetRangeFindSystem, TargetFindSystem,
               GridFindSystem, GridObstacleSystem, GridOccupationSystem, GridUnoccupationSystem, PathSystem,
               PathFindSystem, PathRandomSystem, HitSystem, HittedSystem, HitTimeSystem, HitSendSystem,
               SpeedRangeSystem, SpeedAdjustSystem, SpeedBufferSystem, SpeedSystem, SustainedSystem,
               DamageBufferSystem, DamageCalculateSystem, DamageSystem, BulletUnitResetSystem,
               BulletUnitAdjustSystem, BulletUnitDispatchSystem, BulletUnitSyncSystem, BulletAutoUnitSystem,
               BulletAutoUnitSyncSystem, InfluenceSystem, UIEntitySystem, UIRemoveSystem, UIUpdateSystem,
               BuildingSystem, BuildingOwnerSystem, BuildingEventSystem, BuildingTargetSystem, TrapSystem,
               TrapEventSystem, TrapTargetStatusSystem, FlagSystem, FlagEventSystem, FlagStateSystem,
               FlickerHitSystem, ItemFlickerSystem, MineFindSystem, MineAdjustSystem, MinecartAdjustSystem,
               ProduceBehaviorSystem>;

} // namespace

CommonLogicGroup::CommonLogicGroup()
{
    // SyncShaderGroup itself runs before PreTransformGroup, so the results of this group are ready
    // before both the sync and the transform steps of the same pass.
    UpdateBefore<SyncShaderGroup>();
}

// Membership is not set up by the constructor, which only fixes the group's place; the systems
// join when this is called.
void CommonLogicGroup::AddSystem()
{
    Add(MemberList());
}

// Must name the same systems as AddSystem, or some would stay behind in the group; the shared list
// sees to that.
void CommonLogicGroup::RemoveSystem()
{
    Remove(MemberList());
}

} // namespace Orvane
