#include "game/bullets/BulletAutoUnitSystems.h"
#include "game/bullets/BulletBehaviorUnitSystems.h"
#include "game/bullets/BulletBorrowSystem.h"
#include "game/bullets/BulletCollisionSystems.h"
#include "game/bullets/BulletSocketDebugSystem.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class DamageSystem;
class EffectSkillBorrowSystem;
class HealthSendSystem;
class HealthShiftSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<EffectSkillBorrowSystem>, BulletBorrowSystem> bulletBorrowRun;
const GroupRun<CommonLogicGroup, After<DamageSystem>, BulletUnitResetSystem, BulletUnitAdjustSystem,
               BulletUnitDispatchSystem, BulletUnitSyncSystem, BulletAutoUnitSystem, BulletAutoUnitSyncSystem>
    bulletUnitResetRun;
const GroupRun<PreTransformGroup, After<HealthShiftSystem>, BulletUnitSystem> bulletUnitRun;
const GroupRun<LastSystemGroup, After<HealthSendSystem>, BulletBounceCollisionSystem, BulletUnitSendSystem>
    bulletBounceCollisionRun;

// Made by the game-logic module when it needs them; each joins the group that its class names.
const ModuleMade<BulletBehaviorUnitAdjustSystem, BulletBehaviorUnitResetSystem, BulletUnitAssignSystem,
                 BulletCollisionSystem, BulletSocketDebugSystem>
    moduleMade;

} // namespace
} // namespace Orvane
