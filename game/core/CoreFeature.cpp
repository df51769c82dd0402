/*
 * Lays out which systems of this feature run in which group and where in it they stand. Each
 * GroupRun constant puts a group, a position (AtStart or After another system) and a list of
 * systems into its type, and nothing here reads the constants afterwards. ModuleMade lists the
 * systems that get no run here.
 */
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/StateSystems.h"
#include "game/core/identity/IdentifyDebugSystem.h"
#include "game/core/identity/IdentifyRegisterSystem.h"
#include "game/core/identity/IdentifySystem.h"
#include "game/core/lifecycle/EntityCleanupSystems.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/SceneRefreshSystem.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/core/lifecycle/TagEmendationSystem.h"
#include "game/core/physics/CollisionCommonSystem.h"
#include "game/core/physics/StatefulDebugSystem.h"
#include "game/core/physics/StatefulEventSystems.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class GadaboutRemoveSystem;
class PlayerSystem;
class SpeedBufferClearSystem;

namespace
{

// EntityCommonSystem plays back the structural requests recorded since its last update. Moving it
// within this list, or to another group, changes which systems see those changes in the same
// frame.
const GroupRun<FirstSystemGroup, AtStart, StaticManageSystem, StaticParamSystem, IdentifySystem,
               EntityCommonSystem, EntityAddCleanupSystem>
    staticManageRun;
// PlayerSystem is only declared above, not included: naming it in After needs no complete type,
// which keeps this feature free of the other one's header.
const GroupRun<CommonLogicGroup, After<PlayerSystem>, EntityLiveSystem> entityLiveRun;
const GroupRun<DebugLogicGroup, AtStart, StatefulDebugSystem> statefulDebugRun;
const GroupRun<AISystemGroup, AtStart, StateCommandSystem> stateCommandRun;
const GroupRun<LastSystemGroup, AtStart, Managed<CollisionCommonSystem>> collisionCommonRun;
const GroupRun<LastSystemGroup, After<SpeedBufferClearSystem>, CollisionBufferClearSystem>
    collisionBufferClearRun;
const GroupRun<LastSystemGroup, After<GadaboutRemoveSystem>, StateControlSystem, EntityRemoveSystem>
    stateControlRun;
const GroupRun<LateSystemGroup, AtStart, SceneClearAllSystem, SceneRefreshSystem, EntityReleaseSystem>
    sceneClearAllRun;
const GroupRun<CleanupSystemGroup, AtStart, EntityDataCleanupSystem> entityDataCleanupRun;

// Made by the game-logic module when it needs them; each joins the group that its class names.
const ModuleMade<IdentifyRegisterSystem, TagEmendationSystem, EntityUniqueIDRemoveSystem, IdentifyDebugSystem,
                 StateDebugSystem>
    moduleMade;

} // namespace
} // namespace Orvane
