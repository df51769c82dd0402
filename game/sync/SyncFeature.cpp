#include "game/ground/GameGroups.h"
#include "game/sync/EntitySendSystem.h"
#include "game/sync/SyncObjSystems.h"
#include "game/sync/TransformSystems.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class CollisionCommonSystem;
class EntityDataCleanupSystem;
class HitEffectSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<HitEffectSystem>, SyncObjAddCleanupSystem> syncObjAddCleanupRun;
const GroupRun<PreTransformGroup, AtStart, TransformResetSystem, TransformAgentSystem, TransformSyncSystem,
               SyncEntitySystem>
    transformResetRun;
const GroupRun<PostTransformGroup, AtStart, TransformCheckSystem, SyncObjectSystem> transformCheckRun;
const GroupRun<LastSystemGroup, After<CollisionCommonSystem>, EntitySendSystem, TransformSendSystem>
    entitySendRun;
const GroupRun<CleanupSystemGroup, After<EntityDataCleanupSystem>, SyncObjCleanupSystem> syncObjCleanupRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<TransformManageSystem> moduleMade;

} // namespace
} // namespace Orvane
