#include "game/ground/GameGroups.h"
#include "game/scene/ProduceBehaviors.h"
#include "game/scene/SceneBlockCleanupSystems.h"
#include "kernel/world/ecs/GroupRuns.h"

namespace Orvane
{

// Members of other features that runs of this one follow.
class MinecartAdjustSystem;
class SyncObjAddCleanupSystem;
class SyncObjCleanupSystem;

namespace
{

const GroupRun<FirstSystemGroup, After<SyncObjAddCleanupSystem>, SceneBlockAddCleanupSystem>
    sceneBlockAddCleanupRun;
const GroupRun<CommonLogicGroup, After<MinecartAdjustSystem>, ProduceBehaviorSystem> produceBehaviorRun;
const GroupRun<CleanupSystemGroup, After<SyncObjCleanupSystem>, SceneBlockCleanupSystem> sceneBlockCleanupRun;

// Made by the game-logic module when it needs it; it joins the group that its class names.
const ModuleMade<ProduceSystem> moduleMade;

} // namespace
} // namespace Orvane
