/*
 * Registers the combat systems with their groups through file-scope objects; each GroupRun ties
 * together a group, a system to follow and one or more systems of this feature. The objects are
 * built during static initialization and have internal linkage, so no other code names them, and a
 * system is moved by changing its entry here.
 */
#include "game/combat/DamageSystems.h"
#include "game/combat/DieSystems.h"
#include "game/combat/FlickerSystems.h"
#include "game/combat/HealthSystems.h"
#include "game/combat/HitSystems.h"
#include "game/combat/KnockbackSystem.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class BulletBorrowSystem;
// A bare declaration is enough where a name serves only as a template argument, so the headers of
// those features are not needed.
class CollisionBufferClearSystem;
class DirectionOriginSystem;
class FlagStateSystem;
class MinimapSystem;
class MousePickSystem;
class MoveTargetSystem;
class PathRandomSystem;
class SustainedSystem;
class SyncEntitySystem;
class TargetToDirectionSystem;
class TransformSendSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<BulletBorrowSystem>, HitEffectSystem> hitEffectRun;
// The health systems are split over four runs because one run names a single group and a single
// system to follow.
const GroupRun<FirstSystemGroup, After<MousePickSystem>, HealthManageSystem> healthManageRun;
const GroupRun<CommonLogicGroup, After<MinimapSystem>, HealthServerSystem, HealthDeclineSystem>
    healthServerRun;
const GroupRun<CommonLogicGroup, After<PathRandomSystem>, HitSystem, HittedSystem, HitTimeSystem,
               HitSendSystem>
    hitRun;
const GroupRun<CommonLogicGroup, After<SustainedSystem>, DamageBufferSystem, DamageCalculateSystem,
               DamageSystem>
    damageBufferRun;
const GroupRun<CommonLogicGroup, After<FlagStateSystem>, FlickerHitSystem> flickerHitRun;
const GroupRun<PreTransformGroup, After<SyncEntitySystem>, HealthSystem, HealthZeroSystem, HealthShiftSystem>
    healthRun;
const GroupRun<PreTransformGroup, After<MoveTargetSystem>, KnockbackSystem> knockbackRun;
const GroupRun<PreTransformGroup, After<DirectionOriginSystem>, FlickerSystem> flickerRun;
const GroupRun<PostTransformGroup, After<TargetToDirectionSystem>, Die2DSystem, DieEffectSystem,
               DeadInformSystem>
    die2DRun;
const GroupRun<LastSystemGroup, After<TransformSendSystem>, HealthSendSystem> healthSendRun;
const GroupRun<LastSystemGroup, After<CollisionBufferClearSystem>, DamageBufferClearSystem>
    damageBufferClearRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<HealthDispatchSystem> moduleMade;

} // namespace
} // namespace Orvane
